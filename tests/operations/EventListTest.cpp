/*
 * Tests the event list. CheckEventListFilter must refuse the filters the dialog keeps open for.
 * ReadEventList, through QueryOf, must restrict by asset, days and type boxes and fill each
 * entry's columns, which EventGridRow turns into a grid row. A filter must survive a QSettings
 * round trip and be dropped when its file is spoilt. EventCommandsEnabled must decide which
 * commands are allowed from rights, list counts and the current event. The query tests run on a
 * fresh firm database that EventListQuery fills with assets, orders and six events; the command
 * rules need no database.
 */
#include "operations/EventList.h"

#include "common/Domain.h"
#include "common/UserRights.h"
#include "support/StoreTestEnv.h"

#include <QDateTime>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

// An invalid QDate at either end lets the check cases stand for a missing bound.
EventListFilter Dates(const QDate& from, const QDate& to)
{
    EventListFilter f;
    f.allDates = false;
    f.from = from;
    f.to = to;
    return f;
}

// Box numbers are indexes into types, not event types: box 1, for example, selects both the book
// and the tax plan. An empty list leaves types restricted with nothing ticked.
EventListFilter Boxes(std::initializer_list<int> boxes)
{
    EventListFilter f;
    f.allTypes = false;
    for (int b : boxes)
        f.types[b] = true;
    return f;
}

TEST(EventListFilterCheck, RefusesWhatTheDialogKeepsOpenFor)
{
    struct Case
    {
        const char* name;
        EventListFilter filter;
        std::optional<EventFilterField> field;
        QString message;
    };
    // Bad dates and no ticked type at once, to show the date refusal is the one reported.
    EventListFilter datesAndNoTypes = Dates(QDate(), D(2024, 1, 1));
    datesAndNoTypes.allTypes = false;
    EventListFilter noBoxesButAll = Boxes({});
    // Turning allTypes back on makes the empty boxes irrelevant.
    noBoxesButAll.allTypes = true;
    // A missing lower or upper bound is refused on its own field with kWrongEventDate. A reversed
    // range is refused on From with kWrongEventDates, while equal days pass. No ticked box is
    // refused on Types.
    const QList<Case> cases{
        {"nothing restricted", {}, {}, {}},
        {"dates ignored while all",
         [] {
             EventListFilter f = Dates(QDate(), QDate());
             f.allDates = true;
             return f;
         }(),
         {},
         {}},
        {"no from date", Dates(QDate(), D(2024, 1, 31)), EventFilterField::From, kWrongEventDate},
        {"no to date", Dates(D(2024, 1, 1), QDate()), EventFilterField::To, kWrongEventDate},
        {"inverted range", Dates(D(2024, 2, 1), D(2024, 1, 31)), EventFilterField::From,
         kWrongEventDates},
        {"one day", Dates(D(2024, 2, 1), D(2024, 2, 1)), {}, {}},
        {"no type ticked", Boxes({}), EventFilterField::Types, kWrongEventTypes},
        {"one type ticked", Boxes({10}), {}, {}},
        {"boxes ignored while all", noBoxesButAll, {}, {}},
        {"dates told before types", datesAndNoTypes, EventFilterField::From, kWrongEventDate},
    };
    for (const Case& c : cases) {
        const std::optional<EventFilterRefusal> r = CheckEventListFilter(c.filter);
        // ASSERT ends the test on a mismatch, so *c.field below is only read when the case expects
        // a refusal.
        ASSERT_EQ(r.has_value(), c.field.has_value()) << c.name;
        if (r) {
            EXPECT_EQ(r->field, *c.field) << c.name;
            EXPECT_EQ(r->message, c.message) << c.name;
        }
    }
    // Only these two messages are pinned to their text; kWrongEventDate is compared by name alone.
    EXPECT_EQ(kWrongEventDates, QStringLiteral("Niepoprawny przedział dat wydarzeń."));
    EXPECT_EQ(kWrongEventTypes, QStringLiteral("Niepoprawnie ustalone typy."));
}

// Two assets (one since removed from the register), events of several types, two orders,
// one of them booked.
class EventListQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = FreshScope(Scope::Firm, QStringLiteral("eventlist"));
        InsertRow(*db, QStringLiteral("F00004ST"), {{"ID", 1}, {"OKRESLENIE", "Koparka"}});
        InsertRow(*db, QStringLiteral("F00004ST"), {{"ID", 2}, {"OKRESLENIE", "Dźwig"}});
        InsertRow(*db, QStringLiteral("F00008ST"),
                  {{"ID", 50}, {"NUMERDOK", "PK/1"}, {"ZAKSIEGOWANE", "T"}});
        InsertRow(*db, QStringLiteral("F00008ST"),
                  {{"ID", 51}, {"NUMERDOK", "PK/2"}, {"ZAKSIEGOWANE", "N"}});
        // LONG2 holds the ID of an order row in F00008ST; a null QVariant leaves it unset.
        const auto event = [this](qint64 id, qint64 asset, int type, const QDateTime& data1,
                                  QVariant long2, const QString& comment) {
            InsertRow(*db, QStringLiteral("F00007ST"),
                      {{"ID", id},
                       {"ID_SRODKA", asset},
                       {"TYP", type},
                       {"DATA1", data1},
                       {"LONG2", long2},
                       {"KOMENTARZ", comment}});
        };
        const QTime midnight(0, 0);
        event(10, 1, EventType::Acceptance, QDateTime(D(2024, 1, 15), midnight), 50,
              QStringLiteral("Przyjęcie"));
        // A plan never shows an order, whatever its LONG2 holds.
        event(11, 1, EventType::BookPlan, QDateTime(D(2024, 1, 15), midnight), 50,
              QStringLiteral("Plan"));
        event(12, 1, EventType::TaxPlan, QDateTime(D(2024, 1, 15), midnight), QVariant(),
              QStringLiteral("Plan P"));
        event(13, 2, EventType::BookWriteOff, QDateTime(D(2024, 1, 31), QTime(18, 30)), 51,
              QStringLiteral("Umorzenie"));
        // The 32-character prefix of this comment is left out of the listed text, and LONG2 = 0
        // names no order.
        event(14, 2, EventType::PlaceChange, QDateTime(D(2024, 2, 1), midnight), 0,
              QString(32, QLatin1Char('0')) + QStringLiteral("Zmiana miejsca"));
        // Neither asset 3 nor order 99 exists, so the lookups of this event find nothing, yet the
        // event is still listed.
        event(15, 3, EventType::Sale, QDateTime(D(2024, 2, 2), midnight), 99,
              QStringLiteral("Sprzedaż"));
    }

    QList<qint64> ids(const EventListFilter& f) const
    {
        QList<qint64> out;
        for (const EventListEntry& e : ReadEventList(*db, QueryOf(f)))
            out << e.id();
        return out;
    }

    std::unique_ptr<Database> db;
};

TEST_F(EventListQuery, TheFilterRestrictsByAssetDaysAndTypeBoxes)
{
    EventListFilter asset2;
    asset2.allAssets = false;
    asset2.asset = 2;
    EventListFilter assetAndPlans = Boxes({1});
    assetAndPlans.allAssets = false;
    assetAndPlans.asset = 1;
    // Both ends are inclusive by day, so event 13 at 18:30 on 31 January falls in.
    EventListFilter january = Dates(D(2024, 1, 1), D(2024, 1, 31));
    EventListFilter januaryWriteOffs = january;
    januaryWriteOffs.allTypes = false;
    // Box 2 picks the write-off 13, and the January dates keep it.
    januaryWriteOffs.types[2] = true;
    struct Case
    {
        const char* name;
        EventListFilter filter;
        QList<qint64> expected;
    };
    // Each result comes back in ID order, and asset, dates and types combine with AND.
    const QList<Case> cases{
        {"everything in ID order", {}, {10, 11, 12, 13, 14, 15}},
        {"one asset", asset2, {13, 14}},
        {"both days inclusive, the evening of the last one too", january, {10, 11, 12, 13}},
        {"from the first of February", Dates(D(2024, 2, 1), D(2024, 12, 31)), {14, 15}},
        {"a single day", Dates(D(2024, 1, 31), D(2024, 1, 31)), {13}},
        {"plans box takes book and tax", Boxes({1}), {11, 12}},
        {"acceptances and sales", Boxes({0, 6}), {10, 15}},
        {"place changes", Boxes({7}), {14}},
        {"asset and types joined with and", assetAndPlans, {11, 12}},
        {"dates and types joined with and", januaryWriteOffs, {13}},
        {"corrections: none there", Boxes({8}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.filter), c.expected) << c.name;
    // One type alone, as the command line asks, and no type at all.
    const auto typed = [this](const QList<int>& types) {
        QList<qint64> out;
        for (const EventListEntry& e : ReadEventList(*db, {std::nullopt, std::nullopt, types}))
            out << e.id();
        return out;
    };
    EXPECT_EQ(typed({EventType::TaxPlan}), QList<qint64>{12});
    EXPECT_EQ(typed({}), QList<qint64>{});
}

TEST_F(EventListQuery, ColumnsShowTheAssetTheTextAndThePostedOrder)
{
    // With no query, all six events come back in ID order, which the indexes below rely on.
    const QList<EventListEntry> list = ReadEventList(*db);
    ASSERT_EQ(list.size(), 6);
    struct Case
    {
        const char* name;
        int index;
        QString asset;
        QString text;
        QString order;
        bool booked;
    };
    // The asset name comes from F00004ST, the order number and booked flag from the F00008ST row
    // that LONG2 names. A plan shows no order even with LONG2 = 50, and an unknown asset or order
    // leaves its column empty.
    const QList<Case> cases{
        {"acceptance with a booked order", 0, "Koparka", "Przyjęcie", "PK/1", true},
        {"plan: no order shown", 1, "Koparka", "Plan", "", false},
        {"plan without LONG2", 2, "Koparka", "Plan P", "", false},
        {"write-off with an order not booked", 3, "Dźwig", "Umorzenie", "PK/2", false},
        {"place change without the analytic numbers", 4, "Dźwig", "Zmiana miejsca", "", false},
        {"asset gone, order gone", 5, "", "Sprzedaż", "", false},
    };
    for (const Case& c : cases) {
        const EventListEntry& e = list.at(c.index);
        EXPECT_EQ(e.assetName, c.asset) << c.name;
        EXPECT_EQ(e.text, c.text) << c.name;
        EXPECT_EQ(e.orderNumber, c.order) << c.name;
        EXPECT_EQ(e.booked, c.booked) << c.name;
    }
    // date() drops the 18:30 time of event 13.
    EXPECT_EQ(list.at(3).date(), D(2024, 1, 31));
    // The grid row has columns Z, PK and NAZWA; Z holds kBookedMark only for a booked order, so
    // entry 3 with the unbooked PK/2 gets an empty string.
    const Row grid = EventGridRow(list.at(0));
    EXPECT_EQ(grid.str(QStringLiteral("Z")), kBookedMark);
    EXPECT_EQ(grid.str(QStringLiteral("PK")), QStringLiteral("PK/1"));
    EXPECT_EQ(grid.str(QStringLiteral("NAZWA")), QStringLiteral("Koparka"));
    EXPECT_EQ(EventGridRow(list.at(3)).str(QStringLiteral("Z")), QString());
}

TEST(EventListFilterFile, KeepsTheFilterAndDropsASpoiltOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Flt.ini"));
    EventListFilter kept = Dates(D(2024, 3, 1), D(2024, 3, 31));
    kept.allTypes = false;
    kept.types[0] = true;
    kept.types[10] = true;
    kept.allAssets = false;
    kept.asset = 7;
    kept.assetName = QStringLiteral("Koparka");
    {
        QSettings file(path, QSettings::IniFormat);
        SaveEventListFilter(file, kept);
    }
    QSettings file(path, QSettings::IniFormat);
    const EventListFilter read = LoadEventListFilter(file);
    EXPECT_FALSE(read.allDates);
    EXPECT_EQ(read.from, D(2024, 3, 1));
    EXPECT_EQ(read.to, D(2024, 3, 31));
    EXPECT_FALSE(read.allTypes);
    EXPECT_EQ(read.types, kept.types);
    EXPECT_FALSE(read.allAssets);
    EXPECT_EQ(read.asset, 7);
    EXPECT_EQ(read.assetName, QStringLiteral("Koparka"));
    EXPECT_TRUE(file.childGroups().contains(QStringLiteral("FILTRWYDARZEN")));

    // Types restricted with no box ticked would list nothing: the file is not trusted.
    file.setValue(QStringLiteral("FILTRWYDARZEN/Typy"), QStringLiteral("00000000000"));
    // One spoilt key discards the whole stored filter: the dates and the asset saved above are
    // gone too, so IsFiltered is false.
    const EventListFilter spoilt = LoadEventListFilter(file);
    EXPECT_FALSE(IsFiltered(spoilt));
}

} // namespace

namespace {

// Grants every firm right except those in the set, and ignores the messages argument.
class RightsWithout : public UserRights
{
public:
    explicit RightsWithout(QSet<int> missing) : m_missing(std::move(missing)) {}
    bool HasFirmRight(int right, UserMessages* = nullptr) const override
    {
        return !m_missing.contains(right);
    }

private:
    QSet<int> m_missing;
};

TEST(EventCommandRules, EachCommandFollowsItsRightTheListAndTheCurrentEvent)
{
    struct Case
    {
        const char* name;
        QSet<int> missing;
        int listed;
        int marked;
        std::optional<CurrentEvent> current;
        // remove, order, acceptance document, liquidation document
        std::array<bool, 4> expected;
    };
    const CurrentEvent acceptance{EventType::Acceptance, 5};
    const CurrentEvent openingBalance{EventType::Acceptance, 0};
    const CurrentEvent plan{EventType::TaxPlan, 0};
    const CurrentEvent correction{EventType::BookPlanCorrection, 0};
    const CurrentEvent liquidation{EventType::Liquidation, 0};
    const CurrentEvent writeOff{EventType::BookWriteOff, 0};
    // An empty list with no current event allows nothing. An acceptance offers its document and
    // order only when its second value is non-zero (5 here, 0 for an opening balance). Plans and
    // corrections offer an order only when events are marked. Without right 31, the acceptance
    // document goes, and so does the order of an unmarked acceptance; marking one event brings
    // that order back. Without 61 no order is offered even with two marked, and without 71 only
    // removal goes.
    const QList<Case> cases{
        {"empty list", {}, 0, 0, std::nullopt, {false, false, false, false}},
        {"acceptance with its document", {}, 3, 0, acceptance, {true, true, true, false}},
        {"opening balance: no document, no order",
         {},
         3,
         0,
         openingBalance,
         {true, false, false, false}},
        {"plan: no order of its own", {}, 3, 0, plan, {true, false, false, false}},
        {"correction: no order of its own", {}, 3, 0, correction, {true, false, false, false}},
        {"plan among marked events: the order sorts them out",
         {},
         3,
         2,
         plan,
         {true, true, false, false}},
        {"liquidation", {}, 3, 0, liquidation, {true, true, false, true}},
        {"write-off", {}, 3, 0, writeOff, {true, true, false, false}},
        {"no right to delete", {71}, 3, 0, writeOff, {false, true, false, false}},
        {"no right to orders", {61}, 3, 2, writeOff, {true, false, false, false}},
        {"no right to reports: no document, so no order of an acceptance",
         {31},
         3,
         0,
         acceptance,
         {true, false, false, false}},
        {"no right to reports, marked", {31}, 3, 1, acceptance, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        // listed and marked go in as counts, and an empty current means no event is selected.
        const EventCommandStates s =
            EventCommandsEnabled(RightsWithout(c.missing), c.listed, c.marked, c.current);
        EXPECT_EQ(
            (std::array<bool, 4>{s.remove, s.order, s.acceptanceDocument, s.liquidationDocument}),
            c.expected)
            << c.name;
    }
}

} // namespace
