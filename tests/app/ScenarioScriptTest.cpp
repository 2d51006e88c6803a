/*
 * Google Test cases for ReadScenario. One parses a mixed scenario and checks each step's line,
 * program, arguments, input, repeat count and failure flag. The other feeds a table of unreadable
 * scenarios and requires each to throw a runtime_error whose message names the offending line.
 */
#include "ScenarioScript.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vorn::test;

namespace {

TEST(ScenarioScriptTest, ReadsStepsWithTheirInputRepeatsAndRefusals)
{
    const QList<ScenarioStep> steps =
        ReadScenario(QStringLiteral("# header\n"
                                    "\n"
                                    "cli year add --rok 2024 --end 31-12-2024\n"
                                    "cli tree add places --name \"Hala główna\" --analytic 1\n"
                                    "cli --year 2024 asset add <<\n"
                                    "{\"OKRESLENIE\": \"Tokarka\",\n"
                                    " \"STAWKA\": 10}\n"
                                    ".\n"
                                    "repeat 3 cli --year 2024 writeoff --all\n"
                                    "repeat 2 fails cli writeoff --all\n"
                                    "admin repair 1\n"));
    // The two input lines and the "." line are not steps, which leaves six.
    ASSERT_EQ(steps.size(), 6);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].program, "cli");
    // The quoted name stays one argument, keeping its space and its non-ASCII letters.
    EXPECT_EQ(steps[1].arguments,
              QStringList({"tree", "add", "places", "--name", "Hala główna", "--analytic", "1"}));
    EXPECT_EQ(steps[2].arguments, QStringList({"--year", "2024", "asset", "add"}));
    EXPECT_EQ(steps[2].input, "{\"OKRESLENIE\": \"Tokarka\",\n \"STAWKA\": 10}");
    EXPECT_EQ(steps[3].line, 9);
    EXPECT_EQ(steps[3].times, 3);
    EXPECT_FALSE(steps[3].mustFail);
    EXPECT_EQ(steps[4].times, 2);
    EXPECT_TRUE(steps[4].mustFail);
    EXPECT_EQ(steps[5].program, "admin");
    EXPECT_EQ(steps[5].arguments, QStringList({"repair", "1"}));
}

// A scenario the runner cannot read stops with the line, never runs half of it.
TEST(ScenarioScriptTest, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* line;
    };
    // Each case pairs a label for the trace with the scenario text and the "wiersz N" text its
    // error must contain.
    const Case cases[] = {
        {"unknown program", "cli year list\nvornst year list\n", "wiersz 2"},
        {"input never ended", "cli asset add <<\n{}\n", "wiersz 1"},
        {"repeat without a count", "repeat cli writeoff --all\n", "wiersz 1"},
        {"repeat of nothing", "repeat 0 cli writeoff --all\n", "wiersz 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that reads without throwing is a failure, and a throw must name the expected
        // line.
        try {
            ReadScenario(QString::fromUtf8(c.text));
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        }
    }
}

} // namespace
