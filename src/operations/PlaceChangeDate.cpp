/*
 * Tests the date of a change of place after the working-year and closed-month checks common to
 * both modes. Marked assets are checked each on its own: a refused asset gets a line and a planB
 * bit that candidates() later reads. A single asset gets messages and questions instead, and an
 * accepted move of its starts of depreciation is kept in m_startChanges for ChoosePlace to apply.
 * The helpers decide from an asset's plans, starts, method and write-off events whether a start of
 * depreciation still bars a later date.
 */
#include "operations/PlaceChange.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "operations/AssetFacts.h"
#include "operations/EventQueries.h"
#include "operations/OperationChecks.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

const QString kStartsExceededLine =
    QStringLiteral("- data operacji przekracza daty rozpoczęcia amortyzacji");
const QString kNextWriteOffLine =
    QStringLiteral("- data operacji przekracza datę kolejnego planowanego umorzenia");
const QString kLaterEventsLine =
    QStringLiteral("- data operacji poprzedza daty kolejnych operacji");

// The refusal and the question used for one kind's start of depreciation.
struct StartTexts
{
    QString refusal;
    QString question;
};

const StartTexts kBookStart{
    QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji księgowej."),
    QStringLiteral("Data zmiany miejsca użytkowania przekracza datę rozpoczęcia amortyzacji "
                   "księgowej.\r\nCzy chcesz zmienić datę rozpoczęcia amortyzacji księgowej na "
                   "datę zmiany miejsca użytkowania ?")};
const StartTexts kTaxStart{
    QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji podatkowej."),
    QStringLiteral("Data przekracza datę rozpoczęcia amortyzacji podatkowej.\r\nCzy chcesz "
                   "zmienić datę rozpoczęcia amortyzacji podatkowej na datę zmiany miejsca "
                   "użytkowania ?")};

// A one-off write-off already made leaves nothing for the start of depreciation to govern.
bool OneOffWrittenOff(Database& firm, const AssetFacts& facts, Kind k)
{
    // Only the one-off method counts, and any other method returns false without a database query.
    if (facts.method(k) != kMethodOneOff)
        return false;
    const int type = k == Kind::Book ? EventType::BookWriteOff : EventType::TaxWriteOff;
    // The filter looks for a write-off event of the asset matching the kind: book write-off for
    // Book, tax write-off for Tax.
    return EventExists(firm, EventFilter{facts.id, type, {}, {}, false, std::nullopt});
}

// The date is past the kind's start of depreciation (an asset without one is always past it).
bool AfterStart(const AssetFacts& facts, Kind k, const QDate& date)
{
    const QDate start = facts.start(k);
    // Example: with a start on the 10th, a date on the 10th is not after it and a date on the 11th
    // is. An invalid start always counts as passed.
    return !start.isValid() || date > start;
}

// A marked asset that never had a plan may not move after its starts of depreciation.
bool StartsExceeded(Database& firm, const AssetFacts& facts, const QDate& date)
{
    // An asset that ever had a plan is judged by its next planned write-off in checkMarkedDate
    // instead.
    if (facts.anyPlanEver())
        return false;
    for (Kind k : {Kind::Book, Kind::Tax}) {
        // Tax is the last kind in the list, so the break skips only the tax check, for assets
        // without tax.
        if (k == Kind::Tax && !facts.hasTax())
            break;
        if (AfterStart(facts, k, date) && !OneOffWrittenOff(firm, facts, k))
            return true;
    }
    return false;
}

} // namespace

bool PlaceChange::CheckPlaceChangeDate(const QDate& date)
{
    UserMessages& m = m_place.messages;
    // Cleared first so that an earlier or refused try leaves no start change behind for
    // ChoosePlace.
    m_startChanges = Row();
    if (date < m_place.year.StartDate || date > m_place.year.EndDate) {
        m.error(QStringLiteral("Data spoza bieżącego roku obrachunkowego."));
        return false;
    }
    if (InClosedMonth(m_place, date)) {
        m.error(QStringLiteral("Data z zamkniętego miesiąca."));
        return false;
    }
    return m_single ? checkSingleDate(date) : checkMarkedDate(date);
}

// Each marked asset on its own: one line for each refused, the others go on.
bool PlaceChange::checkMarkedDate(const QDate& date)
{
    m_run.ClearLines();
    Database& firm = m_place.firm;
    OperationChecks checks(firm, m_run.years(), m_place.messages);
    bool anyPassed = false;
    for (qint64 id : std::as_const(m_assets)) {
        // Each asset's bit is reset, so a refusal under an earlier date does not carry over to
        // this one.
        m_run.planB.Set(int(id), 0);
        if (m_run.refused(id))
            continue;
        const auto facts = ReadAssetFacts(firm, m_place.year, id);
        if (!facts)
            throw DataError(
                QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
        QString line;
        // Only the first failing test sets the asset's line, in this order: starts of
        // depreciation, then the next write-off (planned assets only), then later events.
        if (StartsExceeded(firm, *facts, date))
            line = kStartsExceededLine;
        else if (facts->anyPlanEver() && checks.NextWriteOffExceeded(id, date))
            line = kNextWriteOffLine;
        else if (EventExists(firm, AnyEventAfter(id, date)))
            line = kLaterEventsLine;
        if (line.isEmpty()) {
            anyPassed = true;
            continue;
        }
        // Bit 1 keeps the asset out of candidates() in ChoosePlace.
        m_run.planB.Set(int(id), 1);
        m_run.AddLine(facts->name() + line);
    }
    m_run.ShowLines(placechange::kCaption, placechange::kDateRefusedSome);
    // False when no asset passed. Confirm then refuses the date and clears planB, so no refusal
    // bit survives into the next try.
    return anyPassed;
}

// The kind's start of depreciation of an asset without a plan: refused while the kind is not
// fully depreciated, else (a one-off write-off made aside) moved to the date when the user
// agrees.
bool PlaceChange::checkSingleStart(const AssetFacts& facts, Kind k, const QDate& date)
{
    // A date not past the kind's start passes with no change.
    if (!AfterStart(facts, k, date))
        return true;
    const StartTexts& texts = k == Kind::Book ? kBookStart : kTaxStart;
    UserMessages& m = m_place.messages;
    // Past the start, a kind that is not fully depreciated is refused outright, with no question
    // asked.
    if (!facts.fullyDepreciated(k)) {
        m.error(texts.refusal);
        return false;
    }
    // When a one-off write-off already exists, the start stays as it is and the date passes.
    if (OneOffWrittenOff(m_place.firm, facts, k))
        return true;
    // Moving a start of depreciation is asked with No proposed.
    if (!m.question(texts.question, DefaultAnswer::No))
        return false;
    // The move is kept under the kind's start column and is written only when ChoosePlace saves.
    m_startChanges.set(KindColumns::of(k).start, date);
    return true;
}

bool PlaceChange::checkSingleDate(const QDate& date)
{
    Database& firm = m_place.firm;
    // The one asset of single mode. QList::value(0) yields 0 on an empty list instead of failing.
    const qint64 id = m_assets.value(0);
    const auto facts = ReadAssetFacts(firm, m_place.year, id);
    if (!facts)
        throw DataError(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(id));
    UserMessages& m = m_place.messages;
    if (facts->anyPlanEver()) {
        OperationChecks checks(firm, m_run.years(), m);
        const auto next = checks.NextWriteOffExceeded(id, date);
        // For a planned asset only a later next write-off matters, and the user may choose to go
        // on.
        if (next && !m.question(QStringLiteral("Data operacji przekracza datę kolejnego "
                                               "planowanego umorzenia.\r\nData kolejnego "
                                               "umorzenia : ") +
                                FormatDate(*next) + QStringLiteral("\r\nCzy chcesz kontynuować ?")))
            return false;
    } else {
        for (Kind k : {Kind::Book, Kind::Tax}) {
            if (k == Kind::Tax && !facts->hasTax())
                break;
            if (!checkSingleStart(*facts, k, date)) {
                // A book start move already accepted is dropped when the tax start is then
                // refused.
                m_startChanges = Row();
                return false;
            }
        }
    }
    // Any event after the date refuses it, even after an accepted question. The message shows
    // DATA1 of the last row MatchingEvents returned.
    const QList<Row> later = MatchingEvents(firm, AnyEventAfter(id, date));
    if (later.isEmpty())
        return true;
    // Any start moves accepted above are dropped along with the refused date.
    m_startChanges = Row();
    m.error(QStringLiteral("Data wydarzenia poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                           "operacji : ") +
            FormatDate(later.last().date(QStringLiteral("DATA1"))));
    return false;
}

} // namespace vorn
