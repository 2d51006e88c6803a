/*
 * Holds three dialogs for browsing assets, plus the storage of their list filter. TfrmFiltrSrodkow
 * edits an AssetListFilter: showFilter copies a filter into the controls, updateStates enables
 * them according to the "wszystkie" boxes, and confirm reads them back through filter() and
 * accepts only when CheckAssetListFilter reports nothing. LoadAssetListFilter and
 * SaveAssetListFilter keep the same filter per firm in a QSettings profile, under
 * FILTRSRODKOW/Firma<n>. TfrmDolaczSrodki attaches assets to a group or detaches them from it
 * through GroupMembership, taking the marked rows or else the current row. TfrmWyborSrodka lists
 * all assets so one can be picked, and ChooseAsset runs it modally and returns the pick.
 */
#include "ui/register/AssetBrowserDialogs.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "register/GroupMembership.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"
#include "ui/grid/DateField.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/grid/TGridSearch.h"
#include "ui/register/CardPickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn {

namespace {

QCheckBox* check(const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

// Buttons are not auto-default, so Enter triggers only a button explicitly made default, such as
// the filter's "Zatwierdź", rather than whichever button has the focus.
QPushButton* button(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString dateText(const QDate& d)
{
    // An unset date is written as an empty string, never as a formatted invalid date.
    return d.isValid() ? FormatDate(d) : QString();
}

} // namespace

// m_pickers may be null; the symbol button then does nothing. The controls get their values only
// at the end, from the given filter.
TfrmFiltrSrodkow::TfrmFiltrSrodkow(const AssetListFilter& filter, UserMessages& messages,
                                   CardPickers* pickers, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_pickers(pickers)
{
    setObjectName(QStringLiteral("frmFiltrSrodkow"));
    setWindowTitle(QStringLiteral("FILTR ŚRODKÓW"));

    auto* groups = new QGroupBox(QStringLiteral(" Grupy środków "));
    edtSymbol = new QLineEdit;
    edtSymbol->setObjectName(QStringLiteral("edtSymbol"));
    edtSymbol->setMaxLength(20);
    btnSymbol = button(QStringLiteral("btnSymbol"), QStringLiteral("..."));
    btnSymbol->setToolTip(QStringLiteral("Klasyfikacja środków trwałych"));
    cbxPodrzedne =
        check(QStringLiteral("cbxPodrzedne"), QStringLiteral("Uwzględnij grupy &podrzędne"));
    cbxWszystkieGrupy = check(QStringLiteral("cbxWszystkieGrupy"), QStringLiteral("wszystkie"));
    auto* g = new QGridLayout(groups);
    g->addWidget(new QLabel(QStringLiteral("Symbol wg KŚT")), 0, 0);
    g->addWidget(edtSymbol, 0, 1);
    g->addWidget(btnSymbol, 0, 2);
    g->addWidget(cbxPodrzedne, 1, 1, 1, 2);
    g->addWidget(cbxWszystkieGrupy, 2, 0);

    auto* states = new QGroupBox(QStringLiteral(" Środki "));
    cbxPrzyjete = check(QStringLiteral("cbxPrzyjete"), QStringLiteral("Przyjęte"));
    cbxZPlanami = check(QStringLiteral("cbxZPlanami"), QStringLiteral("Z planami"));
    cbxBezPlanow = check(QStringLiteral("cbxBezPlanow"), QStringLiteral("Bez planów "));
    cbxNieprzyjete = check(QStringLiteral("cbxNieprzyjete"), QStringLiteral("Nieprzyjęte"));
    cbxSprzedane = check(QStringLiteral("cbxSprzedane"), QStringLiteral("Sprzedane"));
    cbxZlikwidowane = check(QStringLiteral("cbxZlikwidowane"), QStringLiteral("Zlikwidowane"));
    cbxWszystkieStany = check(QStringLiteral("cbxWszystkieStany"), QStringLiteral("wszystkie"));
    auto* s = new QGridLayout(states);
    s->addWidget(cbxPrzyjete, 0, 0);
    s->addWidget(cbxZPlanami, 0, 1);
    s->addWidget(cbxBezPlanow, 0, 2);
    s->addWidget(cbxNieprzyjete, 1, 0);
    s->addWidget(cbxSprzedane, 2, 0);
    s->addWidget(cbxZlikwidowane, 3, 0);
    s->addWidget(cbxWszystkieStany, 4, 0);

    cbxUmorzone = check(QStringLiteral("cbxUmorzone"), QStringLiteral("Pokazuj umorzone"));

    auto* dates = new QGroupBox(QStringLiteral(" Data przyjęcia do użytkowania "));
    edtOd = new DateField(QStringLiteral("edtOd"));
    edtDo = new DateField(QStringLiteral("edtDo"));
    auto* month = button(QStringLiteral("btnMiesiac"), QStringLiteral("Obecny miesiąc"));
    auto* year = button(QStringLiteral("btnRok"), QStringLiteral("Obecny rok"));
    cbxWszystkieDaty = check(QStringLiteral("cbxWszystkieDaty"), QStringLiteral("wszystkie"));
    auto* labelOd = new QLabel(QStringLiteral("&Od [ >= ]:"));
    labelOd->setBuddy(edtOd);
    auto* labelDo = new QLabel(QStringLiteral("&Do [ <= ]:"));
    labelDo->setBuddy(edtDo);
    auto* d = new QGridLayout(dates);
    d->addWidget(labelOd, 0, 0);
    d->addWidget(edtOd, 0, 1);
    d->addWidget(month, 0, 2);
    d->addWidget(labelDo, 1, 0);
    d->addWidget(edtDo, 1, 1);
    d->addWidget(year, 1, 2);
    d->addWidget(cbxWszystkieDaty, 2, 0);
    // Sets the first and last day of the current month; daysInMonth gives the last day, so a
    // leap-year February ends on the 29th.
    connect(month, &QPushButton::clicked, this, [this] {
        const QDate today = QDate::currentDate();
        edtOd->setDate(QDate(today.year(), today.month(), 1));
        edtDo->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    });
    // Sets the whole current calendar year, from 1 January to 31 December.
    connect(year, &QPushButton::clicked, this, [this] {
        const int y = QDate::currentDate().year();
        edtOd->setDate(QDate(y, 1, 1));
        edtDo->setDate(QDate(y, 12, 31));
    });

    auto* ok = button(QStringLiteral("btnZatwierdz"), QStringLiteral("&Zatwierdź"));
    ok->setDefault(true);
    auto* cancel = button(QStringLiteral("btnAnuluj"), QStringLiteral("&Anuluj"));
    connect(ok, &QPushButton::clicked, this, &TfrmFiltrSrodkow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSymbol, &QPushButton::clicked, this, [this] {
        if (!m_pickers)
            return;
        if (const auto symbol = m_pickers->chooseSymbol(this, edtSymbol->text()))
            edtSymbol->setText(*symbol);
    });
    // Only these four boxes change which controls are enabled; cbxPrzyjete is among them because
    // it gates the two plan boxes.
    for (QCheckBox* c : {cbxWszystkieGrupy, cbxWszystkieStany, cbxWszystkieDaty, cbxPrzyjete})
        connect(c, &QCheckBox::toggled, this, &TfrmFiltrSrodkow::updateStates);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groups);
    layout->addWidget(states);
    layout->addWidget(cbxUmorzone);
    layout->addWidget(dates);
    layout->addLayout(buttons);
    // This runs last, once every widget and connection exists, so the updateStates calls it
    // triggers see a complete form.
    showFilter(filter);
}

// Each setChecked that changes a box already calls updateStates; the explicit call at the end
// covers a fill in which no box changed, because toggled is not emitted for an unchanged value.
void TfrmFiltrSrodkow::showFilter(const AssetListFilter& f)
{
    cbxWszystkieGrupy->setChecked(f.allSymbols);
    edtSymbol->setText(f.symbol);
    cbxPodrzedne->setChecked(f.subSymbols);
    cbxWszystkieStany->setChecked(f.allStates);
    cbxPrzyjete->setChecked(f.accepted);
    cbxZPlanami->setChecked(f.withPlans);
    cbxBezPlanow->setChecked(f.withoutPlans);
    cbxNieprzyjete->setChecked(f.notAccepted);
    cbxSprzedane->setChecked(f.sold);
    cbxZlikwidowane->setChecked(f.liquidated);
    cbxUmorzone->setChecked(f.showDepreciated);
    cbxWszystkieDaty->setChecked(f.allDates);
    edtOd->setDate(f.from);
    edtDo->setDate(f.to);
    updateStates();
}

void TfrmFiltrSrodkow::updateStates()
{
    // Disabling only greys a control out; its value stays and filter() still returns it.
    const bool symbols = !cbxWszystkieGrupy->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtSymbol, btnSymbol, cbxPodrzedne})
        w->setEnabled(symbols);
    const bool states = !cbxWszystkieStany->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cbxPrzyjete, cbxNieprzyjete, cbxSprzedane,
                                                      cbxZlikwidowane})
        w->setEnabled(states);
    // The plan boxes refine the accepted assets, so they are enabled only when states are chosen
    // one by one and "Przyjęte" is checked.
    cbxZPlanami->setEnabled(states && cbxPrzyjete->isChecked());
    cbxBezPlanow->setEnabled(states && cbxPrzyjete->isChecked());
    const bool dates = !cbxWszystkieDaty->isChecked();
    edtOd->setEnabled(dates);
    edtDo->setEnabled(dates);
}

AssetListFilter TfrmFiltrSrodkow::filter() const
{
    // Every control is read whether it is enabled or not; CheckAssetListFilter judges the
    // combination.
    AssetListFilter f;
    f.allSymbols = cbxWszystkieGrupy->isChecked();
    f.symbol = edtSymbol->text().trimmed();
    f.subSymbols = cbxPodrzedne->isChecked();
    f.allStates = cbxWszystkieStany->isChecked();
    f.accepted = cbxPrzyjete->isChecked();
    f.withPlans = cbxZPlanami->isChecked();
    f.withoutPlans = cbxBezPlanow->isChecked();
    f.notAccepted = cbxNieprzyjete->isChecked();
    f.sold = cbxSprzedane->isChecked();
    f.liquidated = cbxZlikwidowane->isChecked();
    f.showDepreciated = cbxUmorzone->isChecked();
    f.allDates = cbxWszystkieDaty->isChecked();
    f.from = edtOd->date();
    f.to = edtDo->date();
    return f;
}

void TfrmFiltrSrodkow::confirm()
{
    const AssetListFilter f = filter();
    // Which refusal text comes back picks the field: the symbol text focuses the symbol, and any
    // other refusal is taken as a date problem. That focuses "Do" when "Od" holds a valid date,
    // and "Od" otherwise.
    if (const auto refusal = CheckAssetListFilter(f)) {
        m_messages.error(*refusal);
        if (*refusal == kBadSymbolText)
            edtSymbol->setFocus();
        else
            (f.from.isValid() ? edtDo : edtOd)->setFocus();
        return;
    }
    accept();
}

// Keys are read inside FILTRSRODKOW/Firma<firm>, e.g. firm 3 reads FILTRSRODKOW/Firma3/Symbol.
// Missing keys fall back to showing everything, with subgroups off, an empty symbol and dates
// parsed from empty text.
AssetListFilter LoadAssetListFilter(QSettings& profile, int firm)
{
    AssetListFilter f;
    profile.beginGroup(QStringLiteral("FILTRSRODKOW"));
    profile.beginGroup(QStringLiteral("Firma%1").arg(firm));
    const auto b = [&](const char* key, bool fallback) {
        return profile.value(QString::fromLatin1(key), fallback).toBool();
    };
    f.allSymbols = b("WszystkieGrupy", true);
    f.symbol = profile.value(QStringLiteral("Symbol")).toString();
    f.subSymbols = b("Podrzedne", false);
    f.allStates = b("WszystkieStany", true);
    f.accepted = b("Przyjete", true);
    f.withPlans = b("ZPlanami", true);
    f.withoutPlans = b("BezPlanow", true);
    f.notAccepted = b("Nieprzyjete", true);
    f.sold = b("Sprzedane", true);
    f.liquidated = b("Zlikwidowane", true);
    f.showDepreciated = b("Umorzone", true);
    f.allDates = b("WszystkieDaty", true);
    f.from = ParseDate(profile.value(QStringLiteral("Od")).toString());
    f.to = ParseDate(profile.value(QStringLiteral("Do")).toString());
    // Both groups are ended before the check, so the profile is left at the group level the caller
    // had.
    profile.endGroup();
    profile.endGroup();
    // Settings that no longer pass (a file edited by hand) are not applied.
    return CheckAssetListFilter(f) ? AssetListFilter{} : f;
}

// Writes the same keys LoadAssetListFilter reads; the two must change together.
void SaveAssetListFilter(QSettings& profile, int firm, const AssetListFilter& f)
{
    profile.beginGroup(QStringLiteral("FILTRSRODKOW"));
    profile.beginGroup(QStringLiteral("Firma%1").arg(firm));
    profile.setValue(QStringLiteral("WszystkieGrupy"), f.allSymbols);
    profile.setValue(QStringLiteral("Symbol"), f.symbol);
    profile.setValue(QStringLiteral("Podrzedne"), f.subSymbols);
    profile.setValue(QStringLiteral("WszystkieStany"), f.allStates);
    profile.setValue(QStringLiteral("Przyjete"), f.accepted);
    profile.setValue(QStringLiteral("ZPlanami"), f.withPlans);
    profile.setValue(QStringLiteral("BezPlanow"), f.withoutPlans);
    profile.setValue(QStringLiteral("Nieprzyjete"), f.notAccepted);
    profile.setValue(QStringLiteral("Sprzedane"), f.sold);
    profile.setValue(QStringLiteral("Zlikwidowane"), f.liquidated);
    profile.setValue(QStringLiteral("Umorzone"), f.showDepreciated);
    profile.setValue(QStringLiteral("WszystkieDaty"), f.allDates);
    profile.setValue(QStringLiteral("Od"), dateText(f.from));
    profile.setValue(QStringLiteral("Do"), dateText(f.to));
    profile.endGroup();
    profile.endGroup();
}

// attach picks the caption, the list source and whether the radio row or the detach checkbox is
// built.
TfrmDolaczSrodki::TfrmDolaczSrodki(Workplace& place, qint64 group, bool attach, QWidget* parent)
    : QDialog(parent), m_place(place), m_group(group), m_attach(attach)
{
    setObjectName(QStringLiteral("frmDolaczSrodki"));
    setWindowTitle(attach ? QStringLiteral("DOŁĄCZENIE ŚRODKÓW DO GRUPY")
                          : QStringLiteral("ODŁĄCZENIE ŚRODKÓW OD GRUPY"));
    m_model = new RowListModel({{QStringLiteral("OKRESLENIE"), QStringLiteral("OKREŚLENIE")},
                                {QStringLiteral("DATA_NABYCIA"), QStringLiteral("DATA NABYCIA")},
                                {QStringLiteral("STAWKA"), QStringLiteral("STAWKA")},
                                {QStringLiteral("KOD"), QStringLiteral("KOD")},
                                {QStringLiteral("KRST"), QStringLiteral("KŚT")},
                                {QStringLiteral("ID"), QStringLiteral("ID")}},
                               this);
    m_grid = new TDBGridSel;
    m_grid->setObjectName(QStringLiteral("grdSrodki"));
    m_grid->setModel(m_model);
    m_grid->setMessages(&place.messages);
    // Marks go into m_marks, which reload clears and choose reads.
    m_grid->selecting().Active = true;
    m_grid->selecting().BitSelect = &m_marks;
    // The ID column stays in the model for choose but is hidden from view.
    m_grid->setColumnHidden(5, true);
    m_grid->setColumnWidth(0, 260);

    auto* layout = new QVBoxLayout(this);
    // Only "Możliwe do przypisania" is connected; the two radio buttons are exclusive siblings, so
    // choosing "Wszystkie" also toggles rbMozliwe and reloads the list.
    if (attach) {
        auto* filters = new QHBoxLayout;
        rbMozliwe = new QRadioButton(QStringLiteral("Możliwe do przypisania"));
        rbMozliwe->setObjectName(QStringLiteral("rbMozliwe"));
        auto* all = new QRadioButton(QStringLiteral("Wszystkie"));
        rbMozliwe->setChecked(true);
        connect(rbMozliwe, &QRadioButton::toggled, this, &TfrmDolaczSrodki::reload);
        filters->addWidget(rbMozliwe);
        filters->addWidget(all);
        filters->addStretch();
        layout->addLayout(filters);
    }
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    if (!attach) {
        cbxWszystkieGrupy =
            check(QStringLiteral("cbxWszystkieGrupy"), QStringLiteral("Usuń z wszystkich grup"));
        buttons->addWidget(cbxWszystkieGrupy);
    }
    buttons->addStretch();
    auto* choose = button(QStringLiteral("btnWybierz"), QStringLiteral("Wy&bierz"));
    auto* close = button(QStringLiteral("btnZamknij"), QStringLiteral("Za&mknij"));
    connect(choose, &QPushButton::clicked, this, &TfrmDolaczSrodki::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_grid->setButtonModal(choose);
    buttons->addWidget(choose);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 480);
    reload();
}

void TfrmDolaczSrodki::reload()
{
    try {
        // Attach mode lists candidate assets, restricted to assignable ones while "Możliwe do
        // przypisania" is checked; detach mode lists the group's members. On an error the message
        // is shown and the rows already loaded stay.
        m_model->setRows(m_attach ? AssetsToAttach(m_place.firm, m_place.year, m_group,
                                                   rbMozliwe && rbMozliwe->isChecked())
                                  : AssetsOfGroup(m_place.firm, m_group));
    } catch (const VornError& e) {
        m_place.messages.error(e);
    }
    // Marks from the previous list are dropped after every reload, so they never point at rows
    // that are no longer shown.
    m_marks.SetAll(0);
    // Making the first row current gives choose a fallback when nothing is marked.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TfrmDolaczSrodki::choose()
{
    QList<qint64> ids;
    // Mark numbers are taken as asset IDs and passed straight to GroupMembership.
    for (int n : m_marks.Numbers())
        ids << n;
    // With no marks, the current row's hidden ID is used instead.
    if (ids.isEmpty() && m_grid->currentIndex().isValid())
        ids << m_model->row(m_grid->currentIndex().row()).integer(QStringLiteral("ID"));
    if (ids.isEmpty())
        return;
    GroupMembership membership(m_place);
    const MembershipChange change =
        m_attach ? membership.Attach(m_group, ids)
                 : membership.Detach(m_group, ids, cbxWszystkieGrupy->isChecked());
    // m_changed is sticky: once any pass saves, it stays true for the caller.
    m_changed = m_changed || change.saved;
    reload();
    // Detaching closes after one pass; attaching stays open for more, closing only when the list
    // comes back empty.
    if (!m_attach || m_model->rowCount() == 0)
        accept();
}

TfrmWyborSrodka::TfrmWyborSrodka(Database& firm, UserMessages& messages, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWyborSrodka"));
    setWindowTitle(QStringLiteral("WYBÓR ŚRODKA"));
    m_model = new RowListModel({{QStringLiteral("OKRESLENIE"), QStringLiteral("OKREŚLENIE")},
                                {QStringLiteral("NUMER_EWID"), QStringLiteral("NUMER EWIDENCYJNY")},
                                {QStringLiteral("KRST"), QStringLiteral("KŚT")},
                                {QStringLiteral("ID"), QStringLiteral("ID")}},
                               this);
    // The asset list is loaded once, sorted by name and then ID; on an error the grid stays empty
    // and choose does nothing.
    try {
        m_model->setRows(
            firm.rows(QStringLiteral("SELECT ID, OKRESLENIE, NUMER_EWID, KRST FROM %1 ORDER BY "
                                     "OKRESLENIE, ID")
                          .arg(tables::Assets)));
    } catch (const VornError& e) {
        messages.error(e);
    }
    m_grid = new TDBGridSel;
    m_grid->setObjectName(QStringLiteral("grdSrodki"));
    m_grid->setModel(m_model);
    // Column 3 holds the ID, which choose reads but the user does not see.
    m_grid->setColumnHidden(3, true);
    m_grid->setColumnWidth(0, 280);
    // Sorting is limited to the three visible columns and starts by name, the same order the query
    // returns.
    m_grid->sorting().Active = true;
    m_grid->sorting().ValidFields = QStringLiteral("OKRESLENIE;NUMER_EWID;KRST");
    m_grid->sorting().Current = QStringLiteral("OKRESLENIE");
    auto* search = new TGridSearch;
    search->setObjectName(QStringLiteral("btnSzukaj"));
    search->setText(QStringLiteral("Szukaj"));
    search->setGrid(m_grid);
    search->setMessages(&messages);
    // Clears any fixed size on the search button so the button row's layout sizes it.
    search->setMinimumSize(0, 0);
    search->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    search->setAutoRaise(false);
    auto* choose = button(QStringLiteral("btnWybierz"), QStringLiteral("Wy&bierz"));
    auto* close = button(QStringLiteral("btnZamknij"), QStringLiteral("Za&mknij"));
    connect(choose, &QPushButton::clicked, this, &TfrmWyborSrodka::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_grid->setButtonModal(choose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search);
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(600, 480);
    // The first row is made current so "Wybierz" works at once.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TfrmWyborSrodka::choose()
{
    // With no current row, as in an empty list, the dialog stays open.
    if (!m_grid->currentIndex().isValid())
        return;
    const Row& r = m_model->row(m_grid->currentIndex().row());
    m_choice = ChosenAsset{r.integer(QStringLiteral("ID")), r.str(QStringLiteral("OKRESLENIE"))};
    accept();
}

// Returns nullopt when the dialog is closed without a choice.
std::optional<ChosenAsset> ChooseAsset(Database& firm, UserMessages& messages, QWidget* parent)
{
    TfrmWyborSrodka dialog(firm, messages, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace vorn
