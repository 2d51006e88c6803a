#pragma once

#include "operations/AssetFacts.h"
#include "operations/DepreciationChecks.h"
#include "operations/OperationRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace vorn {

class RowSet;
struct RespreadTarget;
struct PlanYear;
struct Workplace;

namespace writedown {
inline const QString kSetupFailed = QStringLiteral("Błąd podczas ustalania parametrów wydarzenia.");
inline const QString kZeroAmount = QStringLiteral("Kwota odpisu nie może być zerowa.");
inline const QString kLaterEvents =
    QStringLiteral("Data poprzedza daty kolejnych wydarzeń.\r\nData ostatniej operacji : ");
inline const QString kAfterNextWriteOff =
    QStringLiteral("Data przekracza datę kolejnego planowanego umorzenia.\r\nData kolejnego "
                   "umorzenia : ");
inline const QString kAfterFirstMonth = QStringLiteral(
    "Data przekracza datę końca\r\npierwszego miesiąca wybranego roku obrachunkowego.");
} // namespace writedown

// The impairment write-down ("Odpis aktualizujący") lowers the value left to depreciate; its
// reversal ("Storno odpisu") raises it again by at most what the write-downs took off.
enum class WriteDownMode
{
    WriteDown,
    Reversal,
};

// What the dialog offers when it opens: which amounts may be typed, the proposed date, the
// limits of the amounts and the amounts proposed.
struct WriteDownForm
{
    WriteDownMode mode = WriteDownMode::WriteDown;
    bool bookEnabled = false;
    bool taxEnabled = false; // only for an asset with tax depreciation
    QDate proposedDate;
    double bookLimit = 0;
    double taxLimit = 0;
    double bookProposed = 0;
    double taxProposed = 0;
};

// The form of the asset: the write-down may take what is left to depreciate, the reversal
// what the write-downs took off the initial value; the reversal proposes the last write-down
// unless a reversal came after it. `lastDate` is the last operation date.
WriteDownForm WriteDownFormOf(WriteDownMode mode, const AssetFacts& facts,
                              const WriteDownGate& gate, const QDate& lastDate,
                              const QList<Row>& assetEvents);

struct WriteDownInput
{
    QDate date;
    double book = 0; // ignored when the book amount is not enabled
    double tax = 0;  // ignored when the tax amount is not enabled
};

// Where the dialog puts the focus after a refusal.
enum class WriteDownField
{
    None,
    Date,
    BookAmount,
    TaxAmount,
};

struct WriteDownOutcome
{
    bool saved = false;
    WriteDownField focus = WriteDownField::None;
    qint64 event = 0; // the event 14 or 15, once saved
};

// An impairment write-down or its reversal of the asset the user works on: the shared check
// with lock "O" or "T" and the write-down or reversal test, then the dialog's form; on
// confirming the date and amount checks in their order (the first failure told), the event,
// the plans of the year cut or laid out again, the plan events' totals; one save. No
// accounting order is offered. The lock is held while the object lives and released at the
// end of the operation whatever happens.
class ImpairmentWriteDown
{
public:
    ImpairmentWriteDown(Workplace& place, WriteDownMode mode);

    bool Begin(qint64 asset);
    const WriteDownForm& form() const { return m_form; }
    WriteDownMode mode() const { return m_mode; }
    WriteDownOutcome Confirm(const WriteDownInput& input);

    OperationRun& run() { return m_run; }

private:
    bool checkDate(const QDate& date, WriteDownOutcome& out);
    bool checkStarts(const WriteDownInput& input, WriteDownOutcome& out);
    bool checkStartOrFirstMonth(Kind k, const QDate& date);
    bool checkAmounts(const WriteDownInput& input, WriteDownOutcome& out);
    bool refuse(const QString& text, WriteDownField field, WriteDownOutcome& out);
    // What the operation did to the plans of the year: the sums each kind's rows were cut or
    // laid out again to (kinds left alone absent), and the kinds whose plan is to be
    // determined.
    struct YearReplan
    {
        std::map<Kind, double> planned;
        QList<Kind> determine;
    };
    qint64 save(const WriteDownInput& input);
    YearReplan cutPlans(RespreadTarget& target, const Row& event, const QList<Row>& storedEvents);
    YearReplan respreadPlans(RespreadTarget& target, const Row& event, const WriteDownInput& input);
    bool determinePlans(const QList<Kind>& kinds, const Row& edited, const QList<Row>& storedEvents,
                        const PlanYear& year, const QDate& date, RowSet& events, RowSet& planRows);

    Workplace& m_place;
    WriteDownMode m_mode;
    OperationRun m_run;
    std::optional<AssetFacts> m_facts;
    WriteDownForm m_form;
};

} // namespace vorn
