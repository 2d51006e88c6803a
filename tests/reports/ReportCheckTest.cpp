/*
 * Runs CheckReportAssets against a fixture firm of ten assets. Each asset is seeded so that
 * exactly one check refuses it, or none does. Each test builds a ReportSelection, either a marked
 * list filtered by its listed predicate or a single current asset, and runs the check through a
 * Workplace made by the fixture. It then compares the passed ids, the refused bit set, the lines
 * per asset and what the fixture's ScriptedMessages recorded. A marked selection gathers its
 * failures into one info window, while a current asset is refused with a single error box.
 */
#include "ReportFixture.h"

#include "reports/ReportCheck.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Assets of the firm, each built to fail exactly one test (or none).
class ReportCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& f = fx;
        // Both dates fall in 2024, the fixture's working fiscal year, so events dated on them
        // count for the year being reported.
        const QDate plan2024(2024, 1, 15), writeOff(2024, 2, 29);
        f.asset(1, QStringLiteral("Biurko"));
        f.event(1, 1, QDate(2022, 1, 10));
        f.event(1, 2, plan2024);
        f.event(1, 3, plan2024);
        f.event(1, 4, writeOff);
        f.event(1, 5, writeOff);
        // No events are written for this asset, and its KOD is overridden with a null value.
        f.asset(2, QStringLiteral("Krzesło"), {{"KOD", QVariant()}}); // never accepted
        f.asset(3, QStringLiteral("Szafa"), {{"POD_METODA_AMORT", ""}});
        f.event(3, 1, QDate(2022, 1, 10));
        f.event(3, 2, plan2024);
        f.asset(4, QStringLiteral("Regał"), {{"METODA_AMORT", "J"}});
        f.event(4, 1, QDate(2022, 1, 10));
        f.asset(5, QStringLiteral("Lampa"));
        f.event(5, 1, QDate(2022, 1, 10));
        f.event(5, 2, QDate(2023, 1, 10)); // the plan of the year before only
        f.event(5, 4, QDate(2023, 2, 28));
        // These two amounts add up to the default opening value of 12000, and the executed cases
        // expect this asset to be refused as taken on fully written down.
        f.asset(6, QStringLiteral("Monitor"), {{"KWOTABOB", 11500.0}, {"ULGA", 500.0}});
        f.event(6, 1, QDate(2022, 1, 10));
        f.event(6, 2, plan2024);
        f.asset(7, QStringLiteral("Drukarka"));
        f.event(7, 1, QDate(2022, 1, 10));
        f.event(7, 2, plan2024);
        // A zero book rate passes the card and plan checks and is refused only in the executed
        // book case.
        f.asset(8, QStringLiteral("Skaner"), {{"STAWKA", 0.0}});
        f.event(8, 1, QDate(2022, 1, 10));
        f.event(8, 2, plan2024);
        f.event(8, 4, writeOff);
        // Asset 9 is hidden by the listed predicate of marked(), so it stands for an asset outside
        // the visible list.
        f.asset(9, QStringLiteral("Niewidoczny"));
        f.event(9, 1, QDate(2022, 1, 10));
        // A negative tax rate is refused only by the executed tax case, after the tax checks that
        // come before it pass.
        f.asset(10, QStringLiteral("Piła"), {{"POD_STAWKA", -1.0}});
        f.event(10, 1, QDate(2022, 1, 10));
        f.event(10, 5, writeOff);
    }

    // A fresh Workplace is built from the fixture on each call, so it sees the fixture's current
    // messages and rights. The progress sink stays optional.
    ReportCheckResult run(const ReportSelection& selection, const ReportCheckOptions& options,
                          ProgressSink* progress = nullptr)
    {
        Workplace wp = fx.workplace();
        return CheckReportAssets(wp, selection, options, progress);
    }

    test::ReportFixture fx;
};

// The ids keep the given order, and the predicate admits every id but 9.
ReportSelection marked(QList<qint64> ids)
{
    ReportSelection s;
    s.marked = std::move(ids);
    s.listed = [](qint64 id) { return id != 9; };
    return s;
}

TEST_F(ReportCheckTest, MarkedAssetsAreRefusedByTheirFirstFailingTest)
{
    // Each option list gives the kind followed by boolean flags in order, and the cases differ in
    // how many flags they set.
    const ReportCheckOptions card{Kind::Book}, cardTax{Kind::Tax};
    const ReportCheckOptions plan{Kind::Book, true};
    const ReportCheckOptions executed{Kind::Book, true, true, true};
    const ReportCheckOptions executedTax{Kind::Tax, true, true, true};
    const QString notAccepted = QStringLiteral("Krzesło- środek nie został przyjety");
    const struct
    {
        const char* name;
        ReportCheckOptions options;
        QList<qint64> ids;
        QList<qint64> passed;
        QStringList lines;
    } cases[] = {
        {"book card",
         card,
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         {1, 3, 4, 5, 6, 7, 8, 10},
         {notAccepted}},
        {"tax card",
         cardTax,
         {1, 2, 3, 4},
         {1, 4},
         {notAccepted, QStringLiteral("Szafa- brak amortyzacji podatkowej")}},
        {"book plan",
         plan,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 3, 6, 7, 8},
         {notAccepted, QStringLiteral("Regał- jednorazowa metoda amortyzacji"),
          QStringLiteral("Lampa- brak planu amortyzacji księgowej")}},
        // The executed variant does not ask for a plan of the year: Lampa passes.
        {"book plan executed",
         executed,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 5},
         {notAccepted, QStringLiteral("Szafa- brak umorzeń."),
          QStringLiteral("Regał- jednorazowa metoda amortyzacji"),
          QStringLiteral("Monitor- środek przyjęto jako całkowicie umorzony."),
          QStringLiteral("Drukarka- brak umorzeń."),
          QStringLiteral("Skaner- stawka amortyzacji księgowej środka musi być większa od "
                         "zera.")}},
        {"tax plan executed",
         executedTax,
         {1, 3, 10},
         {1},
         {QStringLiteral("Szafa- brak amortyzacji podatkowej"),
          QStringLiteral("Piła- stawka amortyzacji podatkowej środka musi być większa od "
                         "zera.")}},
    };
    // Every case runs against the same ten assets, because SetUp wrote them once for the whole
    // test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared first, so each case sees only its own info window.
        fx.messages.clear();
        const ReportCheckResult r = run(marked(c.ids), c.options);
        // ok stays true in every case here, because at least one marked asset passes.
        EXPECT_TRUE(r.ok);
        // passed comes out in ascending id order, even where the ids are marked from 10 down to 1.
        EXPECT_EQ(r.passed, c.passed);
        EXPECT_EQ(r.lines, c.lines);
        TBitSelect refused = r.refused;
        // Each marked id must be refused exactly when it is missing from passed.
        for (qint64 id : c.ids)
            EXPECT_EQ(refused.Get(int(id)) == 1, !c.passed.contains(id)) << id;
        const auto windows = fx.messages.ofKind(ScriptedMessages::Kind::InfoWindow);
        // All refusals of one run share a single window, and its info list repeats the result
        // lines.
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0].window.caption, QStringLiteral("Zestawienia"));
        EXPECT_EQ(windows[0].window.text,
                  QStringLiteral("Sporządzenie wydruku dla niektórych środków nie jest możliwe."));
        EXPECT_EQ(windows[0].window.info, c.lines);
        EXPECT_EQ(windows[0].window.iconType, IconType::itError);
    }
}

// A plan of the year is one dated from the year's first day to its last, whatever the hour;
// identifiers far apart and one the register does not hold are checked like the others.
TEST_F(ReportCheckTest, APlanCountsFromTheYearsFirstDayToItsLast)
{
    // 101 and 102 sit on the first and last instant of 2024, 103 falls one second before that year
    // and 50000 falls on the day after it.
    const QList<QPair<qint64, QDateTime>> plans{
        {101, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {102, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))},
        {103, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
        {50000, QDateTime(QDate(2025, 1, 1), QTime(0, 0))}};
    for (const auto& [id, day] : plans) {
        fx.asset(id, QStringLiteral("Środek %1").arg(id));
        fx.event(id, 1, QDate(2022, 1, 10));
        // DATA1 is overridden with a full date-time, so the hour is stored along with the day.
        fx.event(id, 2, day.date(), {{"DATA1", day}});
    }
    const ReportCheckResult r =
        run(marked({50000, 103, 102, 101, 900000}), ReportCheckOptions{Kind::Book, true});
    EXPECT_EQ(r.passed, (QList<qint64>{101, 102}));
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("Środek 103- brak planu amortyzacji księgowej"),
                                    QStringLiteral("Środek 50000- brak planu amortyzacji "
                                                   "księgowej"),
                                    QStringLiteral("- środek nie został przyjety")}));
}

TEST_F(ReportCheckTest, AnAssetOutsideTheListIsLeftOutSilently)
{
    // The progress sink records the title, then one name per marked id.
    test::RecordingProgress progress;
    const ReportCheckResult r = run(marked({9, 1}), {Kind::Book}, &progress);
    EXPECT_EQ(r.passed, QList<qint64>{1});
    TBitSelect refused = r.refused;
    EXPECT_EQ(refused.Get(9), 1);
    EXPECT_EQ(refused.Get(1), 0);
    // The unlisted asset is refused without any line or message.
    EXPECT_TRUE(fx.messages.messages().isEmpty());
    // The names follow ascending id order, and the unlisted asset still gets a progress step.
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("Przygotowywanie zestawienia 2"),
                                         QStringLiteral("Biurko"), QStringLiteral("Niewidoczny")}));
    EXPECT_EQ(progress.steps, 2);
    EXPECT_TRUE(progress.finished);

    // Nothing printable at all answers false.
    const ReportCheckResult none = run(marked({2, 9}), {Kind::Book});
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.passed.isEmpty());
}

TEST_F(ReportCheckTest, TheCurrentAssetIsRefusedWithABox)
{
    const struct
    {
        qint64 asset;
        ReportCheckOptions options;
        // The expected box text is checked against ScriptedMessages::texts() as one entry.
        const char* box; // empty: passes
    } cases[] = {
        {1, {Kind::Book}, ""},
        {2, {Kind::Book}, "Środek nie został przyjęty."},
        {2, {}, "Środek nie został przyjęty."},
        {3, {Kind::Tax}, "Brak amortyzacji podatkowej."},
        {4,
         {Kind::Book, true},
         "Nie można sporządzić zestawienia.\r\nWybrano jednorazową metodę amortyzacji."},
        {5, {Kind::Book, true}, "Brak planu księgowego dla bieżącego roku obrachunkowego."},
        {1, {Kind::Tax, true}, ""},
        {6,
         {Kind::Book, true, true},
         "Nie można sporządzić zestawienia.\r\nŚrodek przyjęto jako całkowicie umorzony."},
        {7, {Kind::Book, true, true, true}, "Nie można sporządzić zestawienia - brak umorzeń."},
        {7, {Kind::Book, true, true, false}, ""},
        {8, {Kind::Book, true, true}, "Stawka amortyzacji musi być dodatnia."},
    };
    // Each case sets only current, with no marked ids.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        SCOPED_TRACE(c.box);
        fx.messages.clear();
        ReportSelection s;
        s.current = c.asset;
        const ReportCheckResult r = run(s, c.options);
        const QString box = QString::fromUtf8(c.box);
        // ok is true exactly when no box is expected.
        EXPECT_EQ(r.ok, box.isEmpty());
        if (box.isEmpty()) {
            EXPECT_EQ(r.passed, QList<qint64>{c.asset});
            EXPECT_TRUE(fx.messages.messages().isEmpty());
        } else {
            EXPECT_EQ(fx.messages.texts(), QStringList{box});
            // A refused current asset is reported with an error message, unlike the info window
            // used for marked lists.
            EXPECT_EQ(fx.messages.messages().value(0).kind, ScriptedMessages::Kind::Error);
        }
    }
}

// Denies every firm right, reports the denial through the given messages when there are any, and
// remembers the right number it was asked for.
class NoRights : public UserRights
{
public:
    bool HasFirmRight(int n, UserMessages* tell) const override
    {
        if (tell)
            tell->error(QStringLiteral("Brak uprawnień"));
        asked = n;
        return false;
    }
    // It is mutable because HasFirmRight is const.
    mutable int asked = 0;
};

TEST_F(ReportCheckTest, WithoutTheRightToReportsNothingPasses)
{
    NoRights none;
    // The Workplace is built by hand so that NoRights stands in for the fixture's AllRights.
    Workplace wp{*fx.db, nullptr, fx.year, {"JANEK", "Jan Kowal"}, none, fx.messages};
    ReportSelection s;
    s.current = 1;
    const ReportCheckResult r = CheckReportAssets(wp, s, {Kind::Book});
    EXPECT_FALSE(r.ok);
    // The check asks for firm right number 31 before it looks at any asset, and the denial text is
    // the only message.
    EXPECT_EQ(none.asked, 31);
    EXPECT_EQ(fx.messages.texts(), QStringList{QStringLiteral("Brak uprawnień")});
}

} // namespace
} // namespace vorn
