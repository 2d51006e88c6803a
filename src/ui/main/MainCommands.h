#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace vorn {

class AdministratorLauncher;
class EventsBrowserCommand;
class RegisterCommands;
class PostingCommands;
class ReportViewer;
class Session;
class TfrmMainST;
class YearChooser;

inline const QString kClassificationChoiceQuestion =
    QStringLiteral("Przed użyciem tej funkcji upewnij się,\r\nże jesteś jedynym użytkownikiem "
                   "programu.\r\nCzy chcesz kontynuować ?");

// The commands the main window carries out itself: windows, help, end of program, the
// user's tools, firm/year/user changes, the hand-over to the administrator tool and the
// repair checks. Everything else is bound by the feature that builds it.
class MainCommands : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        Session* session = nullptr; // firm, year and user changes; the repair checks
        // (only tests leave it out)
        AdministratorLauncher* launcher = nullptr;
        YearChooser* years = nullptr;
        ReportViewer* reports = nullptr;
        QString fullVersion;
    };

    MainCommands(TfrmMainST& window, Services services);

    bool colourMarks() const { return m_colourMarks; }
    // The asset browser follows the option; it sets this when it is built.
    std::function<void(bool)> onColourMarksChanged;

    // "Wybór tabeli KŚT": the dialog of the classification tables, once it exists.
    void setClassificationTableDialog(std::function<void()> dialog);
    // The classification's commands and notice; none without a session.
    RegisterCommands* registerCommands() const { return m_register; }
    // "Wydarzenia": the events browser; its deletion is bound here. None without a session.
    EventsBrowserCommand* eventsBrowser() const { return m_events; }

private:
    TfrmMainST& m_window;
    Services m_services;
    RegisterCommands* m_register = nullptr;
    PostingCommands* m_postings = nullptr;
    EventsBrowserCommand* m_events = nullptr;
    bool m_colourMarks = true;

    void bindWindows();
    void bindHelp();
    void bindUserTools();
    void bindSessionChanges();
    void bindAdministrator();
    void bindChecks();
    void bindPostings();
    void runFromBand(const QString& id);
    void changeFirm();
    void changeYear();
    void changeUser();
    // A choice that left no year open ends the program, as the user has just been told.
    void endIfTerminating();
};

} // namespace vorn
