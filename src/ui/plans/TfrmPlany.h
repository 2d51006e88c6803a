#pragma once

#include "depreciation/KindParameters.h"
#include "ui/grid/ExportGridToText.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace vorn {

class AnnualPlans;
class PlanSheetModel;
class TDBGridSel;
class TGridSearch;
class UserMessages;

// "PLANY ROCZNE": the book and the tax plans of the assets, one page each, in determination
// ("[WYZNACZANIE]") or correction ("[KOREKTA]") mode. The two grids move together from
// asset to asset; the labels show the current asset's method, coefficient, rate and
// frequency on the active page. "Zapisz" stores the marked plans (or the current one),
// "&Edycja", Enter or a double click change a period's amount (correction only).
class TfrmPlany : public QDialog
{
    Q_OBJECT
public:
    TfrmPlany(AnnualPlans& plans, UserMessages& messages, QWidget* parent = nullptr);

    // True once a save stored at least one plan.
    bool saved() const { return m_saved; }

    // Where the export asks for its file (the save dialog unless replaced).
    void setExportChooser(ExportFileChooser chooser) { m_chooser = std::move(chooser); }

    void save();
    void edit();
    void exportPage();
    void reject() override;

    Kind activeKind() const;
    TDBGridSel* grid(Kind kind) const;
    PlanSheetModel* model(Kind kind) const;
    QTabWidget* pages() const { return pglPlany; }
    QLabel* methodLabel() const { return lblMetoda; }
    QLabel* coefficientLabel() const { return lblWspolczynnik; }
    QLabel* rateLabel() const { return lblStawka; }
    QLabel* frequencyLabel() const { return lblCzestotliwosc; }
    QPushButton* editButton() const { return btnEdycja; }

private:
    TDBGridSel* makeGrid(Kind kind, PlanSheetModel* model);
    QToolButton* tool(const QString& text, const QString& hint);
    void follow(Kind from);
    void showLabels();
    void showPages();
    void pageChanged();

    AnnualPlans& m_plans;
    UserMessages& m_messages;
    bool m_saved = false;
    bool m_following = false;
    ExportFileChooser m_chooser;
    QTabWidget* pglPlany;
    QWidget* tbsPlanBilansowy;
    QWidget* tbsPlanPodatkowy;
    PlanSheetModel* m_bookModel;
    PlanSheetModel* m_taxModel;
    TDBGridSel* dbgPlanBilansowy;
    TDBGridSel* dbgPlanPodatkowy;
    QLabel* lblMetoda;
    QLabel* lblWspolczynnik;
    QLabel* lblStawka;
    QLabel* lblCzestotliwosc;
    TGridSearch* sbnSzukaj;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;
    QPushButton* btnEdycja = nullptr;
};

} // namespace vorn
