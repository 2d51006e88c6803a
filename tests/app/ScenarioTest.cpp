#include "CliRun.h"
#include "ScenarioDump.h"
#include "ScenarioJpk.h"
#include "ScenarioScript.h"
#include "ScenarioWholeLifePlan.h"
#include "common/Row.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace vorn;
using namespace vorn::test;

namespace {

// A firm's life run through the two programs, compared whole with the expected file beside
// the scenario (same name, ".expected"). Every figure of an expected file is worked out by
// hand in its scenario's header; VORN_SCENARIO_REWRITE=1 writes the file anew from the run,
// to be read as a diff before it is committed (tests/scenarios/README.md).

QString ScenarioFolder()
{
    const QString source = qEnvironmentVariable("VORN_TEST_SOURCE_DIR");
    return (source.isEmpty() ? QStringLiteral(VORN_SOURCE_DIR) : source) +
           QStringLiteral("/tests/scenarios");
}

// VORN_SCENARIO names the one file a test entry runs; without it every scenario runs.
std::vector<std::string> ScenarioFiles()
{
    std::vector<std::string> files;
    const QString one = qEnvironmentVariable("VORN_SCENARIO");
    if (!one.isEmpty()) {
        files.push_back(one.toStdString());
        return files;
    }
    const QDir dir(ScenarioFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.scn")}, QDir::Files, QDir::Name))
        files.push_back(dir.filePath(name).toStdString());
    return files;
}

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The lines that differ, numbered, at most twenty: a wrong figure shows where it is.
std::string Differences(const QString& expected, const QString& actual)
{
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(want.size(), got.size()) && shown < 20; ++i) {
        const QString w = want.value(i, QStringLiteral("(brak wiersza)"));
        const QString g = got.value(i, QStringLiteral("(brak wiersza)"));
        if (w == g)
            continue;
        ++shown;
        out += QStringLiteral("line %1\n  expected: %2\n  actual:   %3\n")
                   .arg(i + 1)
                   .arg(w, g)
                   .toStdString();
    }
    return out;
}

// A file a step writes where its arguments say "golden:NAME": the run writes it into the test's
// folder and it is compared whole with the scenario's golden file NAME.
struct GoldenFile
{
    QString name;
    QString path;
};

QStringList WithGoldenPaths(const QStringList& arguments, const QString& folder,
                            QList<GoldenFile>& written)
{
    const QString prefix = QStringLiteral("golden:");
    QStringList out;
    for (const QString& a : arguments) {
        if (!a.startsWith(prefix)) {
            out << a;
            continue;
        }
        const GoldenFile file{a.mid(prefix.size()), folder + QStringLiteral("/golden-") +
                                                        QString::number(written.size()) +
                                                        QLatin1Char('-') + a.mid(prefix.size())};
        QFile::remove(file.path);
        written << file;
        out << file.path;
    }
    return out;
}

class ScenarioTest : public ::testing::TestWithParam<std::string>
{
protected:
    ScenarioTest()
    {
        tool.ok({"init", tool.root()});
        tool.ok({"firm", "add", "1", "Scenariusz Sp. z o.o."});
        tool.ok({"user", "add", "JAN", "Jan Nowak", "--rights", "41", "--admin"});
        tool.ok({"grant", "--user", "JAN", "--firm", "1", "--rights", "all"});
    }

    ToolResult cli(const QStringList& args, const QByteArray& input) const
    {
        return RunCli(tool, QStringList{"--firm", "1"} + args, input);
    }

    // One run of a step (`round` of its repeats); false stops the scenario. The files a step
    // writes in place of its "golden:" words are compared with the scenario's golden files.
    bool runStep(const ScenarioStep& step, int round)
    {
        QList<GoldenFile> written;
        const QStringList args = WithGoldenPaths(step.arguments, tool.dir(), written);
        const ToolResult r = step.program == QLatin1String("cli") ? cli(args, step.input)
                                                                  : tool.run(args, step.input);
        const int wanted = step.mustFail ? 1 : 0;
        EXPECT_EQ(r.exitCode, wanted) << "line " << step.line << " (run " << round << " of "
                                      << step.times << "): " << step.program.toStdString() << ' '
                                      << step.arguments.join(QLatin1Char(' ')).toStdString() << "\n"
                                      << r.out.toStdString() << r.err.toStdString();
        if (r.exitCode == wanted)
            for (const GoldenFile& file : std::as_const(written))
                compareGolden(file, step.line);
        return r.exitCode == wanted;
    }

    // The scenario's golden file NAME is "<scenario>.golden/NAME" beside it.
    void compareGolden(const GoldenFile& file, int line) const
    {
        const QFileInfo scenario(QString::fromStdString(GetParam()));
        const QString golden = scenario.path() + QLatin1Char('/') + scenario.completeBaseName() +
                               QStringLiteral(".golden/") + file.name;
        const QString actual = ReadText(file.path);
        if (qEnvironmentVariable("VORN_SCENARIO_REWRITE") == QLatin1String("1")) {
            QDir().mkpath(QFileInfo(golden).path());
            QFile f(golden);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << golden.toStdString();
            f.write(actual.toUtf8());
            std::cout << "rewritten: " << golden.toStdString() << "\n";
            return;
        }
        const QString expected = ReadText(golden);
        ASSERT_FALSE(expected.isEmpty())
            << "line " << line << ": no golden file " << golden.toStdString();
        EXPECT_EQ(Differences(expected, actual), "")
            << "line " << line << ": " << file.name.toStdString() << " differs from "
            << golden.toStdString();
    }

    // Reads the scenario and runs its steps, each followed by `afterStep`; false when a step
    // failed (the failure already reported).
    bool runScenario(const std::function<void(const ScenarioStep&)>& afterStep = {})
    {
        const QString script = ReadText(QString::fromStdString(GetParam()));
        EXPECT_FALSE(script.isEmpty()) << "no scenario in " << GetParam();
        QList<ScenarioStep> steps;
        try {
            steps = ReadScenario(script);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << GetParam() << ": " << e.what();
            return false;
        }
        for (const ScenarioStep& step : std::as_const(steps)) {
            for (int round = 1; round <= step.times; ++round)
                if (!runStep(step, round))
                    return false;
            if (afterStep)
                afterStep(step);
        }
        return !script.isEmpty();
    }

    AdminTool tool;
};

// The assets a successful "NOUN VERB" step names ("--all": every asset of the register).
QList<qint64> NamedAssets(const ScenarioStep& step, const QString& noun, const QString& verb,
                          Database& firm)
{
    const QStringList& args = step.arguments;
    const qsizetype at = args.indexOf(verb);
    if (step.mustFail || step.program != QLatin1String("cli") || at < 1 || args.at(at - 1) != noun)
        return {};
    QList<qint64> ids;
    if (args.contains(QStringLiteral("--all"))) {
        for (const Row& r : firm.rows(QStringLiteral("SELECT ID FROM %1").arg(tables::Assets)))
            ids << r.integer(QStringLiteral("ID"));
        return ids;
    }
    for (qsizetype i = at + 1; i < args.size() && !args.at(i).startsWith(QLatin1Char('-')); ++i) {
        bool ok = false;
        const qint64 id = args.at(i).toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// The steps after which an asset's plans are no longer what its whole-life plan foretold: a
// correction of the plan, a change of the asset's value, a write-down or its reversal.
QList<qint64> ReplannedAssets(const ScenarioStep& step, Database& firm)
{
    return NamedAssets(step, QStringLiteral("plan"), QStringLiteral("correct"), firm) +
           NamedAssets(step, QStringLiteral("asset"), QStringLiteral("change-value"), firm) +
           NamedAssets(step, QStringLiteral("asset"), QStringLiteral("revalue"), firm) +
           NamedAssets(step, QStringLiteral("asset"), QStringLiteral("write-down"), firm) +
           NamedAssets(step, QStringLiteral("asset"), QStringLiteral("reverse-write-down"), firm);
}

// The whole-life plans a scenario's steps leave: both kinds of each asset taken right after
// its first plan determination, and taken again after each correction of its plan or change
// of its value, the plans taken before it foretelling only the write-offs made until then.
class WholeLifePlans
{
public:
    void follow(const ScenarioStep& step, Database& firm)
    {
        for (const qint64 id :
             NamedAssets(step, QStringLiteral("plan"), QStringLiteral("determine"), firm))
            if (!m_determined.contains(id)) {
                m_determined << id;
                m_plans << TakeWholeLifePlans(firm, id);
            }
        for (const qint64 id : ReplannedAssets(step, firm)) {
            const qint64 last = LatestEvent(firm, id);
            for (WholeLifePlan& p : m_plans)
                if (p.asset == id && p.lastEvent == 0)
                    p.lastEvent = last;
            m_plans << TakeWholeLifePlans(firm, id);
        }
    }

    const QList<WholeLifePlan>& plans() const { return m_plans; }

private:
    QList<qint64> m_determined;
    QList<WholeLifePlan> m_plans;
};

// A scenario runs once for both of its checks: the firm it leaves is the one its expected file
// holds, and each asset's whole-life plan of both kinds, taken right after its first plan
// determination (and again after a correction of its plan), foretells the write-offs the
// scenario then makes, fiscal year by fiscal year to the grosz, ending at the value to
// depreciate. The figures are the scenario's own events, checked by hand in its header and its
// expected file. The same firm then makes the control file JPK_ST_KR of each year it wrote
// off, which must be valid and carry those events.
TEST_P(ScenarioTest, EndsAsItsExpectedFileSaysAndAsTheWholeLifePlanForetold)
{
    WholeLifePlans plans;
    if (!runScenario([&](const ScenarioStep& step) { plans.follow(step, *tool.firm(1)); }))
        return;

    const QString path = QString::fromStdString(GetParam());
    const std::unique_ptr<Database> firm = tool.firm(1);
    for (const WholeLifePlan& plan : plans.plans())
        EXPECT_EQ(WriteOffsAgainstPlan(*firm, plan), "");

    const QString actual = DumpFirm(*firm);
    const QString expectedPath = QFileInfo(path).path() + QLatin1Char('/') +
                                 QFileInfo(path).completeBaseName() + QStringLiteral(".expected");
    if (qEnvironmentVariable("VORN_SCENARIO_REWRITE") == QLatin1String("1")) {
        QFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << expectedPath.toStdString();
        f.write(actual.toUtf8());
        std::cout << "rewritten: " << expectedPath.toStdString() << "\n";
        return;
    }
    const QString expected = ReadText(expectedPath);
    ASSERT_FALSE(expected.isEmpty()) << "no expected file " << expectedPath.toStdString();
    EXPECT_EQ(Differences(expected, actual), "")
        << "to take the run's layout on purpose: VORN_SCENARIO_REWRITE=1, then read the diff";

    // The control file JPK_ST_KR of each year written off is valid and holds the year's events.
    for (const int year : YearsWrittenOff(*firm))
        EXPECT_EQ(JpkStKrAgainstEvents(tool, year), "") << "year " << year;
}

std::string ScenarioName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name =
        QFileInfo(QString::fromStdString(info.param)).completeBaseName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioTest, ::testing::ValuesIn(ScenarioFiles()),
                         ScenarioName);

} // namespace
