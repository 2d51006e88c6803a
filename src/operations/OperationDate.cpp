/*
 * Maps each date dialog tag to its look and drives the confirmation of the one operation date.
 * OperationDateQuestion checks a typed date against the working year and its closed months, except
 * for a change of place, whose own asset check does that. It then runs the operation's asset check
 * and only then records the date. A refused date leaves the question open, so Confirm may be
 * called again; Cancel gives up the user's locks through the run.
 */
#include "operations/OperationDate.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "operations/OperationChecks.h"
#include "operations/OperationRun.h"
#include "store/Workplace.h"

namespace vorn {

DateDialogLook DateDialogLookOf(DateDialogTag tag)
{
    // Acceptance, and any tag value outside the enum, falls through to the acceptance look after
    // the switch.
    switch (tag) {
    case DateDialogTag::PlaceChange:
        return {QStringLiteral("ZMIANA MIEJSCA UŻYTKOWANIA"), 11, true};
    case DateDialogTag::PlanDetermination:
        return {QStringLiteral("WYZNACZENIE PLANÓW"), 4, false};
    case DateDialogTag::PlanCorrection:
        return {QStringLiteral("KOREKTA PLANÓW"), 5, false};
    case DateDialogTag::Acceptance:
        break;
    }
    return {QStringLiteral("PRZYJĘCIE ŚRODKÓW"), 0, false};
}

OperationDateQuestion::OperationDateQuestion(OperationRun& run, DateDialogTag tag, QDate proposed,
                                             AssetDateCheck assetCheck)
    : m_run(run), m_tag(tag), m_proposed(proposed), m_assetCheck(std::move(assetCheck))
{
}

UserMessages& OperationDateQuestion::messages() const
{
    return m_run.messages();
}

QString OperationDateQuestion::lastOperationNote(const QList<qint64>& assets) const
{
    QString text;
    if (m_tag == DateDialogTag::PlanDetermination)
        text = QStringLiteral("Wyznaczenie planów powinno nastąpić wcześniej niż data ostatniej "
                              "operacji.\r\nData ostatniej operacji :");
    else if (m_tag == DateDialogTag::PlanCorrection)
        text = QStringLiteral("Korekta planów powinna nastąpić wcześniej niż data ostatniej "
                              "operacji.\r\nData ostatniej operacji :");
    else
        return {};
    // Built on the spot from the run's firm, years and messages. The note ends with the latest
    // event date of the assets within the working year, or the year's first day when they have
    // none.
    OperationChecks checks(m_run.firm(), m_run.years(), m_run.messages());
    return text + FormatDate(checks.LastOperationDate(assets, m_run.place().year));
}

bool OperationDateQuestion::Confirm(const QDate& date, bool printProtocol)
{
    UserMessages& m = m_run.messages();
    if (!date.isValid()) {
        m.error(QStringLiteral("Błędna data."));
        return false;
    }
    Workplace& place = m_run.place();
    if (place.lastOperationDate)
        *place.lastOperationDate = date;
    // Skipped for a change of place because its asset check, CheckPlaceChangeDate, tests the
    // working year and the closed months itself.
    if (m_tag != DateDialogTag::PlaceChange) {
        if (InClosedMonth(place, date)) {
            m.error(QStringLiteral("Data z zamkniętego miesiąca."));
            return false;
        }
        if (date < place.year.StartDate || date > place.year.EndDate) {
            m.error(QStringLiteral("Data spoza bieżącego roku obrachunkowego."));
            return false;
        }
    }
    // An empty asset check accepts every date that passed the checks above. A refusal resets the
    // plan sets so the next try starts with no kind marked.
    if (m_assetCheck && !m_assetCheck(date)) {
        // A refused correction date leaves no kind chosen or refused for the next try.
        if (m_tag == DateDialogTag::PlanCorrection) {
            m_run.planB.SetAll(0);
            m_run.planP.SetAll(0);
        } else if (m_tag == DateDialogTag::PlaceChange) {
            m_run.planB.SetAll(0);
        }
        return false;
    }
    // The date and the confirmed flag are set only here, after every check has passed. The
    // protocol flag can be true only for a change of place, whatever the caller passed.
    m_date = date;
    m_printProtocol = m_tag == DateDialogTag::PlaceChange && printProtocol;
    m_confirmed = true;
    return true;
}

void OperationDateQuestion::Cancel()
{
    m_confirmed = false;
    m_run.ReleaseAllUserLocks();
}

} // namespace vorn
