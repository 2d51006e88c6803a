/*
 * Closes and reopens months of the working fiscal year under a firm-wide lock row. Begin checks
 * the right and that the previous year is closed to its end. It then takes or re-enters the lock
 * row with ID -1 inside a transaction and loads the months with the stored closed-to date. Close
 * acts only on the first open month and only when no other lock row exists; ReopenLast acts only
 * on the last closed month and only while the next year is not closed. Both move the date through
 * writeClosedTo, which re-checks under table locks. finish releases the user's locks once, and the
 * destructor calls it.
 */
#include "operations/MonthClosing.h"

#include "common/Messages.h"
#include "common/UserRights.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/OperationLocks.h"
#include "store/Tables.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

#include <QDateTime>

namespace vorn {

namespace {

// The identifier of the month-closing lock row; asset locks count from 1.
constexpr qint64 kClosingLockId = -1;

void ReleaseUserLocks(Workplace& place)
{
    // Every release in this file goes through here with the same arguments, for the workplace's
    // user.
    OperationLocks(place.firm, place.user).ReleaseLocks(-1, QLatin1Char('W'), place.messages);
}

bool SameUser(const QString& a, const QString& b)
{
    // Lock holders are compared ignoring surrounding spaces and case, so "ab " matches "AB".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString MonthName(int month)
{
    static const QStringList names{
        QStringLiteral("Styczeń"),     QStringLiteral("Luty"),     QStringLiteral("Marzec"),
        QStringLiteral("Kwiecień"),    QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
        QStringLiteral("Lipiec"),      QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
        QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
    // A month outside 1–12, such as 0 or 13, gives an empty name.
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

QList<ClosingMonth> MonthsToClose(const QDate& start, const QDate& end, const QDate& closedTo)
{
    QList<ClosingMonth> months;
    if (!start.isValid() || !end.isValid())
        return months;
    // The walk starts on the first day of the start month, so a year beginning mid-month still
    // lists that month. A month counts as closed when its first day is on or before closedTo, so a
    // closedTo of 15 March marks March closed.
    for (QDate d(start.year(), start.month(), 1); d <= end; d = d.addMonths(1)) {
        const bool closed = closedTo.isValid() && d <= closedTo;
        months.append({d.year(), d.month(), closed});
    }
    return months;
}

bool PlannedWriteOffsDone(Workplace& place, int period)
{
    try {
        // Counts the working year's plan rows for the period that are still planned and
        // non-negative, excluding assets coded S or L. COALESCE turns a null code into an empty
        // string so NOT IN still counts such assets.
        const int open =
            place.firm
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 P, %2 S WHERE P.ID_SRODKA = S.ID "
                                       "AND P.ROK = :rok AND P.MIESIAC = :period AND P.KWOTA >= 0 "
                                       "AND P.UMORZENIE = :planned "
                                       "AND COALESCE(S.KOD, :none) NOT IN (:sold, :liquidated)")
                            .arg(tables::PlanRows, tables::Assets),
                        {{QStringLiteral("rok"), place.year.Year},
                         {QStringLiteral("period"), period},
                         {QStringLiteral("planned"), QStringLiteral("U")},
                         {QStringLiteral("none"), QString()},
                         {QStringLiteral("sold"), QStringLiteral("S")},
                         {QStringLiteral("liquidated"), QStringLiteral("L")}})
                .toInt();
        if (open == 0)
            return true;
        // On open rows or an SQL failure the user's locks are released here, so the caller must
        // not treat its lock as still held.
        place.messages.information(kWriteOffsOpen);
    } catch (const SqlFailure&) {
        place.messages.error(kClosingCheckError);
    }
    ReleaseUserLocks(place);
    return false;
}

MonthClosing::MonthClosing(Workplace& place) : m_place(place) {}

MonthClosing::~MonthClosing()
{
    finish();
}

void MonthClosing::finish()
{
    // The flag makes the release happen once, whether finish is reached from a refusal, a success
    // or the destructor.
    if (!m_holdsLock)
        return;
    m_holdsLock = false;
    ReleaseUserLocks(m_place);
}

void MonthClosing::load()
{
    m_closedTo = StoredClosedTo(m_place.firm, m_place.year.Year);
    // The date read is also published into the workplace's shared year.
    m_place.year.ClosedTo = m_closedTo;
    m_months = MonthsToClose(m_place.year.StartDate, m_place.year.EndDate, m_closedTo);
}

bool MonthClosing::Begin()
{
    if (!m_place.rights.HasFirmRight(kCloseMonthRight, &m_place.messages))
        return false;
    // Only the latest year ending before this one starts is checked, and it must be closed to its
    // end date; with no earlier year there is no check.
    const QList<Row> previous = m_place.firm.rows(
        QStringLiteral("SELECT DATA_KONCA, ZAMKNIETYDO FROM %1 WHERE DATA_KONCA < :start "
                       "ORDER BY DATA_KONCA DESC")
            .arg(tables::FiscalYears),
        {{QStringLiteral("start"), m_place.year.StartDate}});
    if (!previous.isEmpty()) {
        const QDate closed = previous.first().date(QStringLiteral("ZAMKNIETYDO"));
        if (!closed.isValid() || closed < previous.first().date(QStringLiteral("DATA_KONCA"))) {
            m_place.messages.information(kPreviousYearNotClosed);
            // This refusal releases the user's locks even though Begin has not taken the closing
            // row yet.
            ReleaseUserLocks(m_place);
            return false;
        }
    }
    // Locking the table inside the transaction keeps two workstations from both finding no row and
    // both inserting one.
    WriteTransaction tx(m_place.firm);
    m_place.firm.lockTable(tables::Locks);
    const QList<Row> held =
        m_place.firm.rows(QStringLiteral("SELECT IDUZK FROM %1 WHERE ID = :id").arg(tables::Locks),
                          {{QStringLiteral("id"), kClosingLockId}});
    // A row already held by this same user is re-entered without a new insert.
    if (!held.isEmpty() &&
        !SameUser(held.first().str(QStringLiteral("IDUZK")), m_place.user.identifier)) {
        tx.rollback();
        m_place.messages.information(kAnotherUserCloses);
        return false;
    }
    if (held.isEmpty())
        m_place.firm.exec(
            QStringLiteral("INSERT INTO %1 (ID, IDUZK, NAZWAUZK, IDSRODKA, KOD, DATA) VALUES "
                           "(:id, :uzk, :nazwa, :asset, :kod, :data)")
                .arg(tables::Locks),
            {{QStringLiteral("id"), kClosingLockId},
             {QStringLiteral("uzk"), m_place.user.identifier},
             {QStringLiteral("nazwa"), m_place.user.name.left(20)},
             {QStringLiteral("asset"), kClosingLockId},
             {QStringLiteral("kod"), QString()},
             {QStringLiteral("data"), QDateTime::currentDateTime()}});
    tx.commit();
    m_holdsLock = true;
    load();
    return true;
}

int MonthClosing::firstOpen() const
{
    // Gives -1 when every month is closed or the list is empty.
    for (int i = 0; i < m_months.size(); ++i)
        if (!m_months.at(i).closed)
            return i;
    return -1;
}

int MonthClosing::lastClosed() const
{
    const int open = firstOpen();
    // The last closed month sits just before the first open one, or is the final month when all
    // are closed. With Jan–Mar closed, firstOpen is 3 and the result is 2; with January open it is
    // -1.
    const int last = open < 0 ? int(m_months.size()) - 1 : open - 1;
    return last >= 0 && m_months.at(last).closed ? last : -1;
}

bool MonthClosing::othersWorking() const
{
    // Every lock row but the closing row counts, including asset locks held by this same user.
    return m_place.firm
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID <> :id").arg(tables::Locks),
                       {{QStringLiteral("id"), kClosingLockId}})
               .toInt() > 0;
}

QStringList MonthClosing::LockHolders() const
{
    QStringList users;
    for (const Row& r : m_place.firm.rows(
             QStringLiteral("SELECT DISTINCT IDUZK FROM %1 WHERE ID <> :id ORDER BY IDUZK")
                 .arg(tables::Locks),
             {{QStringLiteral("id"), kClosingLockId}}))
        users << r.str(QStringLiteral("IDUZK")).trimmed();
    return users;
}

bool MonthClosing::nextYearClosed() const
{
    const QList<Row> next = m_place.firm.rows(
        QStringLiteral("SELECT DATA_POCZ, ZAMKNIETYDO FROM %1 WHERE DATA_POCZ > :end "
                       "ORDER BY DATA_POCZ")
            .arg(tables::FiscalYears),
        {{QStringLiteral("end"), m_place.year.EndDate}});
    if (next.isEmpty())
        return false;
    const QDate closed = next.first().date(QStringLiteral("ZAMKNIETYDO"));
    // The next year counts as closed once its closed-to date reaches its first day.
    return closed.isValid() && closed >= next.first().date(QStringLiteral("DATA_POCZ"));
}

// The closed-to date of every fiscal year, written only when nobody else holds a lock and the
// date is still the one this closing read: the check and the write are one transaction, so
// of two workstations closing at once one moves the date and the other is told why not.
bool MonthClosing::writeClosedTo(const QDate& date, bool closing)
{
    WriteTransaction tx(m_place.firm);
    m_place.firm.lockTable(tables::Locks);
    m_place.firm.lockTable(tables::FiscalYears);
    QString refusal;
    // Other users' locks are re-checked only when closing; both directions refuse if the stored
    // date moved since load.
    if (closing && othersWorking())
        refusal = kOthersChangeData;
    else if (StoredClosedTo(m_place.firm, m_place.year.Year) != m_closedTo)
        refusal = kAnotherUserCloses;
    if (!refusal.isEmpty()) {
        tx.rollback();
        m_place.messages.information(refusal);
        // A refusal ends the closing session and releases the locks.
        finish();
        return false;
    }
    // The statement has no WHERE clause, so it sets the date on every fiscal year row.
    m_place.firm.exec(QStringLiteral("UPDATE %1 SET ZAMKNIETYDO = :date").arg(tables::FiscalYears),
                      {{QStringLiteral("date"), date}});
    tx.commit();
    return true;
}

bool MonthClosing::Close(int index)
{
    // Only the first open month may be closed, and an index of -1 gets the same message.
    if (index < 0 || index != firstOpen()) {
        m_place.messages.information(kNotFirstOpenMonth);
        return false;
    }
    // Checked before asking the user and again under table locks in writeClosedTo, since locks may
    // appear while the question is open.
    if (othersWorking()) {
        m_place.messages.information(kOthersChangeData);
        return false;
    }
    if (!m_place.messages.question(kCloseMonthQuestion, DefaultAnswer::No))
        return false;
    const ClosingMonth month = m_months.at(index);
    // The period tested is the one holding the month's first day.
    if (!PlannedWriteOffsDone(m_place, m_place.year.periodOf(month.firstDay()))) {
        m_holdsLock = false; // released with the refusal
        return false;
    }
    // Closing writes the month's last day, so closing March writes 31 March.
    if (!writeClosedTo(month.lastDay(), true))
        return false;
    // Reloading refreshes m_months and the workplace year; finish then ends the session, so
    // another close needs a new Begin.
    load();
    m_place.messages.information(kMonthClosed);
    finish();
    return true;
}

bool MonthClosing::ReopenLast()
{
    const int last = lastClosed();
    // With nothing closed, false is returned without a message.
    if (last < 0)
        return false;
    if (!m_place.messages.question(kReopenQuestion, DefaultAnswer::No))
        return false;
    if (nextYearClosed()) {
        m_place.messages.information(kNextYearNotOpened);
        finish();
        return false;
    }
    const ClosingMonth month = m_months.at(last);
    // Reopening writes the day before the month starts, so reopening March writes the last day of
    // February and reopens March alone.
    if (!writeClosedTo(month.firstDay().addDays(-1), false))
        return false;
    load();
    m_place.messages.information(QStringLiteral("Miesiąc \"%1\" dla %2 roku został otworzony.")
                                     .arg(MonthName(month.month))
                                     .arg(month.year));
    finish();
    return true;
}

bool ReopenKeys::Type(QChar c)
{
    static const QString sequence = QStringLiteral("K72PM");
    // Each key is upper-cased and appended; a match happens whenever the typed text ends with the
    // sequence, so earlier keys and letter case do not matter. The buffer is then cleared.
    m_typed += c.toUpper();
    if (!m_typed.endsWith(sequence))
        return false;
    m_typed.clear();
    return true;
}

} // namespace vorn
