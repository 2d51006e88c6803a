/*
 * Tests RunReport with a fake build function: only the identifiers that pass the check reach the
 * build, nothing is built when none pass or the user declines, and an exception thrown by the
 * build becomes an error message and an empty result.
 */
#include "ReportFixture.h"

#include "reports/ReportRun.h"
#include "store/CheckReport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Counts the steps a run shows its progress for.
struct CountedProgress : ProgressSink
{
    // Counts sinks made, not steps taken: each construction bumps the shared counter.
    explicit CountedProgress(int& opened) { ++opened; }
    void start(const QString&, const QString&, int) override {}
    void setText(const QString&) override {}
    void step() override {}
    void finish() override {}
};

// An accepted asset (1, "Biurko") and one never accepted (2, "Krzesło"), both marked.
class ReportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.asset(1, QStringLiteral("Biurko"));
        fx.event(1, 1, QDate(2022, 1, 10));
        // Asset 2 gets a null KOD and no event, and the check lets only asset 1 through.
        fx.asset(2, QStringLiteral("Krzesło"), {{"KOD", QVariant()}});
        selection.marked = {1, 2};
    }

    // The build records what it received and throws when failBuild is set; built stays empty until
    // the build runs, which the second test relies on.
    std::optional<Report> run(const ReportSelection& chosen, const std::function<bool()>& ask)
    {
        Workplace wp = fx.workplace();
        return RunReport(
            wp, chosen, {}, ask,
            [this](Workplace&, const ReportCheckResult& check, const ReportSelection&,
                   ProgressSink* progress) {
                built = check.passed;
                builtWithProgress = progress != nullptr;
                if (failBuild)
                    throw std::runtime_error("odczyt");
                Report r;
                r.table.title = QStringLiteral("ZESTAWIENIE");
                return r;
            },
            [this] { return std::make_unique<CountedProgress>(steps); });
    }

    test::ReportFixture fx;
    ReportSelection selection;
    std::optional<QList<qint64>> built;
    bool builtWithProgress = false;
    bool failBuild = false;
    int steps = 0;
};

TEST_F(ReportRunTest, TheReportIsBuiltFromTheAssetsThatPassWithBothStepsShown)
{
    const std::optional<Report> report = run(selection, [] { return true; });
    ASSERT_TRUE(report);
    EXPECT_EQ(report->table.title, QStringLiteral("ZESTAWIENIE"));
    EXPECT_EQ(built, QList<qint64>{1});
    EXPECT_TRUE(builtWithProgress);
    // The progress factory is called twice in one run.
    EXPECT_EQ(steps, 2);
}

TEST_F(ReportRunTest, NothingIsBuiltWhenTheCheckPassesNothingOrTheUserGivesUp)
{
    ReportSelection refused;
    // Only asset 2 is chosen, so nothing passes and the user must not be asked.
    refused.current = 2;
    bool asked = false;
    EXPECT_FALSE(run(refused, [&asked] { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(run(selection, [] { return false; }));
    EXPECT_FALSE(built);
}

TEST_F(ReportRunTest, AFailureWhileBuildingIsToldAndGivesNothing)
{
    failBuild = true;
    EXPECT_FALSE(run(selection, [] { return true; }));
    // value(0) yields an empty message when none was shown, so the comparison fails instead of
    // crashing.
    EXPECT_EQ(fx.messages.ofKind(ScriptedMessages::Kind::Error).value(0).text,
              QStringLiteral("Błąd podczas tworzenia zestawienia."));
}

} // namespace
} // namespace vorn
