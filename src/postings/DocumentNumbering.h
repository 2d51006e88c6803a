#pragma once

#include "common/Dates.h"
#include "common/FiscalYear.h"
#include "common/Row.h"

#include <QChar>
#include <QString>
#include <optional>

namespace vorn {

class Database;
class ProgressSink;
class RowSet;

inline const QString kNoDocumentNumber = QStringLiteral("Brak numeru dokumentu.");
inline const QString kDocumentNumberNotUnique =
    QStringLiteral("Numer dokumentu musi być unikalny.");
// NUMERDOK holds 20 characters; a longer number would be cut and could repeat another one.
constexpr int kDocumentNumberLength = 20;
inline const QString kDocumentNumberTooLong =
    QStringLiteral("Numer dokumentu \"%1\" jest dłuższy niż 20 znaków.");

inline constexpr QChar kAutomaticNumbering = QLatin1Char('A');
inline constexpr QChar kManualNumbering = QLatin1Char('R');
inline constexpr QChar kMonthlyNumbering = QLatin1Char('M');
inline constexpr QChar kCumulativeNumbering = QLatin1Char('N');

// The numbering of one kind of document: one row of F00015ST.
struct NumberingRecord
{
    qint64 id = 0;
    QString symbol; // SYMBOL: the kind's code, by which numbers are made
    QString name;   // NAZWA: the same code, by which the dialog and the main window find it
    std::optional<qint64> startNumber;     // NUMERSTARTOWY
    QString mask;                          // MASKADOKUMENTU
    QChar numbering = kAutomaticNumbering; // NUMERAUTO
    QChar period = kCumulativeNumbering;   // NUMERNARAST
    QString all;                           // WSZYSTKIE, kept as it is
    bool ordersAlways = false;             // PKWSZYSTKIE (the "PK" row)
    bool ordersAsk = false;                // PKPOTWIERDZ (the "PK" row)

    bool automatic() const { return numbering == kAutomaticNumbering; }
    bool monthly() const { return period == kMonthlyNumbering; }
    // The four values whose change renumbers the kind's documents.
    bool sameNumbering(const NumberingRecord& other) const;

    static NumberingRecord fromRow(const Row& row);
    Row toRow() const;
};

std::optional<NumberingRecord> FindNumberingBySymbol(Database& firm, const QString& kind);
std::optional<NumberingRecord> FindNumberingByName(Database& firm, const QString& kind);

// Where the documents of a kind are kept: the table, the counter of its identifiers, its
// symbol column when numbers are counted per symbol, and the posted-flag column of orders.
struct DocumentTable
{
    QString kind;
    QString table;
    int counter;
    QString symbolField; // empty: the highest number is taken over the whole table
    QString postedField; // empty: the kind's documents are never posted
};
// Throws ValidationError for a kind other than "PK", "OT" and "LT".
DocumentTable DocumentTableOf(const QString& kind);

// A document number made from the mask: "$" the year, "@" the month, "%" the day of the
// document date, "#" the running number, each run cut to its length keeping the end and
// padded on the left with "0"; the running number is never cut. With "$$$$/@@/%%/DOK/####",
// 7 May 2003 and 12: "2003/05/07/DOK/0012".
QString FormatDocumentNumber(const QString& mask, const QDate& date, qint64 number);

// The days whose documents share one run of numbers: the month of the date with monthly
// numbering, otherwise the fiscal year.
DateRange NumberingPeriod(const NumberingRecord& record, const QDate& date,
                          const FiscalYearContext& year);

struct DocumentNumber
{
    QString text;   // empty: the kind has no numbering row, mask or first number
    qint64 number;  // the running number
    bool automatic; // the number was computed, not typed
};

// The number a document of the kind dated `date` gets: with automatic numbering the highest
// number of its period + 1 (the first number when there is none), with manual numbering the
// typed one; formatted through the kind's mask. This is what a dialog shows; the number a
// document keeps is fixed by the save (AppendNumberedDocument).
DocumentNumber FormatDocumentNumber(Database& firm, const FiscalYearContext& year,
                                    const QString& kind, const QDate& date, qint64 typed);

// Whether a document of the kind's table carries the formatted number already: the check a
// dialog makes before its save ("Numer dokumentu musi być unikalny."); the save checks again.
bool DocumentNumberExists(Database& firm, const QString& kind, const QString& text);

// A document about to be issued by an operation.
struct NewDocument
{
    QString kind;
    QDate issueDate;
    qint64 typedNumber = 0;   // with manual numbering, the number the user typed
    std::optional<qint64> id; // taken by the caller already (an order's header); otherwise
                              // drawn from the kind's counter
    Row more;                 // the table's other columns (DATAKSIEG, IDUZYTK, DATA, ...)
};

// Appends the document's row to the operation's row set of its table and gives its ID. The
// number it keeps (NUMER and NUMERDOK, until then the typed number) is fixed inside the save's
// transaction, with other workstations' writes held off: with automatic numbering the next
// one of its period at that moment (several documents of one save get consecutive numbers),
// with manual numbering the typed one. The save fails with "Numer dokumentu musi być
// unikalny." when the formatted number is already taken, and with "Brak numeru dokumentu."
// when the kind has no numbering.
qint64 AppendNumberedDocument(Database& firm, const FiscalYearContext& year, RowSet& documents,
                              const NewDocument& document);
// The same with the kind's numbering already read (FindNumberingBySymbol), for many documents
// of one kind.
qint64 AppendNumberedDocument(Database& firm, const FiscalYearContext& year, RowSet& documents,
                              const NewDocument& document, const NumberingRecord& numbering);

// Gives the kind's documents of the fiscal year new numbers after a change of its
// numbering (`edited`, the values not yet saved), in the order issue date, symbol, running
// number, restarting at the first number with every period. Posted orders keep their
// numbers, and no other order of their period receives one of them. A document whose number
// already fits is not rewritten. Runs inside the caller's write transaction; gives the
// number of documents rewritten.
int RenumberDocuments(Database& firm, const FiscalYearContext& year, const NumberingRecord& edited,
                      ProgressSink* progress = nullptr);

} // namespace vorn
