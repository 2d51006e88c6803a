#pragma once

#include "common/Row.h"
#include "operations/OperationDate.h"
#include "operations/OperationRun.h"
#include "postings/AccountingOrders.h"
#include "postings/DocumentNumbering.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace vorn {

struct FiscalYearContext;
struct Workplace;

inline const QString kOpeningBalance = QStringLiteral("BILANS OTWARCIA");
inline const QString kAcceptanceCaption = QStringLiteral("Przyjęcie środków");

// The date an acceptance proposes for the asset: its date of putting into use when that lies
// in the working year, otherwise the start of its depreciation (the earlier of the two
// kinds' starts when it has tax depreciation).
QDate ProposedAcceptanceDate(const Row& asset, const FiscalYearContext& year);

// Where the acceptance dialog puts the focus after a refusal.
enum class AcceptanceField
{
    None,
    Date,
    Number
};

// Acceptance of the asset the user works on ("PRZYJĘCIE ŚRODKA TRWAŁEGO DO PROGRAMU"): the
// acceptance date, the depreciation starts it moves with the user's consent, the acceptance
// document, the acceptance event and the asset's state, saved together. The lock taken by
// Begin is released when the acceptance ends, however it ends.
class SingleAcceptance
{
public:
    explicit SingleAcceptance(Workplace& place);
    ~SingleAcceptance();

    // Right 11 and the shared check of the asset; false when refused (told).
    bool Begin(qint64 asset);

    const Row& asset() const { return m_asset; }
    QDate proposedDate() const;
    // An asset taken over with the book opening balance gets no document.
    bool documentAllowed() const;
    // The document is issued only for a user who may print it (right 31).
    bool printAllowed() const { return m_printAllowed; }
    bool issuesDocument() const { return documentAllowed() && m_printAllowed; }
    // The document's number is the next one of its period, not typed.
    bool automaticNumbering() const;
    // The number the dialog shows for the date and the typed number; empty when the
    // acceptance issues no document or the numbering of "OT" is missing.
    struct ShownNumber
    {
        QString text;
        qint64 number = 0;
    };
    ShownNumber shownNumber(const QDate& date, qint64 typed) const;

    struct Input
    {
        QDate date;
        qint64 typedNumber = 0;   // manual numbering
        bool withDocument = true; // the command line may leave the document out
    };
    struct Outcome
    {
        bool accepted = false;
        AcceptanceField focus = AcceptanceField::None;
        std::optional<qint64> document; // F00010ST.ID
        QString documentNumber;
        std::optional<IssuedOrder> order; // the accounting order saved with it
    };
    // Checks the input and the depreciation starts (asking), offers the accounting order
    // (run().SetOrderAnswers) when a document is issued, then writes everything in one save.
    // Not accepted: told, nothing kept, and the dialog stays open.
    Outcome Accept(const Input& input);
    // The accounting order saved with the acceptance.
    const std::optional<IssuedOrder>& order() const { return m_order; }

    OperationRun& run() { return m_run; }

private:
    bool CheckDepreciationStart(const QDate& date, Row& changes);
    void reload();

    Workplace& m_place;
    OperationRun m_run;
    qint64 m_id = 0;
    Row m_asset;
    bool m_printAllowed = false;
    std::optional<NumberingRecord> m_numbering;
    std::optional<IssuedOrder> m_order;
};

// One row of the list of marked assets being accepted.
struct AcceptanceRow
{
    int number = 0; // running number from 1
    qint64 asset = 0;
    QString name;
    qint64 sequence = 0;    // NUMER: the sequence number given or typed
    QString typedNumber;    // NUMER as shown
    QString documentNumber; // NUMERDOK, or "BILANS OTWARCIA"
    bool withDocument = false;
};

// Acceptance of marked assets ("PRZYJĘCIE ŚRODKÓW DO PROGRAMU"): one date for all, asked
// first; one document per asset not taken over with the opening balance, numbered one after
// another; all saved together.
class MarkedAcceptance
{
public:
    // The progress box, when given, shows the assets being checked.
    explicit MarkedAcceptance(Workplace& place, ProgressSink* progress = nullptr);
    ~MarkedAcceptance();

    // Right 11 and the shared check over the marked assets; the assets that passed.
    QList<qint64> Begin(const QList<qint64>& marked);

    // The date question (tag 3) proposing the earliest acceptance date of the assets that
    // passed; its confirmation tests the date against each of them and fills the list.
    OperationDateQuestion& dateQuestion() { return *m_date; }
    // The assets refused by the date, one line each, as the information window lists them.
    bool CheckMarkedAcceptanceDates(const QDate& date);

    const QList<AcceptanceRow>& rows() const { return m_rows; }
    bool automaticNumbering() const;
    // Gives the list no documents (the command line's choice).
    void WithoutDocuments();
    // A number typed in a row with a document (manual numbering).
    void SetNumber(int row, qint64 number);
    // The rows with a document numbered from `first` on, one after another (manual
    // numbering).
    void NumberFrom(qint64 first);
    // Every document number must be new and different from the others of the list.
    bool CheckDocumentNumbers();
    // Offers the accounting order of the documents (run().SetOrderAnswers), then writes
    // everything in one save; false when refused or not saved (told).
    bool Accept();
    // The accounting order saved with the acceptance.
    const std::optional<IssuedOrder>& order() const { return m_order; }

    OperationRun& run() { return m_run; }
    QDate date() const { return m_date ? m_date->date() : QDate(); }

private:
    void buildRows(const QDate& date);

    Workplace& m_place;
    OperationRun m_run;
    std::unique_ptr<OperationDateQuestion> m_date;
    QList<qint64> m_passed;  // by the shared check
    QSet<qint64> m_accepted; // by the date as well
    QList<Row> m_assets;     // rows of m_passed as read
    QList<AcceptanceRow> m_rows;
    QDate m_listDate; // the date the rows were numbered for
    std::optional<NumberingRecord> m_numbering;
    std::optional<IssuedOrder> m_order;
};

} // namespace vorn
