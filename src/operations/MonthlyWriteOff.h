#pragma once

#include "operations/OperationRun.h"
#include "operations/WriteOffMonths.h"
#include "postings/AccountingOrders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;
class RowSet;
struct FiscalYearContext;
class ProgressSink;
struct Workplace;

inline const QString kWriteOffCaption = QStringLiteral("UMORZENIE MIESIĘCZNE");
inline const QString kWriteOffListCaption = QStringLiteral("UMORZENIA ŚRODKÓW");
inline const QString kWriteOffDone = QStringLiteral("Dokonano umorzenia.");
// The posting templates of write-offs.
inline constexpr int kWriteOffTemplate = 5;
inline const QString kBadDate = QStringLiteral("Błędna data.");
inline const QString kWriteOffDateOutsideYear =
    QStringLiteral("Data umorzenia spoza wybranego roku obrachunkowego.");
inline const QString kWrongWriteOffDate = QStringLiteral("Niepoprawna data umorzenia.");
inline const QString kDateInClosedMonth = QStringLiteral("Data z zamkniętego miesiąca.");

// The accounting order offered once the write-offs are collected and before their one save.
// It sees the new write-off events and the assets as the write-off leaves them; the row sets
// it gives (order header and lines) are saved with them, and Saved is called after the
// commit (to print the order). An offer that returns false gives the write-off up: nothing
// is saved and the list stays.
class WriteOffOrderOffer
{
public:
    virtual ~WriteOffOrderOffer() = default;
    virtual bool Offer(const QString& message, RowSet& events, const RowSet& assets,
                       const QDate& date) = 0;
    virtual QList<RowSet*> sets() = 0;
    virtual void Saved() {}
};

struct WriteOffOutcome
{
    bool saved = false;               // something was written and stored
    bool refused = false;             // the single row was refused (told); nothing written
    int events = 0;                   // write-off events stored
    QList<qint64> written;            // assets with a write-off, removed from the list
    bool finished = false;            // the list is empty: the window closes
    std::optional<IssuedOrder> order; // the accounting order saved with the write-off
};

// Every asset accepted by the end of the working year and neither liquidated nor sold, by ID:
// the assets a write-off of all assets covers.
QList<qint64> AssetsAcceptedByYearEnd(Database& firm, const FiscalYearContext& year);

// "Umorzenie miesięczne" (right 14): the write-off of one month of the assets' annual plans,
// book and tax. Begin checks the right and the assets (locking them with "U"); the date
// window proposes a date and checks the one chosen; the list shows each asset's amounts and
// month statuses; confirming writes the writable rows (events, the assets' accumulated
// depreciation, plan periods done) in one save. The window "UMORZENIE MIESIĘCZNE" with
// "UMORZENIA ŚRODKÓW" and "vornst-cli writeoff" drive the same object; its run releases the
// locks when it ends, whichever way.
class MonthlyWriteOff
{
public:
    explicit MonthlyWriteOff(Workplace& place, ProgressSink* progress = nullptr);
    ~MonthlyWriteOff();
    MonthlyWriteOff(const MonthlyWriteOff&) = delete;
    MonthlyWriteOff& operator=(const MonthlyWriteOff&) = delete;

    // Right 14, then the checks of the current asset (nothing marked) or of the marked ones.
    // The assets that passed.
    QList<qint64> Begin(qint64 current, const QList<qint64>& marked);
    // The date "UMORZENIE MIESIĘCZNE" proposes; null when none.
    QDate proposedDate();
    // "&Zatwierdź" of the date window: the date's checks and the assets it suits; true when
    // the list is filled. A refusal is told and the window stays.
    bool ConfirmDate(const QDate& date);
    // "&Anuluj" of the date window, or the list closed: the user's "U" locks go.
    void Close();

    QDate date() const { return m_date; }
    const QList<WriteOffRow>& rows() const { return m_rows; }
    bool single() const { return m_single; }

    // "&Zatwierdź" of the list: the rows of the selected assets in ID order; with none
    // selected, the current row alone (with its checks told).
    WriteOffOutcome Write(const QList<qint64>& selected, std::optional<qint64> current = {});
    // Every row of the list, as confirming the whole list does.
    WriteOffOutcome WriteAll();

    // The order offer made before each save; none: the firm's own offer, answered through
    // run().SetOrderAnswers (without answers no order is offered).
    void SetOrderOffer(WriteOffOrderOffer* offer) { m_order = offer; }
    OperationRun& run() { return m_run; }

private:
    struct Plan
    {
        const WriteOffAsset* asset;
        bool book;
        bool tax;
    };
    void fillRows();
    const QList<WriteOffAsset>& assets();
    const WriteOffAsset* asset(qint64 id) const;
    WriteOffOutcome write(const QList<Plan>& plans);
    bool saveWithOrder(RowSet& events, RowSet& assets, RowSet& planRows, WriteOffOutcome& out);

    Workplace& m_place;
    OperationRun m_run;
    WriteOffCalendar m_calendar;
    QList<qint64> m_passed;        // passed the checks
    QList<WriteOffAsset> m_assets; // their rows, events and plans, in ID order
    bool m_loaded = false;
    QList<qint64> m_selection; // suited to the date
    QList<WriteOffRow> m_rows;
    QDate m_date;
    bool m_single = false;
    WriteOffOrderOffer* m_order = nullptr;
};

} // namespace vorn
