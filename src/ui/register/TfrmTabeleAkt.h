#pragma once

#include "register/ClassificationVersions.h"
#include "register/RevaluationTables.h"
#include "store/BitSelect.h"
#include "ui/host/ChildWindows.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/register/RevaluationEditors.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;

namespace vorn {

class RowListModel;
class TDBGridSel;

// "TABELE AKTUALIZACJI": the revaluation index tables, the periods of the current table and
// the coefficients of the current period, side by side; each list has "Nowy", "Edycja" and
// "Usuń" (also Ins, F2 and Del in its grid). Periods and coefficients can be marked and
// deleted together. Every change goes through RevaluationTables.
class TfrmTabeleAkt : public QDialog, public RefreshableWindow
{
    Q_OBJECT
public:
    enum class List
    {
        Tables,
        Periods,
        Coefficients
    };

    TfrmTabeleAkt(RegisterWindowEnv env, ClassificationTable version, QWidget* parent = nullptr);

    // Shows an editor modally (tests answer it themselves).
    std::function<int(QDialog&)> runDialog = [](QDialog& d) { return d.exec(); };
    // The classification window "Wy&bierz" takes a coefficient's symbol from.
    TfrmEdWspAkt::SymbolChooser chooseSymbol;
    // The day a new period of an empty table ends on.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void reload();
    void refreshData() override { reload(); }
    std::optional<qint64> current(List list) const;
    void select(List list, qint64 id);

    void add(List list);
    void edit(List list);
    void remove(List list);

    TDBGridSel* grid(List list) const { return m_lists[int(list)].grid; }
    RowListModel* model(List list) const { return m_lists[int(list)].model; }
    QPushButton* addButton(List list) const { return m_lists[int(list)].add; }
    QPushButton* editButton(List list) const { return m_lists[int(list)].edit; }
    QPushButton* deleteButton(List list) const { return m_lists[int(list)].del; }

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ListView
    {
        RowListModel* model = nullptr;
        TDBGridSel* grid = nullptr;
        TBitSelect* marks = nullptr;
        QPushButton* add = nullptr;
        QPushButton* edit = nullptr;
        QPushButton* del = nullptr;
    };

    QWidget* buildList(List list, const QString& caption, const QString& what);
    void fill(List list, const QList<Row>& rows, std::optional<qint64> keep);
    void reloadFrom(List list, std::optional<qint64> keep = std::nullopt);
    void updateButtons();
    QList<qint64> chosen(List list) const;
    bool runEditor(RevaluationEditor& editor, List list);
    std::optional<QString> symbolFromClassification(const QString& current);

    RegisterWindowEnv m_env;
    ClassificationTable m_version;
    RevaluationTables m_tables;
    TBitSelect m_markedPeriods;
    TBitSelect m_markedCoefficients;
    ListView m_lists[3];
    QPushButton* btnZamknij;
};

} // namespace vorn
