#pragma once

#include "operations/EventList.h"
#include "store/BitSelect.h"
#include "store/Workplace.h"
#include "ui/grid/ExportGridToText.h"
#include "ui/host/ChildWindows.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace vorn {

class RowListModel;
class TAutoPropertiesStore;
class TDBGridSel;
class TGridColumns;
class TfrmFiltryWydarzen;
struct ChosenAsset;
struct IssuedOrder;

// "WYDARZENIA": the firm's events, one row each, with the panel of the current one; the
// marks, the accounting order of the marked or current events, the documents, the text
// export and the filter. The list is read again whenever the window is activated; the marks
// are cleared when it is shown and when a filter is applied. What the commands may do comes
// from EventCommandsEnabled.
class TfrmWydarzenia : public QWidget, public EventListWindow, public RefreshableWindow
{
    Q_OBJECT
public:
    static inline const QString kExportFile = QStringLiteral("Wydarzenia.txt");

    explicit TfrmWydarzenia(const Workplace& workplace, QWidget* parent = nullptr);

    // "Usuń": the deletion of the marked events, or of the current one without marks; the
    // list is read again afterwards. Without it the command stays disabled.
    std::function<void(const QList<qint64>& marked, std::optional<qint64> current)> deleteEvents;
    // "Dowód przyjęcia" and "Dowód likwidacji" of the current event; disabled without them.
    std::function<void(qint64 event)> printAcceptanceDocument;
    std::function<void(qint64 event)> printLiquidationDocument;
    // "&PK": makes the order (tests answer it); the default runs "POLECENIE KSIĘGOWANIA".
    std::function<std::optional<IssuedOrder>(const QList<qint64>& marked,
                                             std::optional<qint64> current)>
        makeOrder;
    // An order was saved: the caller prints it when asked and refreshes the orders browser.
    std::function<void(const IssuedOrder& order)> orderIssued;
    // Shows the filter dialog modally (tests answer it), and the asset chooser inside it.
    std::function<int(TfrmFiltryWydarzen&)> runFilterDialog;
    std::function<std::optional<ChosenAsset>()> chooseAsset;
    std::function<void()> showHelp;
    // Where Ctrl+E writes the list; the default asks with the save dialog.
    ExportFileChooser chooseExportFile;
    // The current event, the list or the marks changed: the main window's commands follow.
    std::function<void()> statesChanged;

    // The grid layout ("WYDARZENIA" of the browsers' file) and the filter ("FILTRWYDARZEN" of
    // the filters' file of the firm, applied at once).
    void keepLayoutIn(const QString& browsersFile);
    void keepFilterIn(const QString& filtersFile);

    void reload();
    void refreshData() override { reload(); }
    const EventListFilter& filter() const { return m_filter; }
    void setFilter(const EventListFilter& filter);

    int eventCount() const override;
    int currentEventType() const override;
    qint64 currentEventLong4() const override;
    std::optional<qint64> currentEvent() const override;
    void selectEvent(qint64 id);
    QList<qint64> markedEvents() const override;
    void clearMarks();
    // The events gone from the list lose their marks.
    void unmarkEvents(const QList<qint64>& ids);

    // The enabled states of the commands, again (the hooks were bound).
    void updateStates();
    void removeEvents();
    void issueOrder();
    void openFilter();
    void exportList();
    void closeWindow();

    TDBGridSel* grid() const { return grdWydarzenia; }
    QLabel* dateLabel() const { return lblData; }
    QLabel* detailPanel() const { return lblSzczegoly; }
    QPushButton* deleteButton() const { return btnUsun; }
    QPushButton* orderButton() const { return btnPK; }
    QToolButton* filterButton() const { return btnFiltr; }
    QAction* acceptanceDocumentItem() const { return acnDowodPrzyjecia; }
    QAction* liquidationDocumentItem() const { return acnDowodLikwidacji; }
    QMenu* popupMenu() const { return m_popup; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* popupItem(const QString& text, const QString& hint, const QKeySequence& key,
                       const std::function<void()>& run);
    void buildPopup();
    void currentChanged();
    void showDetails();
    const EventListEntry* currentEntry() const;

    Workplace m_workplace;
    bool m_shown = false;
    EventListFilter m_filter;
    QString m_filterFile;
    QList<EventListEntry> m_entries;
    TBitSelect m_marks;
    RowListModel* m_model;
    TDBGridSel* grdWydarzenia;
    TGridColumns* m_columns;
    TAutoPropertiesStore* m_layout;
    QSplitter* m_splitter;
    QLabel* lblData;
    QLabel* lblSzczegoly;
    QToolButton* btnFiltr;
    QPushButton* btnUsun;
    QPushButton* btnPK;
    QPushButton* btnZamknij;
    QMenu* m_popup;
    QAction* acnUsun;
    QAction* acnPK;
    QAction* acnDowodPrzyjecia;
    QAction* acnDowodLikwidacji;
};

} // namespace vorn
