/*
 * Exercises "firm set" and "firm show" on firm 7, added to a fresh installation without the demo.
 * A set command changes only the fields it names, normalises the values it stores, and refuses the
 * whole command when any one value fails its check, so even the valid values in it are not saved.
 * shown() reads the stored state back through the JSON form of "firm show".
 */
#include "AdminTool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Builds an argument list from UTF-8 literals, so Polish letters such as those in "Długa" reach
// the tool intact.
QStringList args(std::initializer_list<const char*> words)
{
    QStringList out;
    for (const char* w : words)
        out << QString::fromUtf8(w);
    return out;
}

class AdminFirmIdentity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so each test starts with firm 7 holding only its name.
        tool.ok({QStringLiteral("init"), tool.root()});
        tool.ok(args({"firm", "add", "7", "Nowa Firma"}));
    }
    QJsonObject shown() const
    {
        const ToolResult r = tool.ok(args({"firm", "show", "7", "--json"}));
        // The whole standard output is parsed as one JSON object; output that is not an object
        // gives an empty object, and the checks below then fail.
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }
    AdminTool tool;
};

TEST_F(AdminFirmIdentity, SetStoresTheGivenFieldsAndKeepsTheOthers)
{
    tool.ok(args({"firm",
                  "set",
                  "7",
                  "--nip",
                  "PL 123-456-32-18",
                  "--regon",
                  "123456785",
                  "--tax-office",
                  "1471",
                  "--province",
                  "mazowieckie",
                  "--county",
                  "Warszawa",
                  "--commune",
                  "Warszawa",
                  "--city",
                  "Warszawa",
                  "--street",
                  "Długa",
                  "--house",
                  "5",
                  "--flat",
                  "2",
                  "--postcode",
                  "00-238"}));
    // An empty value clears a field: --flat "" empties the flat set above, while the untouched
    // fields keep their values.
    tool.ok(args({"firm", "set", "7", "--name", "Nowa Firma Spółka z o.o.", "--flat", ""}));
    const QJsonObject firm = shown();
    EXPECT_EQ(firm.value("number").toInt(), 7);
    EXPECT_EQ(firm.value("name").toString(), QStringLiteral("Nowa Firma Spółka z o.o."));
    // The NIP is stored as its ten digits alone: "PL 123-456-32-18" loses its prefix, spaces and
    // dashes.
    EXPECT_EQ(firm.value("nip").toString(), QStringLiteral("1234563218"));
    EXPECT_EQ(firm.value("regon").toString(), QStringLiteral("123456785"));
    EXPECT_EQ(firm.value("tax-office").toString(), QStringLiteral("1471"));
    EXPECT_EQ(firm.value("street").toString(), QStringLiteral("Długa"));
    EXPECT_EQ(firm.value("flat").toString(), QString());
    EXPECT_EQ(firm.value("postcode").toString(), QStringLiteral("00-238"));

    const ToolResult text = tool.ok(args({"firm", "show", "7"}));
    // The text form labels the tax office code in Polish.
    EXPECT_TRUE(text.out.contains(QStringLiteral("Kod urzędu skarbowego: 1471")));
}

TEST_F(AdminFirmIdentity, WrongNumbersAreRefusedAndNothingChanges)
{
    // A valid NIP is stored first, so the end of the test can show that refused values do not
    // overwrite it.
    tool.ok(args({"firm", "set", "7", "--nip", "1234563218"}));
    const struct
    {
        const char* option;
        const char* value;
        const char* message;
    } cases[] = {
        {"--nip", "1234563217", "NIP 1234563217 ma błędną cyfrę kontrolną."},
        {"--regon", "123456786", "REGON 123456786 ma błędną cyfrę kontrolną."},
        {"--tax-office", "147", "Kod urzędu skarbowego musi składać się z 4 cyfr."},
        {"--postcode", "00238", "Kod pocztowy należy podać w postaci 00-000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Each command pairs a valid --city with one bad value; the city must still be empty
        // afterwards, which proves nothing of the command was saved.
        const ToolResult r =
            tool.run(args({"firm", "set", "7", "--city", "Radom", c.option, c.value}));
        // Only a nonzero exit is required, not a particular code.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    const QJsonObject firm = shown();
    EXPECT_EQ(firm.value("nip").toString(), QStringLiteral("1234563218"));
    EXPECT_EQ(firm.value("city").toString(), QString());
}

TEST_F(AdminFirmIdentity, UnknownFirmIsRefused)
{
    const ToolResult r = tool.run(args({"firm", "set", "8", "--nip", "1234563218"}));
    EXPECT_NE(r.exitCode, 0);
    // The message only has to name the firm number.
    EXPECT_TRUE(r.err.contains(QStringLiteral("8"))) << r.err.toStdString();
}

} // namespace
} // namespace vorn::test
