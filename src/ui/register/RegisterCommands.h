#pragma once

#include "ui/register/RegisterWindowEnv.h"

#include <QObject>
#include <QPointer>

namespace vorn {

class Session;
class TfrmMainST;

// The main window's register commands: "Środki trwałe" opens the asset browser; "KŚT" the
// classification window, "Tabele aktualizacji" the revaluation index tables,
// "Wybór tabeli KŚT" the version dialog; and the notice about the classification versions in
// the window's check-message box, once the window is up and after every change of firm.
class RegisterCommands : public QObject
{
    Q_OBJECT
public:
    RegisterCommands(TfrmMainST& window, Session& session);
    ~RegisterCommands() override;

    // After a firm was chosen: the notice, then the firm's version in force.
    void firmChosen();
    void classificationNotice();
    RegisterWindowEnv windowEnv() const;
    QWidget* classificationWindow() const { return m_classification; }
    QWidget* revaluationTablesWindow() const { return m_revaluation; }
    // "Środki trwałe": the asset browser, one at most.
    void openAssetBrowser();
    QWidget* assetBrowser() const { return m_browser; }
    // "Wybór tabeli KŚT": the version dialog, bound by the main window's own commands.
    void chooseClassificationTable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openClassification();
    void openRevaluationTables();

    TfrmMainST& m_window;
    Session& m_session;
    QPointer<QWidget> m_classification;
    QPointer<QWidget> m_revaluation;
    QPointer<QWidget> m_browser;
    bool m_shown = false;
};

} // namespace vorn
