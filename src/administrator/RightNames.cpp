/*
 * Pairs the right numbers defined across the program's modules with the Polish names the
 * Administrator shows for them. The firm rights form one list that is built once. The right to
 * start the program at all is handed out separately.
 */
#include "administrator/RightNames.h"

#include "common/OperationRights.h"
#include "common/UserRights.h"
#include "operations/EventList.h"
#include "operations/MonthClosing.h"
#include "postings/AccountingOrders.h"
#include "postings/NumberingParameters.h"
#include "postings/PostingSchemes.h"
#include "register/CardFields.h"
#include "register/RecordRights.h"
#include "shell/FiscalYears.h"
#include "shell/UserAndFirm.h"

namespace vorn::admin {

const QList<RightName>& FirmRightNames()
{
    // This is a function-local static, built on the first call and alive until the program ends,
    // so the reference returned stays valid. The numbers come from the headers of the modules that
    // check them, the operation rights among them.
    static const QList<RightName> names{
        {kRightNewRecord, QStringLiteral("Wprowadzanie środków i pozycji, przyłączanie do grup")},
        {kRightEditRecord, QStringLiteral("Edycja środków i pozycji")},
        {kRightDeleteRecord, QStringLiteral("Usuwanie środków i pozycji, odłączanie od grup")},
        {OperationRight::Acceptance, QStringLiteral("Przyjęcie środka do programu")},
        {OperationRight::Plan, QStringLiteral("Wyznaczenie planu amortyzacji")},
        {OperationRight::PlanCorrection, QStringLiteral("Korekta planu amortyzacji")},
        {OperationRight::WriteOff, QStringLiteral("Umorzenie miesięczne")},
        {OperationRight::Revaluation, QStringLiteral("Aktualizacja wartości")},
        {OperationRight::ValueChange, QStringLiteral("Zmiana wartości początkowej")},
        {OperationRight::Liquidation, QStringLiteral("Likwidacja środka")},
        {OperationRight::Sale, QStringLiteral("Sprzedaż środka")},
        {OperationRight::PlaceChange, QStringLiteral("Zmiana miejsca użytkowania")},
        {kReportsRight, QStringLiteral("Zestawienia i wydruki")},
        {kRightNumberingParameters, QStringLiteral("Parametry numeracji dokumentów")},
        {kRightIssueOrder, QStringLiteral("Wystawianie poleceń księgowania")},
        {kRightDeleteOrder, QStringLiteral("Usuwanie poleceń księgowania")},
        {kRightApproveOrder, QStringLiteral("Zatwierdzanie poleceń księgowania")},
        {kRightDeleteEvents, QStringLiteral("Usuwanie wydarzeń")},
        {kCloseMonthRight, QStringLiteral("Zamykanie miesięcy")},
        {kRightPostingTemplates, QStringLiteral("Schematy księgowania")},
        {kRightClassifyAccepted, QStringLiteral("Zmiana symbolu KŚT środka przyjętego")},
        {kRightNewYear, QStringLiteral("Zakładanie roku obrachunkowego")},
        {kRightDeleteYear, QStringLiteral("Usuwanie roku obrachunkowego")},
    };
    return names;
}

RightName RunModuleRightName()
{
    // Returned by value, a fresh RightName on each call. It stays out of the firm list, since it
    // governs starting the program rather than work within a firm.
    return {kRightRunModule, QStringLiteral("Uruchamianie programu VORN 2000 - Środki Trwałe")};
}

} // namespace vorn::admin
