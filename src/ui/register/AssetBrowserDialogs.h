#pragma once

#include "register/AssetListQuery.h"
#include "store/BitSelect.h"
#include "ui/grid/DateField.h"
#include "ui/register/RegisterWindowEnv.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;

namespace vorn {

class CardPickers;
class RowListModel;
class TDBGridSel;
struct Workplace;

// "FILTR ŚRODKÓW": the classification, the states, the depreciated assets and the acceptance
// dates of the browser's list. "&Zatwierdź" refuses what CheckAssetListFilter refuses, with
// the focus on the field at fault.
class TfrmFiltrSrodkow : public QDialog
{
    Q_OBJECT
public:
    TfrmFiltrSrodkow(const AssetListFilter& filter, UserMessages& messages, CardPickers* pickers,
                     QWidget* parent = nullptr);

    AssetListFilter filter() const;
    void confirm();

    QLineEdit* symbolEdit() const { return edtSymbol; }

private:
    void showFilter(const AssetListFilter& f);
    void updateStates();

    UserMessages& m_messages;
    CardPickers* m_pickers;
    QCheckBox* cbxWszystkieGrupy;
    QLineEdit* edtSymbol;
    QPushButton* btnSymbol;
    QCheckBox* cbxPodrzedne;
    QCheckBox* cbxWszystkieStany;
    QCheckBox* cbxPrzyjete;
    QCheckBox* cbxZPlanami;
    QCheckBox* cbxBezPlanow;
    QCheckBox* cbxNieprzyjete;
    QCheckBox* cbxSprzedane;
    QCheckBox* cbxZlikwidowane;
    QCheckBox* cbxUmorzone;
    QCheckBox* cbxWszystkieDaty;
    DateField* edtOd;
    DateField* edtDo;
};

// The settings of "FILTR ŚRODKÓW" of one firm, kept in the user's profile.
AssetListFilter LoadAssetListFilter(QSettings& profile, int firm);
void SaveAssetListFilter(QSettings& profile, int firm, const AssetListFilter& filter);

// "DOŁĄCZENIE ŚRODKÓW DO GRUPY" and "ODŁĄCZENIE ŚRODKÓW OD GRUPY": the assets of the year (or
// of the group) with marking; "Wy&bierz" attaches or detaches the marked assets, or the
// current one. The attaching window stays open while assets remain to be attached.
class TfrmDolaczSrodki : public QDialog
{
    Q_OBJECT
public:
    TfrmDolaczSrodki(Workplace& place, qint64 group, bool attach, QWidget* parent = nullptr);

    void choose();
    bool changed() const { return m_changed; }
    TDBGridSel* grid() const { return m_grid; }

private:
    void reload();

    Workplace& m_place;
    qint64 m_group;
    bool m_attach;
    bool m_changed = false;
    TBitSelect m_marks;
    RowListModel* m_model;
    TDBGridSel* m_grid;
    QRadioButton* rbMozliwe = nullptr;
    QCheckBox* cbxWszystkieGrupy = nullptr;
};

// "WYBÓR ŚRODKA": every asset of the register, sortable by a title click and searchable;
// "Wy&bierz" hands back the chosen asset.
struct ChosenAsset
{
    qint64 id = 0;
    QString name; // OKRESLENIE
};

class TfrmWyborSrodka : public QDialog
{
    Q_OBJECT
public:
    TfrmWyborSrodka(Database& firm, UserMessages& messages, QWidget* parent = nullptr);
    std::optional<ChosenAsset> choice() const { return m_choice; }
    TDBGridSel* grid() const { return m_grid; }
    void choose();

private:
    RowListModel* m_model;
    TDBGridSel* m_grid;
    std::optional<ChosenAsset> m_choice;
};

std::optional<ChosenAsset> ChooseAsset(Database& firm, UserMessages& messages, QWidget* parent);

} // namespace vorn
