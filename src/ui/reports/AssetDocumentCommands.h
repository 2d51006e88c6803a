#pragma once

#include "reports/AssetDocuments.h"

#include <QObject>

class QWidget;
#include <functional>
#include <optional>

namespace vorn {

class Database;
class TfrmMainST;
class TV2Preview1;
class UserMessages;

// "Dowód przy&jęcia", "Dowód lik&widacji środka trwałego" and "Protokół &zdawczo-odbiorczy" of
// the main window, and the same documents printed by the acceptance, the liquidation, the
// change of place and the events browser. Each document's details are asked for in its dialog
// ("DOWÓD PRZYJĘCIA", "DOWÓD LIKWIDACJI", "PROTOKÓŁ ZDAWCZO-ODBIORCZY") and stored for its event;
// the documents confirmed are shown in the preview, whose closing gives up every lock of the
// user. A refusal is told; any other failure is "Błąd podczas tworzenia zestawienia.".
class AssetDocumentCommands : public QObject
{
    Q_OBJECT
public:
    AssetDocumentCommands(TfrmMainST& window, std::function<Database*()> firm);

    // The document of the asset browser's current asset, after the report check.
    TV2Preview1* printForAsset(AssetDocument document, qint64 asset);
    // The acceptance or liquidation document of an event, or the hand-over protocol of events
    // (a change of place each).
    TV2Preview1* printForEvents(AssetDocument document, const QList<qint64>& events);
    // The hand-over protocol of the events browser: its marked events, or its current one.
    TV2Preview1* printHandOver(const QList<qint64>& marked, std::optional<qint64> current);
    // The liquidation document by its number's row (F00011ST.ID).
    TV2Preview1* printLiquidationDocument(qint64 document);

    // The document's dialog on the row's details; true when confirmed. By default the dialogs.
    std::function<bool(AssetDocument, const AssetDocumentRow&, Row& details)> editDetails;

private:
    // The command of the main window, for whichever browser is the active child window.
    void printFromMainWindow(AssetDocument document);
    TV2Preview1* run(const std::function<QList<qint64>(Workplace&)>& events,
                     AssetDocument document);

    TfrmMainST& m_window;
    std::function<Database*()> m_firm;
};

// The dialog of the document on the details; true when confirmed.
bool EditDocumentDetailsInDialog(AssetDocument document, const AssetDocumentRow& row, Row& details,
                                 UserMessages& messages, QWidget* parent);

} // namespace vorn
