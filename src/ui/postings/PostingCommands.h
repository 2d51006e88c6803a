#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorn {

class Session;
class TfrmMainST;

// The main window's commands of the postings: "Wzorce księgowań" (the schemes window as a
// child window) and "Parametry programu" (the numbering parameters, modally), and the order
// offer flags the session keeps.
class PostingCommands : public QObject
{
    Q_OBJECT
public:
    PostingCommands(TfrmMainST& window, Session& session);

    // Reads the "always" and "ask" flags of the firm's "PK" numbering into the session.
    void readOrderOffer();
    void openSchemes();
    void openNumberingParameters();
    // "Polecenia księgowania": the orders browser as a child window, once.
    void openOrders();

private:
    QString profileFile(const QString& name = {}, int firm = -1) const;

    TfrmMainST& m_window;
    Session& m_session;
    QPointer<QWidget> frmSchemat;
    QPointer<QWidget> frmEditSymbole;
    QPointer<QWidget> frmBrowsePK;
};

} // namespace vorn
