#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace vorn {

class Session;
class TfrmMainST;
class TfrmWydarzenia;

// The main window's command "Wydarzenia": the events browser as a child window, once, with
// its layout and filter kept in the user's profile files. The window is the events context of
// the main window's commands.
class EventsBrowserCommand : public QObject
{
    Q_OBJECT
public:
    EventsBrowserCommand(TfrmMainST& window, Session& session);

    // The deletion of events, given to every window opened afterwards (its "Usuń" stays
    // disabled without it): the marked events, or the current one without marks.
    std::function<void(TfrmWydarzenia& window, const QList<qint64>& marked,
                       std::optional<qint64> current)>
        deleteEvents;
    // "Dowód przyjęcia" and "Dowód likwidacji" of the current event, given likewise.
    std::function<void(qint64 event)> printAcceptanceDocument;
    std::function<void(qint64 event)> printLiquidationDocument;

    void open();
    TfrmWydarzenia* window() const;

private:
    QString profileFile(const QString& name, int firm = -1) const;
    void bindHooks(TfrmWydarzenia& window);

    TfrmMainST& m_window;
    Session& m_session;
    QPointer<QWidget> frmWydarzenia;
};

} // namespace vorn
