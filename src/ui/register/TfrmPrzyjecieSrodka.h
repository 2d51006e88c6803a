#pragma once

#include "depreciation/KindParameters.h"
#include "register/CardFields.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QStandardItemModel;

namespace vorn {

class AssetCard;
class CardPickers;
class CardPlanPanel;
class CardTaxFilePanel;
class GlobalPlanPanel;
struct CardOpening;
struct Workplace;

// The asset card: one asset of the register entered, edited or shown. Everything it decides
// is the AssetCard's; the window shows the card's values and what may be edited, hands every
// change and every leaving of a field to it, and on "&Zapisz" shows the refusal on its tab
// and field or closes once saved.
class TfrmPrzyjecieSrodka : public QDialog
{
    Q_OBJECT

public:
    TfrmPrzyjecieSrodka(Workplace& workplace, AssetCard& card, CardPickers& pickers,
                        QWidget* parent = nullptr);
    ~TfrmPrzyjecieSrodka() override;

    // The field widget of a column of the register; none for a column the card lacks.
    QWidget* field(const QString& column) const { return m_fields.value(column); }
    QTabWidget* pages() const { return pgcKarta; }
    QCheckBox* taxSwitch() const { return cbxPodatkowa; }
    QPushButton* saveButton() const { return m_save; }
    QTableView* eventsGrid() const { return grdWydarzenia; }
    // The tab "Dane do JPK_ST_KR".
    CardTaxFilePanel* taxFilePanel() const { return m_taxFileTab; }

    void save();
    void reject() override;
    // Re-reads every control from the card: values, what is enabled, what is shown.
    void showCard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRegistration();
    QWidget* buildDepreciation();
    QGroupBox* buildKindColumn(Kind kind);
    QWidget* buildYearPlan();
    QWidget* buildGlobalPlan();
    // Entering the whole-life plan tab: each kind with a method other than one-off computed
    // anew from the card's current entries.
    void showGlobalPlans();
    QWidget* buildEvents();
    QWidget* addField(const QString& column, QWidget* widget);
    QWidget* lineField(const QString& column, int maxLength);
    QWidget* amountField(const QString& column, bool signedAmount = false);
    QWidget* dateField(const QString& column);
    QWidget* withButton(QWidget* field, QPushButton* button, const QString& text = {});

    // The value typed into a field goes to the card, then its reaction; a refused value keeps
    // the focus in the field.
    void commit(const QString& column);
    void run(const std::function<void()>& action);
    void showField(const QString& column);
    void showKindChoices(Kind kind);
    void fillEvents();
    void choosePlace();
    void chooseKind();
    void chooseSymbol();
    void purchaseDocuments();

    Workplace& m_workplace;
    AssetCard& m_card;
    CardPickers& m_pickers;
    QTabWidget* pgcKarta;
    QCheckBox* cbxPodatkowa;
    QGroupBox* m_taxColumn = nullptr;
    QPushButton* m_save;
    QTableView* grdWydarzenia = nullptr;
    QStandardItemModel* m_events = nullptr;
    QHash<QString, QWidget*> m_fields;
    QHash<QWidget*, QString> m_columns;
    QHash<QString, QWidget*> m_buttons; // the buttons beside fields, by column
    struct KindControls
    {
        QComboBox* method = nullptr;
        QComboBox* oneOffMode = nullptr;
        QButtonGroup* frequency = nullptr;
        QGroupBox* frequencyBox = nullptr;
        QGroupBox* monthsBox = nullptr;
        QList<QCheckBox*> months;
        QCheckBox* opening = nullptr;
        QPushButton* recalculate = nullptr;
        QLineEdit* afterWriteDowns = nullptr;
        CardPlanPanel* plan = nullptr;
        GlobalPlanPanel* globalPlan = nullptr;
    } m_kind[2];
    QWidget* m_planTab = nullptr;
    QWidget* m_globalTab = nullptr;
    QWidget* m_eventsTab = nullptr;
    CardTaxFilePanel* m_taxFileTab = nullptr;
    QLineEdit* m_place = nullptr;
    QLineEdit* m_kindName = nullptr;
    QLineEdit* m_kstVersion = nullptr;
    bool m_busy = false;

    KindControls& of(Kind kind) { return m_kind[kind == Kind::Tax]; }
};

// Opens the card for the asset browser (or any caller) and shows it modally. The asset's
// identifier once saved; 0 when nothing was saved or the card did not open (the reason was
// told).
qint64 ShowAssetCard(QWidget* parent, Workplace& workplace, CardPickers& pickers,
                     const CardOpening& opening);

} // namespace vorn
