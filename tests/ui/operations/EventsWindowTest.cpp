/*
 * Tests TfrmWydarzenia and TfrmFiltryWydarzen on a fresh firm database, without a main window. The
 * fixture writes four F00007ST events on two F00004ST rows, plus the F00010ST and F00008ST rows
 * they refer to, and each test builds the window directly on that Workplace. What a main window
 * would supply comes in through the window's std::function hooks (deleteEvents,
 * printAcceptanceDocument, makeOrder, orderIssued, chooseExportFile, chooseAsset,
 * runFilterDialog). The tests follow how bound hooks, rights and current or marked events enable
 * commands. SomeRights lets a test withdraw rights on a live window, and reload() makes the window
 * see the change.
 */
#include "common/Domain.h"
#include "common/UserRights.h"
#include "postings/AccountingOrders.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/grid/RowListModel.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/operations/TfrmFiltryWydarzen.h"
#include "ui/operations/TfrmWydarzenia.h"
#include "ui/register/AssetBrowserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Grants every firm right except those in missing. The set is read on each call, so a test can
// change it after the window exists.
class SomeRights : public UserRights
{
public:
    QSet<int> missing;
    bool HasFirmRight(int right, UserMessages* = nullptr) const override
    {
        return !missing.contains(right);
    }
};

// A firm of 2024 with the excavator's acceptance (document 2024/01/OT/0001, order PK/1
// booked), its book and tax plans, and a write-off of the crane in an order not booked.
class EventsWindowTest : public ::testing::Test
{
protected:
    // workplace is declared last, so firm, rights and messages are already constructed when it is
    // initialized from them.
    EventsWindowTest()
        : firm(FreshScope(Scope::Firm, QStringLiteral("events-window"))),
          workplace{*firm,  nullptr, {}, {QStringLiteral("ANNA"), QStringLiteral("Anna Nowak")},
                    rights, messages}
    {
        // Fiscal year 2024 from 1 January to 31 December; the fourth date is left null.
        FiscalYearRow y{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate()};
        workplace.year = FiscalYearContext::fromRow(y);
        InsertRow(*firm, "F00004ST", {{"ID", 1}, {"OKRESLENIE", "Koparka"}});
        InsertRow(*firm, "F00004ST", {{"ID", 2}, {"OKRESLENIE", "Dźwig"}});
        InsertRow(*firm, "F00010ST", {{"ID", 5}, {"NUMERDOK", "2024/01/OT/0001"}});
        // Order 50 is booked with 'T' and order 51 is not. Only the event referring to 50 shows
        // kBookedMark in the Z column.
        InsertRow(*firm, "F00008ST", {{"ID", 50}, {"NUMERDOK", "PK/1"}, {"ZAKSIEGOWANE", "T"}});
        InsertRow(*firm, "F00008ST", {{"ID", 51}, {"NUMERDOK", "PK/2"}, {"ZAKSIEGOWANE", "N"}});
        // Event 10 refers to order 50 through LONG2 and to document 5 through LONG4. Its KWOTA1 of
        // 12000.0 is shown in the panel as "12 000,00 PLN".
        event(10, 1, EventType::Acceptance, QDate(2024, 1, 15),
              {{"LONG2", 50}, {"LONG4", 5}, {"KWOTA1", 12000.0}, {"KOMENTARZ", "Przyjęcie"}});
        event(11, 1, EventType::BookPlan, QDate(2024, 1, 15), {{"KOMENTARZ", "Plan B"}});
        event(12, 1, EventType::TaxPlan, QDate(2024, 1, 15), {{"KOMENTARZ", "Plan P"}});
        event(13, 2, EventType::BookWriteOff, QDate(2024, 2, 29),
              {{"LONG2", 51}, {"KWOTA1", 125.5}, {"KOMENTARZ", "Umorzenie"}});
    }

    // ID, ID_SRODKA, TYP and DATA1 at midnight of day overwrite any same keys the caller passed,
    // since QVariantMap::insert replaces values, before the row is written.
    void event(qint64 id, qint64 asset, int type, const QDate& day, QVariantMap values)
    {
        values.insert("ID", id);
        values.insert("ID_SRODKA", asset);
        values.insert("TYP", type);
        values.insert("DATA1", QDateTime(day, QTime(0, 0)));
        InsertRow(*firm, "F00007ST", values);
    }

    // A column's cells as the grid shows them.
    static QStringList column(const TfrmWydarzenia& w, const QString& field)
    {
        const QAbstractItemModel* model = w.grid()->model();
        int c = 0;
        while (c < model->columnCount() && w.grid()->fieldOfColumn(c) != field)
            ++c;
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << w.grid()->cellText(model->index(r, c));
        return out;
    }

    std::unique_ptr<Database> firm;
    SomeRights rights;
    ScriptedMessages messages;
    Workplace workplace;
};

TEST_F(EventsWindowTest, ListsTheEventsWithTheirColumnsDateAndPanel)
{
    TfrmWydarzenia w(workplace);
    w.show();
    EXPECT_EQ(w.windowTitle(), "WYDARZENIA");
    QStringList titles;
    for (int c : w.grid()->visibleColumns())
        titles << w.grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Z", "NAZWA ŚRODKA", "TYP WYDARZENIA", "DATA", "PK"}));
    EXPECT_EQ(column(w, "NAZWA"), (QStringList{"Koparka", "Koparka", "Koparka", "Dźwig"}));
    EXPECT_EQ(column(w, "PK"), (QStringList{"PK/1", "", "", "PK/2"}));
    EXPECT_EQ(column(w, "Z"), (QStringList{kBookedMark, "", "", ""}));
    EXPECT_EQ(column(w, "DATA1"),
              (QStringList{"15-01-2024", "15-01-2024", "15-01-2024", "29-02-2024"}));

    // Event 10, the first row, is current after opening. Selecting 13 moves the date label and
    // panel to the write-off on "Dźwig".
    EXPECT_EQ(w.currentEvent(), 10);
    EXPECT_EQ(w.dateLabel()->text(), "Data : 15-01-2024");
    EXPECT_TRUE(w.detailPanel()->text().contains("2024/01/OT/0001"));
    EXPECT_TRUE(w.detailPanel()->text().contains("12 000,00 PLN"));
    w.selectEvent(13);
    EXPECT_EQ(w.dateLabel()->text(), "Data : 29-02-2024");
    EXPECT_TRUE(w.detailPanel()->text().contains("Kwota odpisu:"));
    EXPECT_TRUE(w.detailPanel()->text().contains("Dźwig"));
    EXPECT_EQ(w.eventCount(), 4);
    EXPECT_EQ(w.currentEventType(), EventType::BookWriteOff);

    // A filter that lets nothing through: the date hidden, the panel says so.
    EventListFilter sales;
    sales.allTypes = false;
    sales.types[6] = true;
    w.setFilter(sales);
    EXPECT_EQ(w.eventCount(), 0);
    EXPECT_FALSE(w.dateLabel()->isVisible());
    EXPECT_EQ(w.detailPanel()->text(), "Brak wydarzeń tego typu");
    EXPECT_TRUE(w.filterButton()->isChecked());
}

TEST_F(EventsWindowTest, CommandsFollowTheCurrentEventTheMarksAndTheHooks)
{
    TfrmWydarzenia w(workplace);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // No deletion bound, no documents yet: disabled whatever the event.
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    EXPECT_FALSE(w.acceptanceDocumentItem()->isEnabled());
    EXPECT_TRUE(w.orderButton()->isEnabled()) << "an acceptance with its document";

    QList<qint64> deletedMarks;
    std::optional<qint64> deletedCurrent;
    int deletions = 0;
    w.deleteEvents = [&](const QList<qint64>& marked, std::optional<qint64> current) {
        ++deletions;
        deletedMarks = marked;
        deletedCurrent = current;
    };
    // Binding deleteEvents and printAcceptanceDocument, then calling updateStates, enables delete
    // and the acceptance document for event 10. The liquidation item stays off because its hook is
    // unbound.
    w.printAcceptanceDocument = [](qint64) {};
    w.updateStates();
    EXPECT_TRUE(w.deleteButton()->isEnabled());
    EXPECT_TRUE(w.acceptanceDocumentItem()->isEnabled());
    EXPECT_FALSE(w.liquidationDocumentItem()->isEnabled());

    // Event 12 alone has no order, but once Space marks it the order command works on the marks
    // instead.
    w.selectEvent(12);
    EXPECT_FALSE(w.orderButton()->isEnabled()) << "a plan has no order of its own";
    EXPECT_FALSE(w.acceptanceDocumentItem()->isEnabled());
    // Marked, the order takes what it can post.
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_Space);
    EXPECT_EQ(w.markedEvents(), QList<qint64>{12});
    EXPECT_TRUE(w.orderButton()->isEnabled());

    // Del goes through deleteEvents with the marked IDs, here only 12.
    QTest::keyClick(w.grid(), Qt::Key_Delete);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(deletedMarks, QList<qint64>{12});

    // Without kRightDeleteEvents, after reload, delete is disabled and Del is ignored even though
    // the hook is still bound.
    rights.missing = {kRightDeleteEvents};
    w.reload();
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    QTest::keyClick(w.grid(), Qt::Key_Delete);
    EXPECT_EQ(deletions, 1) << "Del does nothing without the right";

    // Ctrl+G: the order of the marked events through the service, then the caller's turn.
    QList<qint64> orderMarks;
    std::optional<IssuedOrder> issued;
    // The IssuedOrder that makeOrder returns, with id 77, is what orderIssued receives.
    w.makeOrder = [&](const QList<qint64>& marked, std::optional<qint64>) {
        orderMarks = marked;
        return std::optional<IssuedOrder>(IssuedOrder{77, QStringLiteral("PK/9"), true});
    };
    w.orderIssued = [&](const IssuedOrder& order) { issued = order; };
    QTest::keyClick(w.grid(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(orderMarks, QList<qint64>{12});
    ASSERT_TRUE(issued.has_value());
    EXPECT_EQ(issued->id, 77);

    // Enter opens the pop-up menu with the window's commands.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_TRUE(w.popupMenu()->isVisible());
    QStringList items;
    for (QAction* a : w.popupMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    // The menu items in their order, separators skipped.
    EXPECT_EQ(items,
              (QStringList{"Usuń", "Polecenie księgowania", "Dowód przyjęcia", "Dowód likwidacji",
                           "Eksport do pliku tekstowego", "Filtruj", "Edycja kolumn"}));
    w.popupMenu()->close();
}

TEST_F(EventsWindowTest, CtrlEWritesTheShownColumnsToTheProposedFile)
{
    QTemporaryDir dir;
    TfrmWydarzenia w(workplace);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QString proposed;
    // chooseExportFile gets the proposed file name and returns the path to write to; here that is
    // inside the temporary folder.
    w.chooseExportFile = [&](const QString& name) {
        proposed = name;
        return dir.filePath(name);
    };
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(proposed, "Wydarzenia.txt");
    QFile file(dir.filePath("Wydarzenia.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // value() gives an empty array for a missing line, so a short file fails the checks instead of
    // indexing out of range.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The titles of the shown columns (the marks' record numbers stay out), then the rows.
    EXPECT_TRUE(lines.value(0).startsWith("Z\tNAZWA ")) << lines.value(0).constData();
    EXPECT_EQ(lines.value(0).count('\t'), 5);
    // The second line is the first event, the acceptance on "Koparka", whose type text begins
    // "Przyj".
    EXPECT_TRUE(lines.value(1).contains("Koparka\tPrzyj")) << lines.value(1).constData();
}

TEST_F(EventsWindowTest, FilterAppliedClearsTheMarksAndIsKeptForTheNextWindow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Flt.ini");
    {
        TfrmWydarzenia w(workplace);
        // Bound before the filter changes, so the applied filter is written to Flt.ini for the
        // next window to read back.
        w.keepFilterIn(file);
        w.show();
        w.grid()->setFocus();
        QTest::keyClick(w.grid(), Qt::Key_Space);
        ASSERT_EQ(w.markedEvents().size(), 1);
        w.chooseAsset = [] { return std::optional<ChosenAsset>(ChosenAsset{1, "Koparka"}); };
        // Replaces the dialog's modal run. It allows type box 1 only and asset 1 taken from
        // chooseAsset, confirms, and hands back the dialog's result code.
        w.runFilterDialog = [](TfrmFiltryWydarzen& d) {
            d.allTypesBox()->setChecked(false);
            d.typeBox(1)->setChecked(true); // "Plany roczne"
            d.allAssetsBox()->setChecked(false);
            d.chooseAssetNow();
            d.confirm();
            return d.result();
        };
        // Applying the filter re-reads the list down to events 11 and 12 and drops the mark that
        // Space made.
        w.openFilter();
        EXPECT_EQ(w.eventCount(), 2);
        EXPECT_EQ(column(w, "TYP_WYDARZENIA"), (QStringList{"Plan B", "Plan P"}));
        EXPECT_TRUE(w.markedEvents().isEmpty());
        EXPECT_TRUE(w.filterButton()->isChecked());
    }
    // The first window was destroyed at the end of the block; this one gets filter, asset 1 and
    // its name from the file.
    TfrmWydarzenia again(workplace);
    again.keepFilterIn(file);
    EXPECT_EQ(again.eventCount(), 2);
    EXPECT_EQ(again.filter().asset, 1);
    EXPECT_EQ(again.filter().assetName, "Koparka");

    // "&Anuluj" changes nothing.
    again.runFilterDialog = [](TfrmFiltryWydarzen& d) {
        d.allTypesBox()->setChecked(true);
        return int(QDialog::Rejected);
    };
    again.openFilter();
    EXPECT_EQ(again.eventCount(), 2);
}

TEST_F(EventsWindowTest, FilterDialogRefusesWithTheFocusOnTheFieldAtFault)
{
    TfrmFiltryWydarzen dialog(EventListFilter{}, workplace.year, messages);
    // today is fixed to 10 February 2024, so the month button gives 01-02 to 29-02-2024 (a leap
    // year) and the year button ends at 31-12-2024.
    dialog.today = [] { return QDate(2024, 2, 10); };
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "FILTR WYDARZEŃ");
    // With the default filter, date fields and type boxes stay disabled until their "all" boxes
    // are cleared.
    EXPECT_FALSE(dialog.fromField()->isEnabled());
    EXPECT_FALSE(dialog.typeBox(0)->isEnabled());

    dialog.monthButton()->click();
    EXPECT_FALSE(dialog.allDatesBox()->isChecked());
    EXPECT_EQ(dialog.fromField()->text(), "01-02-2024");
    EXPECT_EQ(dialog.toField()->text(), "29-02-2024");
    dialog.yearButton()->click();
    EXPECT_EQ(dialog.toField()->text(), "31-12-2024");

    dialog.fromField()->setText("10-03-2024");
    dialog.toField()->setText("09-03-2024");
    // A from date after the to date is refused: the dialog stays open with the message, and focus
    // goes to fromField.
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.texts().value(0), "Niepoprawny przedział dat wydarzeń.");
    EXPECT_EQ(QApplication::focusWidget(), dialog.fromField());

    dialog.toField()->setText("31-03-2024");
    dialog.allTypesBox()->setChecked(false);
    EXPECT_TRUE(dialog.typeBox(0)->isEnabled());
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    // Clearing all types without ticking any type box is refused with the second message.
    EXPECT_EQ(messages.texts().value(1), "Niepoprawnie ustalone typy.");

    // Ticking type box 10 makes the filter valid, and the accepted filter carries the typed range
    // and that type.
    dialog.typeBox(10)->setChecked(true);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const EventListFilter f = dialog.filter();
    EXPECT_EQ(f.from, QDate(2024, 3, 10));
    EXPECT_EQ(f.to, QDate(2024, 3, 31));
    EXPECT_TRUE(f.types[10]);
}

} // namespace
