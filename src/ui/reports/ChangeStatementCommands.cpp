/*
 * Binds the four change-statement commands of the main window to one print path. The commands
 * differ only in Book or Tax kind and in value or depreciation statement. print asks for a group
 * or kind through the replaceable chooseNode, builds the statement under a progress display, and
 * opens it in the preview.
 */
#include "ui/reports/ChangeStatementCommands.h"

#include "common/Messages.h"
#include "reports/ChangeStatementsReport.h"
#include "shell/SessionReportFrame.h"
#include "shell/SessionState.h"
#include "store/Workplace.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/MainWindow.h"
#include "ui/reports/ReportPreview.h"

namespace vorn {

// chooseNode starts as ChooseGroupOrKind and is public, so another chooser can be put in its
// place.
ChangeStatementCommands::ChangeStatementCommands(TfrmMainST& window,
                                                 std::function<RegisterWindowEnv()> env)
    : QObject(&window), chooseNode(&ChooseGroupOrKind), m_window(window), m_env(std::move(env))
{
    setObjectName(QStringLiteral("ChangeStatementCommands"));
    CommandDispatcher& d = window.dispatcher();
    d.bind(QStringLiteral("zmianyWartosciB"), [this] { printValueChanges(Kind::Book); });
    d.bind(QStringLiteral("zmianyWartosciP"), [this] { printValueChanges(Kind::Tax); });
    d.bind(QStringLiteral("zmianyUmorzeniaB"), [this] { printDepreciationChanges(Kind::Book); });
    d.bind(QStringLiteral("zmianyUmorzeniaP"), [this] { printDepreciationChanges(Kind::Tax); });
}

TV2Preview1* ChangeStatementCommands::printValueChanges(Kind kind)
{
    return print(kind, true);
}

TV2Preview1* ChangeStatementCommands::printDepreciationChanges(Kind kind)
{
    return print(kind, false);
}

TV2Preview1* ChangeStatementCommands::print(Kind kind, bool value)
{
    // The environment is fetched again for each command, so the firm in use at that moment is the
    // one printed. Without a firm nothing happens.
    const RegisterWindowEnv env = m_env();
    if (!env.firm)
        return nullptr;
    const std::optional<GroupOrKindChoice> choice = chooseNode(env, &m_window);
    if (!choice)
        return nullptr;
    SessionState& state = m_window.state();
    UserMessages& messages = m_window.messages();
    Workplace workplace{
        *env.firm, nullptr, state.year, env.user, state.user, messages, &state.lastOperationDate};
    // The statement node carries whether the choice is from the groups tree, with the chosen
    // node's id and name.
    const ChangeStatementNode node{choice->groups, choice->id, choice->name};
    const ReportFrame frame = ReportFrameOf(state);
    // BuildReport runs the chosen builder with a progress sink shown over the main window. An
    // empty result ends the command without a preview.
    const std::optional<Report> report = BuildReport(
        workplace,
        [&](ProgressSink* progress) {
            return value ? ValueChangesReport(BuildValueStatement(workplace, node, kind, progress),
                                              frame)
                         : DepreciationChangesReport(
                               BuildDepreciationStatement(workplace, node, kind, progress), frame);
        },
        ReportProgressOver(&m_window));
    if (!report)
        return nullptr;
    // A statement with no rows is not previewed; the user is told the chosen groups hold no
    // assets.
    if (report->table.rowCount() == 0) {
        messages.information(kNoAssetsInGroupsText);
        return nullptr;
    }
    return ShowReportPreview(m_window, std::move(*report));
}

} // namespace vorn
