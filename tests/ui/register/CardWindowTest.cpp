/*
 * Tests the asset card window TfrmPrzyjecieSrodka over cards opened through CardFixture, with
 * GivenPickers returning whatever tree choices the test sets. show builds, shows and activates the
 * window; type imitates a user by setting a field's text and then moving focus to another field,
 * which is when the card reacts; shown reads a line edit back. Tests cover a new card's defaults,
 * refusals that bring their tab and field forward, a card held by another user, the plan and
 * events tabs, the global plan computed on entering its tab, picking a purchase document, the
 * question on cancelling, and the control file tab.
 */
#include "CardFixture.h"

#include "register/AssetCard.h"
#include "register/AssetTaxFileData.h"
#include "ui/register/CardPickers.h"
#include "ui/register/CardTaxFilePanel.h"
#include "ui/register/CardWidgets.h"
#include "ui/register/PurchaseDocumentsDialog.h"
#include "ui/register/TfrmPrzyjecieSrodka.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Choices made in the tree windows, given by the test.
struct GivenPickers : CardPickers
{
    // Each choice is unset unless the test assigns it, so its chooser returns an empty optional;
    // the parent widget and starting value are ignored.
    std::optional<qint64> place, kind;
    std::optional<QString> symbol;
    std::optional<qint64> choosePlace(QWidget*, qint64) override { return place; }
    std::optional<qint64> chooseKind(QWidget*, qint64) override { return kind; }
    std::optional<QString> chooseSymbol(QWidget*, const QString&) override { return symbol; }
};

class CardWindowTest : public CardFixture
{
protected:
    std::unique_ptr<TfrmPrzyjecieSrodka> show(AssetCard& card)
    {
        // The window keeps the pickers member, which lives as long as the fixture.
        auto w = std::make_unique<TfrmPrzyjecieSrodka>(*workplace, card, pickers);
        w->show();
        w->activateWindow();
        // Focus checks later read QApplication::focusWidget, which needs the window active; EXPECT
        // is used because an ASSERT cannot return from a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Types into a field and leaves it, as the user does.
    void type(TfrmPrzyjecieSrodka& w, const QString& column, const QString& text,
              const QString& next)
    {
        auto* edit = qobject_cast<QLineEdit*>(w.field(column));
        // In a void helper, ASSERT returns from type only, and the test goes on.
        ASSERT_TRUE(edit) << column.toStdString();
        edit->setFocus();
        edit->setText(text);
        // Moving focus away is what ends the edit; qWait(1) lets the resulting events run before
        // the test reads the fields.
        w.field(next)->setFocus();
        QTest::qWait(1);
    }

    QString shown(TfrmPrzyjecieSrodka& w, const QString& column)
    {
        // Precondition: the column's field is a QLineEdit.
        return qobject_cast<QLineEdit*>(w.field(column))->text();
    }

    GivenPickers pickers;
};

TEST_F(CardWindowTest, NewCardShowsTheRegistrationAndBookColumn)
{
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    auto card = open(o);
    auto w = show(*card);
    EXPECT_EQ(w->windowTitle(), "WPROWADZANIE");
    EXPECT_FALSE(w->pages()->isTabVisible(2));
    EXPECT_FALSE(w->pages()->isTabVisible(3));
    EXPECT_FALSE(w->field("POD_STAWKA")->isVisibleTo(w.get()));
    // With today on 15 Feb 2024, depreciation starts on 1 Mar 2024, the first day of the next
    // month.
    EXPECT_EQ(qobject_cast<CardDateEdit*>(w->field("POCZ_AMORTYZACJI"))->value(),
              QDate(2024, 3, 1));

    // The initial value fills the current value on leaving.
    w->pages()->setCurrentIndex(1);
    type(*w, "WARTOSC_POCZ", "5000", "STAWKA");
    // Leaving the initial value with 5000 fills the current value, formatted as 5 000,00.
    EXPECT_EQ(shown(*w, "WART_ZAKT"), "5 000,00");

    // The tax switch shows the tax fields and copies the initial value into POD_WARTOSC_POCZ.
    w->taxSwitch()->click();
    EXPECT_TRUE(w->field("POD_STAWKA")->isVisibleTo(w.get()));
    EXPECT_EQ(shown(*w, "POD_WARTOSC_POCZ"), "5 000,00");
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(CardWindowTest, RefusalBringsItsTabAndFieldForward)
{
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    auto card = open(o);
    auto w = show(*card);
    w->pages()->setCurrentIndex(1);
    // A card with no name is refused: page 0 comes forward, focus goes to OKRESLENIE, and the
    // window stays open.
    w->save();
    EXPECT_EQ(messages.texts(), QStringList{"Musisz podać określenie środka."});
    EXPECT_EQ(w->pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->field("OKRESLENIE"));
    EXPECT_TRUE(w->isVisible());

    messages.clear();
    type(*w, "OKRESLENIE", "Frezarka", "NUMER_EWID");
    type(*w, "NUMER_EWID", "ST/5", "NR_ANALIT");
    w->save();
    EXPECT_EQ(messages.texts(), QStringList{"Musisz podać wartość początkową środka."});
    EXPECT_EQ(w->pages()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->field("WARTOSC_POCZ"));

    messages.clear();
    // The decimal comma is read, so 2500,50 is stored as 2500.50 once the save is accepted.
    type(*w, "WARTOSC_POCZ", "2500,50", "STAWKA");
    w->save();
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(storedAsset(card->id()).num("WART_ZAKT"), 2500.50);
}

TEST_F(CardWindowTest, RefusedOpeningAmountKeepsTheFocus)
{
    CardOpening o;
    o.today = QDate(2024, 2, 15);
    auto card = open(o);
    auto w = show(*card);
    w->pages()->setCurrentIndex(1);
    type(*w, "WARTOSC_POCZ", "1000", "STAWKA");
    qobject_cast<QCheckBox*>(w->field("BOB"))->click();
    // An opening amount of 1200 against a current value of 1000 is refused when the field is left,
    // and the focus stays on KWOTABOB.
    type(*w, "KWOTABOB", "1200", "ULGA");
    QTest::qWait(5);
    EXPECT_EQ(messages.texts(),
              QStringList{"Suma kwot bilansu otwarcia przekracza wartość zaktualizowaną środka."});
    EXPECT_EQ(QApplication::focusWidget(), w->field("KWOTABOB"));
}

TEST_F(CardWindowTest, CardInUseCannotBeSaved)
{
    const qint64 id = storeAsset(enteredAsset());
    // The fixture's user keeps this card open for editing; EWA then opens the same asset for
    // editing, gets the view title and finds the controls and the save button disabled.
    auto mine = openEdit(id);
    ScriptedMessages theirs;
    auto other = workplaceOf("EWA", theirs);
    CardOpening o;
    o.mode = CardMode::Edit;
    o.assetId = id;
    auto card = AssetCard::Open(*other, o);
    TfrmPrzyjecieSrodka w(*other, *card, pickers);
    EXPECT_EQ(w.windowTitle(), "Tokarka - [PRZEGLĄD]");
    EXPECT_FALSE(w.saveButton()->isEnabled());
    EXPECT_FALSE(w.field("OKRESLENIE")->isEnabled());
    EXPECT_FALSE(w.field("STAWKA")->isEnabled());
    EXPECT_FALSE(w.taxSwitch()->isEnabled());
    EXPECT_FALSE(w.taxFilePanel()->field("RODZAJ_NAB")->isEnabled());
    EXPECT_FALSE(w.taxFilePanel()->field("NR_KSEF")->isEnabled());
}

TEST_F(CardWindowTest, AcceptedAssetShowsItsPlanAndEvents)
{
    Row asset = enteredAsset();
    asset.set("KOD", "P");
    const qint64 id = storeAsset(asset);
    storeEvent(id, 1, QDate(2024, 2, 15));
    storeEvent(id, 2, QDate(2024, 3, 1));
    storeEvent(id, 4, QDate(2024, 3, 31));
    // Periods 3 to 12 give 10 rows of 100,00, an annual charge of 1 000,00; only period 3 has 'T',
    // and the second label shows 100,00, one row's amount.
    for (int period = 3; period <= 12; ++period)
        storePlanRow(id, 'B', period, 100.0, period == 3 ? 'T' : 'U');
    auto card = openEdit(id);
    auto w = show(*card);
    EXPECT_TRUE(w->pages()->isTabVisible(2));
    EXPECT_TRUE(w->pages()->isTabVisible(3));
    EXPECT_EQ(w->eventsGrid()->model()->rowCount(), 3);
    EXPECT_FALSE(w->field("OKRESLENIE")->isEnabled());
    EXPECT_FALSE(w->field("STAWKA")->isEnabled()); // planned this year
    auto* plan = w->findChild<QTableView*>("grdPlanB");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->model()->rowCount(), 10);
    // The first plan row is period 3, shown as 03.2024.
    EXPECT_EQ(plan->model()->index(0, 1).data().toString(), "03.2024");
    EXPECT_EQ(w->findChild<QLabel*>("lblRocznyOdpisB")->text(), "1 000,00 PLN");
    EXPECT_EQ(w->findChild<QLabel*>("lblUmorzonoB")->text(), "100,00 PLN");
}

// The lathe of 12 000,00 at 10 % from March 2024 without a plan: 1 000,00 in 2024 (100,00
// from March), 1 200,00 a year in 2025 .. 2033, the 200,00 left in January and February 2034:
// 10 + 108 + 2 months, 11 fiscal years. At 12 % typed into the card: 1 440 x 10/12 = 1 200,00
// in 2024, 120,00 a month.
TEST_F(CardWindowTest, GlobalPlanComputedFromTheCardOnEnteringItsTab)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    auto w = show(*card);
    auto* tab = w->findChild<QWidget*>("tshPlanGlobalny");
    ASSERT_TRUE(tab);
    const int index = w->pages()->indexOf(tab);
    EXPECT_TRUE(w->pages()->isTabVisible(index));
    auto* grid = w->findChild<QTableView*>("grdPlanGlobalnyB");
    ASSERT_TRUE(grid);
    // The grid stays empty until its tab is entered.
    EXPECT_EQ(grid->model()->rowCount(), 0); // nothing before the tab is entered

    w->pages()->setCurrentIndex(index);
    const QAbstractItemModel* rows = grid->model();
    // Monthly rows: 10 in 2024, 108 in 2025 to 2033, 2 in 2034, giving 120.
    ASSERT_EQ(rows->rowCount(), 120);
    EXPECT_EQ(rows->index(0, 1).data().toString(), "3/2024");
    EXPECT_EQ(rows->index(0, 2).data().toString(), "100,00");
    // 12 000,00 less the first month's 100,00 leaves 11 900,00.
    EXPECT_EQ(rows->index(0, 3).data().toString(), "11 900,00");
    EXPECT_EQ(rows->index(119, 1).data().toString(), "2/2034");
    EXPECT_EQ(rows->index(119, 3).data().toString(), "0,00");
    EXPECT_FALSE(w->findChild<QWidget*>("pnlPlanGlobalnyP")->isVisibleTo(w.get()));

    w->findChild<QRadioButton*>("rbRoczneB")->click();
    // The annual view has one row for each of the 11 fiscal years.
    ASSERT_EQ(rows->rowCount(), 11);
    EXPECT_EQ(rows->index(0, 1).data().toString(), "2024");
    EXPECT_EQ(rows->index(0, 2).data().toString(), "1 000,00");

    w->pages()->setCurrentIndex(1);
    type(*w, "STAWKA", "12", "WSPOLCZYNNIK");
    // Entering the tab again recomputes from the card's rate of 12, giving 1 200,00 for 2024.
    w->pages()->setCurrentIndex(index);
    EXPECT_EQ(rows->index(0, 2).data().toString(), "1 200,00");
    EXPECT_TRUE(messages.messages().isEmpty());

    // Without a rate there is no plan: the kind's controls are hidden and the user is told.
    w->pages()->setCurrentIndex(1);
    // A rate of 0 leaves no plan, so the panel is hidden and one message is shown.
    type(*w, "STAWKA", "0", "WSPOLCZYNNIK");
    w->pages()->setCurrentIndex(index);
    EXPECT_FALSE(w->findChild<QWidget*>("pnlPlanGlobalnyB")->isVisibleTo(w.get()));
    EXPECT_EQ(messages.texts(), QStringList{"Brak parametrów amortyzacji księgowej."});
}

TEST_F(CardWindowTest, PurchaseDocumentChosenFromTheList)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    auto w = show(*card);
    TfrmWyborDowodu list(*card, messages, w.get());
    // With no documents on the card, the choose button starts disabled.
    EXPECT_FALSE(list.findChild<QPushButton*>("btnWybierz")->isEnabled());
    // addDocument gives an empty optional when it succeeds, as asserted here.
    ASSERT_FALSE(card->addDocument("FV 12/24", "faktura").has_value());
    ASSERT_FALSE(card->addDocument("FV 13/24", QString()).has_value());
    TfrmWyborDowodu filled(*card, messages, w.get());
    ASSERT_EQ(filled.list()->count(), 2);
    // Row 1 is the second document added, "FV 13/24"; showCard refreshes the fields from the card.
    filled.list()->setCurrentRow(1);
    filled.findChild<QPushButton*>("btnWybierz")->click();
    EXPECT_EQ(filled.result(), QDialog::Accepted);
    w->showCard();
    EXPECT_EQ(shown(*w, "DOWOD_NABYCIA"), "FV 13/24");
}

TEST_F(CardWindowTest, CancellingUnsavedChangesAsks)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    auto w = show(*card);
    type(*w, "UWAGI", "nowa uwaga", "OKRESLENIE");
    // The first question is declined and the window stays; the second is accepted, so two
    // questions are asked and UWAGI is never saved.
    messages.answer(false);
    w->reject();
    EXPECT_TRUE(w->isVisible());
    messages.answer(true);
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messages.questions().size(), 2);
    EXPECT_TRUE(storedAsset(id).isNull("UWAGI"));
}

// The tab "Dane do JPK_ST_KR" hands each choice to the card and "&Zapisz" saves them with the
// asset; a KSeF number not written as KSeF writes it is told and the field shows the card's
// value again.
TEST_F(CardWindowTest, ControlFileTabSavesItsChoicesWithTheCard)
{
    const qint64 id = storeAsset(enteredAsset());
    auto card = openEdit(id);
    auto w = show(*card);
    CardTaxFilePanel* tab = w->taxFilePanel();
    const auto choose = [&](const char* column, const char* code) {
        auto* combo = qobject_cast<QComboBox*>(tab->field(column));
        ASSERT_TRUE(combo) << column;
        const int i = combo->findData(QString::fromLatin1(code));
        ASSERT_GE(i, 0) << code;
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // choice would.
        emit combo->activated(i);
    };
    const auto type = [&](const char* column, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(tab->field(column));
        edit->setText(text);
        // setText does not emit editingFinished, so it is emitted by hand.
        emit edit->editingFinished();
    };
    EXPECT_EQ(qobject_cast<QComboBox*>(tab->field("WNIP"))->currentText(), "Środek trwały");
    choose("WNIP", "T");
    choose("RODZAJ_NAB", "W");
    type("NKUP_PROC", "25,5");
    // A number not in KSeF's form gives one message naming NR_KSEF, and the field goes back to the
    // card's empty value.
    type("NR_KSEF", "FV/1/2024");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.contains("NR_KSEF"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(tab->field("NR_KSEF"))->text(), "");
    EXPECT_EQ(card->taxFile().str("RODZAJ_NAB"), "W");

    w->save();
    // The tax file data is read back from the firm's store after the save, not from the card.
    const AssetTaxFileData stored = LoadTaxFileData(*firm, id);
    EXPECT_TRUE(stored.intangible);
    EXPECT_EQ(stored.acquisitionKind, "W");
    EXPECT_EQ(stored.nonCostShare.value_or(0), 25.5);
    EXPECT_TRUE(stored.ksefNumber.isEmpty());
}

} // namespace
