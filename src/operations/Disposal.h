#pragma once

#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "postings/AccountingOrders.h"
#include "postings/DocumentNumbering.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vorn {

struct Workplace;

// Where a disposal dialog puts the focus after a refusal.
enum class DisposalField
{
    None,
    Number,
    Date,
};

struct DisposalOutcome
{
    bool saved = false;
    DisposalField focus = DisposalField::None;
    qint64 event = 0;               // the disposal's event, once saved
    std::optional<qint64> document; // liquidation: the F00011ST row
    QString documentNumber;         // liquidation: the number the document kept
    std::optional<IssuedOrder> order;
    // liquidation: the document is to be printed after the order ("Drukuj dokument
    // likwidacji" ticked by a user who may print it)
    bool printDocument = false;
};

// The texts of one disposal's date checks.
struct DisposalTexts
{
    QString laterEvents; // followed by the last operation's date
    QString bookStart;
    QString taxStart;
    QString nextWriteOff; // followed by the next planned write-off's date
};

// The date checks a liquidation and a sale share, in their order; the first failure is told
// and the date becomes the last operation date once it lies in the open part of the year.
bool CheckDisposalDate(Workplace& place, OperationRun& run, const AssetFacts& facts,
                       const QDate& date, const DisposalTexts& texts);

struct LiquidationInput
{
    QDate date;
    qint64 typedNumber = 0;     // with manual numbering, the number the user typed
    bool printDocument = false; // "Drukuj dokument likwidacji"
    // The reason of the removal for the control file JPK_ST_KR (PRZYCZYNA_WYKR); empty: the
    // one kept beside the card, or "I" there.
    QString removalReason = QString();
};

// The liquidation of the asset the user works on ("Likwidacja"): right 17, the shared check
// and lock "L", a numbered "LT" document, event 8, the reason of the removal when given, the
// accounting order offered; one save.
class Liquidation
{
public:
    explicit Liquidation(Workplace& place);

    bool Begin(qint64 asset);
    // The asset as read by Begin.
    const AssetFacts& facts() const { return *m_facts; }
    QDate proposedDate() const;
    bool automaticNumbering() const;
    // The liquidation document may be printed by a user with right 31.
    bool printAllowed() const;
    // The number the dialog shows for the date: the typed number formatted with manual
    // numbering, the next number of the date's period with automatic numbering; empty
    // without a date, without a typed number or without the numbering of "LT".
    DocumentNumber shownNumber(const QDate& date, qint64 typed) const;
    DisposalOutcome Confirm(const LiquidationInput& input);

    OperationRun& run() { return m_run; }

private:
    bool checkNumber(const QString& shown, DisposalOutcome& out);

    Workplace& m_place;
    OperationRun m_run;
    std::optional<AssetFacts> m_facts;
};

struct SaleInput
{
    QDate date;
    QString invoice; // "Numer faktury sprzedaży :", may be empty
    // For the control file JPK_ST_KR: the reason of the removal (PRZYCZYNA_WYKR; empty: the
    // one kept beside the card, or "S" there) and the invoice's KSeF number (NR_KSEF).
    QString removalReason = QString();
    QString ksefNumber = QString();
};

// The sale of the asset the user works on ("Sprzedaż"): right 18, the shared check and lock
// "S", event 10 with the invoice number, the reason of the removal and the KSeF number when
// given, the accounting order offered; one save.
class AssetSale
{
public:
    explicit AssetSale(Workplace& place);

    bool Begin(qint64 asset);
    // The asset as read by Begin.
    const AssetFacts& facts() const { return *m_facts; }
    QDate proposedDate() const;
    DisposalOutcome Confirm(const SaleInput& input);

    OperationRun& run() { return m_run; }

private:
    Workplace& m_place;
    OperationRun m_run;
    std::optional<AssetFacts> m_facts;
};

} // namespace vorn
