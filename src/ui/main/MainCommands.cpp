/*
 * Binds the main window's own commands to its dispatcher by id and, when a session exists, builds
 * the feature command objects that bind theirs. The constructor runs the bind steps in turn; steps
 * that need the session, the launcher, the year chooser or the report viewer return early without
 * it, so a window built without services still gets its window, help and tool commands. Several
 * features share one AssetDocumentCommands object through lambdas holding its pointer, and the
 * register's window environment is read through m_register each time a command runs. Firm and user
 * changes are refused while any child window is open; firm and year changes end the program
 * through endIfTerminating afterwards, and the user change sets terminateRequested itself when the
 * new session cannot be opened.
 */
#include "ui/main/MainCommands.h"

#include "common/Messages.h"
#include "shell/AdministratorLauncher.h"
#include "shell/Login.h"
#include "shell/Modules.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/KeyCheck.h"
#include "store/RepairChecks.h"
#include "ui/closing/MonthClosingCommand.h"
#include "ui/grid/ProgressBox.h"
#include "ui/host/CommandBinder.h"
#include "ui/host/DesktopTools.h"
#include "ui/host/HelpWindow.h"
#include "ui/host/InfoBands.h"
#include "ui/host/MainWindow.h"
#include "ui/main/SmallDialogs.h"
#include "ui/operations/AcceptanceCommand.h"
#include "ui/operations/DisposalCommand.h"
#include "ui/operations/EventDeletionCommand.h"
#include "ui/operations/EventsBrowserCommand.h"
#include "ui/operations/PlaceChangeCommand.h"
#include "ui/operations/RevaluationCommand.h"
#include "ui/plans/PlanCommands.h"
#include "ui/postings/PostingCommands.h"
#include "ui/register/RegisterCommands.h"
#include "ui/reports/AssetDocumentCommands.h"
#include "ui/reports/ChangeStatementCommands.h"
#include "ui/reports/JpkStKrCommand.h"
#include "ui/reports/PeriodInventoryCommands.h"
#include "ui/reports/ReportCommands.h"
#include "ui/writeoff/WriteOffCommand.h"

#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vorn {

MainCommands::MainCommands(TfrmMainST& window, Services services)
    : QObject(&window), m_window(window), m_services(std::move(services))
{
    // The plain window, help and tool commands are bound first; the rest depend on the services
    // and bind nothing without them.
    bindWindows();
    bindHelp();
    bindUserTools();
    bindSessionChanges();
    bindAdministrator();
    bindChecks();
    // RegisterCommands must exist before the classification-table command is bound. The lambda
    // holds the pointer itself rather than reading m_register later.
    if (m_services.session) {
        m_register = new RegisterCommands(m_window, *m_services.session);
        RegisterCommands* chooser = m_register;
        setClassificationTableDialog([chooser] { chooser->chooseClassificationTable(); });
    }
    // Posting commands are built here, after the register, and m_postings is used again by the
    // firm and user changes.
    bindPostings();
    if (m_services.session) {
        Session* session = m_services.session;
        // The firm database is asked for each time a document is printed, not when this object is
        // built, so the printouts follow a firm change. The lambdas below all hold this one
        // pointer, so acceptance, liquidation, hand-over and events printouts share it.
        auto* documents =
            new AssetDocumentCommands(m_window, [session] { return session->firmDb(); });
        // After an acceptance, the acceptance document is printed for the accepted asset; the hook
        // receives that asset's id.
        BindOperationCommands(m_window, *session, [documents](Workplace&, qint64 asset) {
            documents->printForAsset(AssetDocument::Acceptance, asset);
        });
        BindRevaluationCommand(m_window, *m_services.session);
        BindDisposalCommands(m_window, *session, [documents](Workplace&, qint64 document) {
            documents->printLiquidationDocument(document);
        });
        // The window environment is read through m_register when the command runs; m_register was
        // set above in the same session branch, so it is not null here.
        BindPlaceChangeCommand(
            m_window, *session, [this] { return m_register->windowEnv(); },
            [documents](Workplace&, const QList<qint64>& events) {
                documents->printForEvents(AssetDocument::HandOver, events);
            });
        new ChangeStatementCommands(m_window, [this] { return m_register->windowEnv(); });
        BindPlanCommands(m_window, *m_services.session);
        BindWriteOffCommand(m_window, *m_services.session);
        BindMonthClosingCommand(m_window, *m_services.session);
        // The events browser's print hooks are set right after it is built, each printing the one
        // event it is given as a single-item list.
        m_events = new EventsBrowserCommand(m_window, *m_services.session);
        m_events->printAcceptanceDocument = [documents](qint64 event) {
            documents->printForEvents(AssetDocument::Acceptance, {event});
        };
        m_events->printLiquidationDocument = [documents](qint64 event) {
            documents->printForEvents(AssetDocument::Liquidation, {event});
        };
        BindEventDeletion(*m_events, m_window, *m_services.session);
        new PeriodInventoryCommands(m_window, [this] { return m_register->windowEnv(); });
        BindJpkStKrCommand(m_window, *session);
        // Reports get a workplace only while a firm database is open; with none the lambda answers
        // nullopt.
        new ReportCommands(m_window, [session, this]() -> std::optional<Workplace> {
            if (!session->firmDb())
                return std::nullopt;
            return session->workplace(m_window.messages());
        });
    }
}

// Without a session there is no PostingCommands; otherwise it reads the order offer once at start,
// and changeFirm and changeUser read it again after a change.
void MainCommands::bindPostings()
{
    if (!m_services.session)
        return;
    m_postings = new PostingCommands(m_window, *m_services.session);
    m_postings->readOrderOffer();
}

void MainCommands::bindWindows()
{
    CommandDispatcher& d = m_window.dispatcher();
    QMdiArea& area = m_window.area();
    // The MDI area belongs to the window, so capturing it by reference keeps it valid for as long
    // as the bound commands.
    d.bind(QStringLiteral("kaskada"), [&area] { area.cascadeSubWindows(); });
    d.bind(QStringLiteral("sasiadujaco"), [&area] { area.tileSubWindows(); });
    d.bind(QStringLiteral("zamknijOkna"), [this] { m_window.closeAllChildren(); });
    d.bind(QStringLiteral("koniec"), [this] { m_window.close(); });
}

void MainCommands::bindHelp()
{
    CommandDispatcher& d = m_window.dispatcher();
    d.bind(QStringLiteral("pomocZawartosc"), [this] {
        // Each help or about dialog is built on the stack, run modally and destroyed when the
        // lambda returns. The search variant focuses the search field before exec.
        TfrmPomoc help(&m_window);
        help.exec();
    });
    d.bind(QStringLiteral("pomocSzukaj"), [this] {
        TfrmPomoc help(&m_window);
        help.focusSearch();
        help.exec();
    });
    d.bind(QStringLiteral("oProgramie"), [this] {
        TfrmOProgramie about(m_services.fullVersion, &m_window);
        about.exec();
    });
}

void MainCommands::bindUserTools()
{
    CommandDispatcher& d = m_window.dispatcher();
    UserMessages& messages = m_window.messages();
    d.bind(QStringLiteral("kalkulator"),
           [&messages] { StartDesktopProgram(CalculatorProgram(), messages); });
    d.bind(QStringLiteral("notes"),
           [&messages] { StartDesktopProgram(EditorProgram(), messages); });
    d.bind(QStringLiteral("drukarka"), [this, &messages] { PrinterSetup(&m_window, messages); });
    d.bind(QStringLiteral("kalendarz"), [this] {
        TfrmKalendarz calendar(&m_window);
        calendar.exec();
    });
    d.bind(QStringLiteral("opcje"), [this] {
        // The options dialog is seeded with the current setting. Only an accepted dialog updates
        // m_colourMarks and calls onColourMarksChanged; for example, unchecking the box and
        // confirming passes false, while cancelling leaves the old value and calls nothing.
        TfrmOpcje options(m_colourMarks, &m_window);
        if (options.exec() != QDialog::Accepted)
            return;
        m_colourMarks = options.colourMarks();
        if (onColourMarksChanged)
            onColourMarksChanged(m_colourMarks);
    });
}

void MainCommands::bindSessionChanges()
{
    CommandDispatcher& d = m_window.dispatcher();
    d.bind(QStringLiteral("zmianaFirmy"), [this] { changeFirm(); });
    // The year change is bound only with a YearChooser, because changeYear dereferences
    // m_services.years.
    if (m_services.years)
        d.bind(QStringLiteral("zmianaRoku"), [this] { changeYear(); });
    d.bind(QStringLiteral("wejdzJako"), [this] { changeUser(); });
    // A double-click on the firm or year band runs the same command ids through runFromBand
    // instead of calling changeFirm or changeYear directly.
    m_window.bands().onFirmDoubleClick = [this] { runFromBand(QStringLiteral("zmianaFirmy")); };
    m_window.bands().onYearDoubleClick = [this] { runFromBand(QStringLiteral("zmianaRoku")); };
}

void MainCommands::runFromBand(const QString& id)
{
    // Command states are refreshed both before and after the run, because the command can change
    // the firm, year or user the states depend on.
    m_window.commands().updateStates();
    m_window.dispatcher().run(id, m_window.commandContext(), m_window.state().user,
                              m_window.messages());
    m_window.commands().updateStates();
}

void MainCommands::changeFirm()
{
    // A firm change is refused while any child window is open.
    if (m_window.commandContext().anyChildOpen) {
        m_window.messages().information(
            QStringLiteral("Przed zmianą firmy należy zamknąć wszystkie aktywne okna programu."));
        return;
    }
    Session& session = *m_services.session;
    SessionState& state = session.state();
    // The previous firm id is kept so that the firm is reopened and a year chosen only when a
    // different firm was picked. Picking firm 5 when 5 was open still notifies the register,
    // rereads the order offer and redraws the session. A false answer from ChangeFirm stops here
    // with nothing changed.
    const qint64 previous = state.firm.ID;
    if (!session.login()->ChangeFirm(ModuleST, state.user, true, true, state.firm))
        return;
    if (m_register)
        m_register->firmChosen();
    if (state.firm.ID != previous)
        session.OpenFirmAndChooseYear(true, false);
    m_postings->readOrderOffer();
    m_window.showSession();
    endIfTerminating();
}

void MainCommands::changeYear()
{
    // With no fiscal year service, no year is chosen, but the session bands are still redrawn.
    if (FiscalYearService* years = m_services.session->fiscalYears())
        years->ChooseYear(false, true, *m_services.years);
    m_window.showSession();
    endIfTerminating();
}

void MainCommands::endIfTerminating()
{
    if (!m_window.state().terminateRequested)
        return;
    // Child windows are closed before the main window.
    m_window.closeAllChildren();
    m_window.setTag(1); // the user has been told; no closing question
    m_window.close();
}

void MainCommands::changeUser()
{
    if (m_window.commandContext().anyChildOpen) {
        m_window.messages().information(
            QStringLiteral("Proszę zamknąć wszystkie aktywne okna i ponowić próbę."));
        return;
    }
    if (!m_services.session)
        return;
    Session& session = *m_services.session;
    SessionState& state = session.state();
    // The call returns when the change is cancelled or the same user logs in again, so nothing is
    // reloaded for an unchanged user.
    const qint64 previous = state.user.ID;
    if (!session.login()->ChangeUser(ModuleST, state.user, state.firm) || state.user.ID == previous)
        return;
    // The firm and year labels are cleared and shown before OpenSession, so the bands do not show
    // the previous user's firm and year while the new session opens.
    state.firmLabel = kNoneLabel;
    state.yearLabel = kNoneLabel;
    m_window.showSession();
    // If the new user's session cannot be opened, the user is told and the program ends through
    // endIfTerminating, without a closing question.
    if (!session.OpenSession()) {
        m_window.messages().information(QStringLiteral("Koniec pracy w programie."));
        state.terminateRequested = true;
        endIfTerminating();
        return;
    }
    // On success, the window layout, the order offer and the bands are reloaded for the new user.
    m_window.loadLayout();
    m_postings->readOrderOffer();
    m_window.showSession();
}

void MainCommands::bindAdministrator()
{
    if (!m_services.launcher)
        return;
    // Each administrator command id is paired with the switches handed to the administrator tool.
    // The callback given to the launcher sets tag 1 and closes the main window without the closing
    // question.
    const QList<QPair<QString, QString>> handOvers{
        {QStringLiteral("admFirmy"), QStringLiteral("/F /ST")},
        {QStringLiteral("admUzytkownicy"), QStringLiteral("/U /ST")},
        {QStringLiteral("admArchiwizacja"), QStringLiteral("/A /ST")},
        {QStringLiteral("admEksport"), QStringLiteral("/EST /ST")},
        {QStringLiteral("admNaprawa"), QStringLiteral("/R /ST")}};
    for (const auto& [id, switches] : handOvers) {
        // The switches are copied into a named local because the pairs list is local to this
        // method, and a structured binding cannot be captured by a lambda before C++20.
        const QString sw = switches;
        m_window.dispatcher().bind(id, [this, sw] {
            m_services.launcher->StartAdministrator(
                sw,
                [this] {
                    m_window.setTag(1);
                    m_window.close();
                },
                true);
        });
    }
}

void MainCommands::setClassificationTableDialog(std::function<void()> dialog)
{
    // The question is asked before the open-window check, so the user answers it even when open
    // windows then stop the command.
    m_window.dispatcher().bind(QStringLiteral("wyborKst"), [this, dialog] {
        if (!m_window.messages().question(kClassificationChoiceQuestion))
            return;
        if (m_window.commandContext().anyChildOpen) {
            m_window.messages().information(QStringLiteral(
                "Przed wyborem tabeli KŚT należy zamknąć wszystkie aktywne okna programu."));
            return;
        }
        dialog();
    });
}

void MainCommands::bindChecks()
{
    Session* session = m_services.session;
    ReportViewer* viewer = m_services.reports;
    if (!session || !viewer)
        return;
    CommandDispatcher& d = m_window.dispatcher();
    // The report header is built each time a check runs, so it carries the current firm, user and
    // time, not those at bind time.
    const auto header = [this, session] {
        return ReportHeader{m_window.windowTitle(), session->state().firm.Numer,
                            QDateTime::currentDateTime(), session->state().user.Identyfikator};
    };
    d.bind(QStringLiteral("kontrolaKluczy"), [this, session, viewer, header] {
        // Only the key check asks for confirmation first; the other checks run as soon as a firm
        // database is open.
        if (!session->firmDb() || !m_window.messages().question(kPlansCheckQuestion))
            return;
        ProgressBox progress(&m_window);
        const CheckReport report = CheckPrimaryKeys(*session->firmDb(), header(), &progress);
        progress.finish();
        viewer->show(report);
    });
    // The checks of all assets; those of the marked assets come with the asset browser,
    // which owns the marks.
    d.bind(QStringLiteral("kontrolaPlanowWsz"), [this, session, viewer, header] {
        if (!session->firmDb())
            return;
        ProgressBox progress(&m_window);
        FirmFiscalYears years(*session->firmDb());
        // AssetScope{} covers all assets. CheckPlans can return no report, and then the viewer is
        // not shown.
        const std::optional<CheckReport> report =
            CheckPlans(*session->firmDb(), m_window.messages(), years, session->state().year.Year,
                       AssetScope{}, header(), &progress);
        progress.finish();
        if (report)
            viewer->show(*report);
    });
    d.bind(QStringLiteral("kontrolaKwotWsz"), [this, session] {
        if (!session->firmDb())
            return;
        ProgressBox progress(&m_window);
        // The write-off amount and depreciation checks get no report viewer; they are given the
        // window's messages, and the progress box closes when the lambda returns.
        CheckWriteOffAmounts(*session->firmDb(), m_window.messages(), AssetScope{}, &progress);
    });
    d.bind(QStringLiteral("kontrolaUmorzWsz"), [this, session] {
        if (!session->firmDb())
            return;
        ProgressBox progress(&m_window);
        CheckAccumulatedDepreciation(*session->firmDb(), m_window.messages(), AssetScope{},
                                     &progress);
    });
}

} // namespace vorn
