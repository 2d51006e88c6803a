/*
 * Assembles vornst-cli: the global options that every command accepts, and the command groups
 * reachable by their words. CliOptions lists the login, location, output and answer options that
 * CliSession and the handlers read from each invocation. CliProgram creates the program under its
 * name with those options and adds each command group in turn. A new group of commands is
 * reachable only after it is added here.
 */
#include "app/cli/CliOptions.h"

#include "app/cli/AnnualPlanReportCommand.h"
#include "app/cli/AssetCommands.h"
#include "app/cli/AssetListsReportCommand.h"
#include "app/cli/BrowserCommands.h"
#include "app/cli/ChangesReportCommand.h"
#include "app/cli/ClassificationCommands.h"
#include "app/cli/CliSession.h"
#include "app/cli/DisposalCommands.h"
#include "app/cli/DocumentReportCommand.h"
#include "app/cli/EventCommands.h"
#include "app/cli/EventDeleteCommands.h"
#include "app/cli/InventoryReportCommand.h"
#include "app/cli/JpkCommands.h"
#include "app/cli/KpirReportCommand.h"
#include "app/cli/MonthCommands.h"
#include "app/cli/OperationCommands.h"
#include "app/cli/OrderCommands.h"
#include "app/cli/PeriodReportCommand.h"
#include "app/cli/PlaceChangeCommands.h"
#include "app/cli/PlanCommands.h"
#include "app/cli/PlanComputeCommand.h"
#include "app/cli/PlanGlobalCommand.h"
#include "app/cli/PostingCommands.h"
#include "app/cli/RegisterReportCommand.h"
#include "app/cli/ReportCommands.h"
#include "app/cli/RevaluationCommands.h"
#include "app/cli/RevaluationTableCommands.h"
#include "app/cli/TreeCommands.h"
#include "app/cli/ValueChangeCommands.h"
#include "app/cli/WriteDownCommands.h"
#include "app/cli/WriteOffCommands.h"
#include "app/cli/YearCommands.h"
#include "app/cmdline/Passwords.h"

namespace vorn::cli {

QList<cmdline::Option> CliOptions()
{
    // When --root is given, CliSession describes that installation in memory and does not read
    // --registry.
    return {
        {QStringLiteral("root"), QStringLiteral("KATALOG"),
         QStringLiteral("instalacja założona przez vornst-admin init")},
        {QStringLiteral("registry"), QStringLiteral("KATALOG"),
         QStringLiteral("katalog z wpisami rejestru (bez --root)")},
        {QStringLiteral("user"), QStringLiteral("IDENTYFIKATOR"), QStringLiteral("użytkownik")},
        cmdline::PasswordOption(kUserPassword, QStringLiteral("hasło użytkownika")),
        cmdline::PasswordSwitch(kUserPassword, QStringLiteral("hasło użytkownika")),
        {QStringLiteral("firm"), QStringLiteral("NUMER"), QStringLiteral("numer firmy")},
        {QStringLiteral("year"), QStringLiteral("ROK"), QStringLiteral("rok obrachunkowy")},
        {QStringLiteral("json"), {}, QStringLiteral("wynik w postaci JSON")},
        {QStringLiteral("yes"), {}, QStringLiteral("odpowiedź Tak na pytania programu")},
    };
}

cmdline::Program CliProgram()
{
    // Every added group shares this one global option list.
    cmdline::Program program(QStringLiteral("vornst-cli"), CliOptions());
    program.add(YearCommands());
    program.add(PlanCommands());
    program.add(AnnualPlanCommands());
    program.add(GlobalPlanCommands());
    program.add(NumberingCommands());
    program.add(SchemeCommands());
    program.add(AssetCommands());
    program.add(BrowserCommands());
    program.add(AcceptanceCommands());
    program.add(ValueChangeCommands());
    program.add(DisposalCommands());
    program.add(PlaceChangeCommands());
    program.add(WriteDownCommands());
    program.add(RevaluationCommands());
    program.add(EventCommands());
    program.add(EventDeleteCommands());
    program.add(OrderCommands());
    program.add(ReportCommands());
    program.add(JpkCommands());
    program.add(RegisterReportCommands());
    program.add(AnnualPlanReportCommands());
    program.add(KpirReportCommands());
    program.add(AssetListsReportCommands());
    program.add(ChangesReportCommand());
    program.add(DocumentReportCommands());
    program.add(PeriodReportCommands());
    program.add(InventoryReportCommands());
    program.add(TreeCommands());
    program.add(ClassificationCommands());
    program.add(RevaluationTableCommands());
    program.add(WriteOffCommands());
    program.add(MonthCommands());
    // Returned by value with all the groups added above.
    return program;
}

} // namespace vorn::cli
