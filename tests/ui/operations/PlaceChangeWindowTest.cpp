#include "OperationFixture.h"

#include "register/TreeModel.h"
#include "support/StoreTestEnv.h"
#include "ui/grid/DateField.h"
#include "ui/operations/PlaceChangeCommand.h"
#include "ui/operations/TfrmDlgData.h"
#include "ui/register/RegisterWindowEnv.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmWyborMiejsca.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <functional>
#include <utility>

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture's places under the tree's root, and an accepted asset in place 1 whose starts
// of depreciation lie in December.
class PlaceChangeWindowTest : public OperationFixture
{
protected:
    PlaceChangeWindowTest()
    {
        InsertRow(*db, QStringLiteral("F00003ST"),
                  {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "MIEJSCA UŻYTKOWANIA"}});
        db->exec(QStringLiteral("UPDATE F00003ST SET USUNIETA = 'N'"));
        lastDate = QDate(2010, 2, 15);
    }
    RegisterWindowEnv env()
    {
        RegisterWindowEnv e;
        e.firm = db.get();
        e.messages = &messages;
        e.rights = &rights;
        e.user = place.user;
        return e;
    }
    qint64 movable()
    {
        return accepted(
            {{"POCZ_AMORTYZACJI", QDate(2010, 12, 1)}, {"POD_POCZ_AMORT", QDate(2010, 12, 1)}});
    }
    qint64 placeOf(qint64 a)
    {
        return db->scalar(QStringLiteral("SELECT IDUZYT FROM F00004ST WHERE ID = :a"), {{"a", a}})
            .toLongLong();
    }
};

// Acts on each modal window of the command as it comes up; a window the action leaves open
// is closed, so that the command always ends.
class Driver
{
public:
    std::function<void(TfrmDlgData&)> onDate;
    std::function<void(TfrmWyborMiejsca&)> onPlaces;
    QStringList seen;

    Driver()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == m_last)
                return;
            m_last = w;
            if (auto* date = qobject_cast<TfrmDlgData*>(w)) {
                seen << QStringLiteral("date");
                onDate(*date);
            } else if (auto* places = qobject_cast<TfrmWyborMiejsca*>(w)) {
                seen << QStringLiteral("places");
                onPlaces(*places);
            }
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        m_poll.start(0);
    }

private:
    QTimer m_poll;
    QWidget* m_last = nullptr;
};

void Choose(TfrmWyborMiejsca& places, qint64 key)
{
    places.tree()->setCurrentIndex(places.model()->indexOfKey(key)); // as the user would
    places.choose();
}

// The date dialog of the change of place with its protocol box, then the places window: the
// place the asset already has is refused and the window stays open; the other one moves it.
TEST_F(PlaceChangeWindowTest, DateThenPlaceMovesTheAsset)
{
    const qint64 a = movable();
    Driver driver;
    driver.onDate = [](TfrmDlgData& date) {
        EXPECT_EQ(date.windowTitle(), QStringLiteral("ZMIANA MIEJSCA UŻYTKOWANIA"));
        EXPECT_EQ(date.dateEdit()->text(), QStringLiteral("15-02-2010"));
        ASSERT_TRUE(date.protocolBox());
        EXPECT_EQ(date.protocolBox()->text(), QStringLiteral("Drukuj protokół zdawczo-odbiorczy"));
        date.dateEdit()->setText(QStringLiteral("20-02-2010"));
        date.protocolBox()->setChecked(true);
        date.confirm();
        EXPECT_EQ(date.result(), QDialog::Accepted);
    };
    driver.onPlaces = [this](TfrmWyborMiejsca& places) {
        EXPECT_EQ(places.mode(), PlaceWindowMode::ChangeOfPlace);
        Choose(places, 1);
        EXPECT_TRUE(places.isVisible());
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                        "Wybrane miejsce jest miejscem aktualnego użytkowania.")});
        Choose(places, 2);
        EXPECT_EQ(places.result(), QDialog::Accepted);
    };
    const PlaceChangeResult result = RunPlaceChangeCommand(place, env(), a, {}, nullptr);
    EXPECT_EQ(driver.seen, (QStringList{"date", "places"}));
    EXPECT_EQ(result.moved, QList<qint64>{a});
    EXPECT_EQ(result.handOver.size(), 1);
    EXPECT_EQ(placeOf(a), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DATA1 FROM F00007ST WHERE TYP = 11")).toDate(),
              QDate(2010, 2, 20));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

// The date dialog cancelled: no places window, every lock of the user gone.
TEST_F(PlaceChangeWindowTest, CancelledDateEndsTheCommandWithoutLocks)
{
    const qint64 a = movable();
    const qint64 other = movable();
    lockBy(QStringLiteral("ANNA"), other, QLatin1Char('U'));
    Driver driver;
    driver.onDate = [](TfrmDlgData& date) { date.reject(); };
    driver.onPlaces = [](TfrmWyborMiejsca&) {};
    const PlaceChangeResult result = RunPlaceChangeCommand(place, env(), 0, {a}, nullptr);
    EXPECT_EQ(driver.seen, QStringList{"date"});
    EXPECT_TRUE(result.moved.isEmpty());
    EXPECT_EQ(placeOf(a), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00012ST")).toInt(), 0);
}

} // namespace
