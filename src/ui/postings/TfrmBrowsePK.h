#pragma once

#include "postings/OrderRegister.h"
#include "store/Workplace.h"
#include "ui/host/ChildWindows.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;

namespace vorn {

class RowListModel;
class TAutoPropertiesStore;
class TDBGridSel;
class TGridColumns;
class TGridSearch;
class TfrmFiltryPK;

// "POLECENIA KSIĘGOWANIA - [PRZEGLĄD]": the accounting orders with the lines of the current
// one and their sum; approving, deleting and printing the current order, the filter by dates,
// the exports. Cancelling an approval is a hidden button that typing the sequence ZUBRAX4
// shows and hides. Every change goes through OrderActions; the lists are read again whenever
// the window is activated.
class TfrmBrowsePK : public QWidget, public RefreshableWindow
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("POLECENIA KSIĘGOWANIA - [PRZEGLĄD]");
    static inline const QString kSecretSequence = QStringLiteral("ZUBRAX4");

    explicit TfrmBrowsePK(const Workplace& workplace, QWidget* parent = nullptr);

    // Prints an order (the preview of the main window); without it nothing is printed.
    std::function<void(qint64 order)> printOrder;
    // Shows the filter dialog modally (tests answer it).
    std::function<int(TfrmFiltryPK&)> runFilterDialog;

    // The grid layouts, the splitter and the aggregation box ("POLECENIAKSIEGOWANIA" of the
    // user's "Br" file), the search settings (the user's "Dlg" file) and the filter ("FILTRPK"
    // of the user's "Flt" file of the firm, applied at once).
    void keepLayoutIn(const QString& browsersFile, const QString& dialogsFile);
    void keepFilterIn(const QString& filtersFile);

    void reload();
    void refreshData() override { reload(); }
    std::optional<qint64> currentOrder() const;
    void selectOrder(qint64 id);
    const OrderFilterInput& filter() const { return m_filter; }
    void setFilter(const OrderFilterInput& filter);

    void approve();
    void cancelApproval();
    void deleteOrder();
    void print();
    void openFilter();
    void closeWindow();

    TDBGridSel* headerGrid() const { return grdNaglowki; }
    TDBGridSel* lineGrid() const { return grdPozycje; }
    QLabel* sumLabel() const { return lblSuma; }
    QPushButton* approveButton() const { return btnZatwierdz; }
    QPushButton* deleteButton() const { return btnUsun; }
    QToolButton* cancelApprovalButton() const { return btnAnulujZatw; }
    QToolButton* filterButton() const { return btnFiltr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void reloadLines();
    void updateButtons();
    void typed(QKeyEvent* key);
    void exportGrid(TDBGridSel& grid, const QString& file);

    Workplace m_workplace;
    OrderFilterInput m_filter;
    QString m_filterFile;
    QString m_typed;
    RowListModel* m_headers;
    RowListModel* m_lines;
    TDBGridSel* grdNaglowki;
    TDBGridSel* grdPozycje;
    QSplitter* m_splitter;
    TGridSearch* m_search;
    TGridColumns* m_headerColumns;
    TGridColumns* m_lineColumns;
    TAutoPropertiesStore* m_layout;
    QToolButton* btnFiltr;
    QToolButton* btnAnulujZatw;
    QToolButton* btnDrukuj;
    QCheckBox* cbxAgreguj;
    QLabel* lblSumaTytul;
    QLabel* lblSuma;
    QLabel* lblPln;
    QPushButton* btnUsun;
    QPushButton* btnZatwierdz;
    QPushButton* btnZamknij;
};

} // namespace vorn
