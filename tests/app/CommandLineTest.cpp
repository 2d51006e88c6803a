/*
 * Runs a small Program in-process, with QBuffers standing in for its three streams, and checks how
 * it parses a command line and maps outcomes to exit codes. testProgram registers three commands
 * in two groups that share one lambda. The lambda records into a Seen what the Invocation held,
 * then picks a result by its first argument. The table test covers where options may stand,
 * refusals with exit 2, error mapping and help. The second test checks that the usage text is
 * printed only when the command line itself is at fault.
 */
#include "app/cmdline/Invocation.h"
#include "app/cmdline/Program.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::cmdline;

namespace {

// What the command saw.
struct Seen
{
    QStringList arguments;
    QString root;
    QString rok;
    // Defaults to false, so cases that never pass --json expect false.
    bool json = false;
};

// A program of two groups; "year add" fails as its first argument asks.
Program testProgram(Seen& seen)
{
    // The lambda captures seen by reference, so the caller's Seen shows the last call after run.
    // "bad" gives a ValidationError, which exits 2 with a "prog: " prefix and no usage. "refused"
    // gives a VornError, which exits 1 and prints "BŁĄD NR" with its code. "usage" gives a
    // UsageError, which exits 2 with the command's usage line.
    const auto record = [&seen](const Invocation& inv) {
        seen = {inv.arguments(), inv.value(QStringLiteral("root"), {}),
                inv.value(QStringLiteral("rok"), {}), inv.flag(QStringLiteral("json"))};
        const QString first = inv.arguments().value(0);
        if (first == QLatin1String("bad"))
            throw ValidationError(QStringLiteral("pole X: oczekiwano liczby"));
        if (first == QLatin1String("refused"))
            throw VornError(QStringLiteral("odmowa"), QStringLiteral("AD_0001"));
        if (first == QLatin1String("usage"))
            throw UsageError(QStringLiteral("brak argumentu Y"));
        return ExitOk;
    };
    // root has a value name and so takes a value. json has an empty value name and is a switch,
    // which is why "--json=1" is refused.
    Program program(QStringLiteral("prog"),
                    {{QStringLiteral("root"), QStringLiteral("KATALOG"), QStringLiteral("a")},
                     {QStringLiteral("json"), {}, QStringLiteral("b")}});
    // Only "year add" declares --rok, so the same option given to "year list" is refused as
    // another command's option.
    program.add(
        {{{QStringLiteral("year"), QStringLiteral("list")}, {}, QStringLiteral("c"), {}, record},
         {{QStringLiteral("year"), QStringLiteral("add")},
          QStringLiteral("--rok N"),
          QStringLiteral("d"),
          {{QStringLiteral("rok"), QStringLiteral("N"), QStringLiteral("e")}},
          record}});
    // A second group makes "plan erase" a known first word with an unknown command after it.
    program.add({{{QStringLiteral("plan"), QStringLiteral("compute")},
                  {},
                  QStringLiteral("f"),
                  {},
                  record}});
    return program;
}

TEST(CommandLine, OptionsAnywhereOneMeaningAndTheExitCodes)
{
    struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* err; // a part of stderr, or of stdout for the help
        // These are the positional arguments left after options and a lone "--" are removed.
        QStringList arguments;
        // Empty when --rok is absent, because the lambda reads it with an empty default.
        const char* rok;
        bool json;
    } cases[] = {
        {"options before", {"--root", "R", "year", "add", "--rok", "5"}, 0, "", {}, "5", false},
        {"options after, with =", {"year", "add", "--rok=5", "--root=R"}, 0, "", {}, "5", false},
        {"switch after", {"year", "list", "--json"}, 0, "", {}, "", true},
        {"words in any case", {"YEAR", "List", "x"}, 0, "", {"x"}, "", false},
        {"-- ends the options", {"year", "add", "--", "--rok"}, 0, "", {"--rok"}, "", false},
        {"another command's option",
         {"year", "list", "--rok", "5"},
         2,
         "polecenie \"year list\" nie przyjmuje opcji --rok",
         {},
         "",
         false},
        {"unknown option",
         {"year", "list", "--colour"},
         2,
         "nieznana opcja --colour",
         {},
         "",
         false},
        {"value missing",
         {"year", "add", "--rok"},
         2,
         "opcja --rok wymaga wartości",
         {},
         "",
         false},
        {"option twice",
         {"--root", "A", "year", "list", "--root", "B"},
         2,
         "podana więcej niż raz",
         {},
         "",
         false},
        {"switch with a value",
         {"year", "list", "--json=1"},
         2,
         "nie przyjmuje wartości",
         {},
         "",
         false},
        {"no command", {"--json"}, 2, "nie podano polecenia", {}, "", false},
        {"half a command", {"year"}, 2, "nieznane polecenie \"year\"", {}, "", false},
        {"bad input",
         {"year", "add", "bad"},
         2,
         "prog: pole X: oczekiwano liczby",
         {"bad"},
         "",
         false},
        {"refused",
         {"year", "add", "refused"},
         1,
         "prog: BŁĄD NR AD_0001.",
         {"refused"},
         "",
         false},
        {"usage from the command",
         {"year", "add", "usage"},
         2,
         "Użycie: prog [opcje] year add --rok N",
         {"usage"},
         "",
         false},
        {"help", {"--help"}, 0, "Polecenia:", {}, "", false},
        {"help of a command",
         {"year", "add", "--colour", "--help"},
         0,
         "Użycie: prog",
         {},
         "",
         false},
    };
    // A fresh Seen and Program for each case keep one case's recording from leaking into the next.
    // "help of a command" exits 0 even with an unknown option, so help takes precedence.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        const Program program = testProgram(seen);
        QBuffer in, out, err;
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        EXPECT_EQ(program.run(c.args, &in, &out, &err), c.exitCode);
        // Help succeeds and writes to stdout, so its text is searched there. Every other case
        // searches stderr, where an empty expected part always matches.
        const QString text =
            QString::fromUtf8(c.exitCode == 0 && !out.data().isEmpty() ? out.data() : err.data());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.err))) << text.toStdString();
        // Recorded values are compared only when the command ran and printed nothing. Help cases
        // print and never call the command, so their Seen stays at its defaults.
        if (c.exitCode == 0 && out.data().isEmpty()) {
            EXPECT_EQ(seen.arguments, c.arguments);
            EXPECT_EQ(seen.rok, QString::fromLatin1(c.rok));
            EXPECT_EQ(seen.json, c.json);
            EXPECT_TRUE(err.data().isEmpty());
        }
    }
}

// Bad input names the field without the usage; a refusal carries its code; an unknown
// command gets the usage.
TEST(CommandLine, UsageOnlyWhereTheCommandLineIsAtFault)
{
    Seen seen;
    const Program program = testProgram(seen);
    QBuffer in, out, err;
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    EXPECT_EQ(program.run({"year", "add", "bad"}, &in, &out, &err), ExitBadInput);
    EXPECT_FALSE(err.data().contains("Użycie"));
    // Emptying and rewinding the buffer lets the second run's stderr be checked on its own.
    err.buffer().clear();
    err.seek(0);
    // An unknown command within a known group is a command-line fault, so it exits with
    // ExitBadInput and prints the usage.
    EXPECT_EQ(program.run({"plan", "erase"}, &in, &out, &err), ExitBadInput);
    EXPECT_TRUE(QString::fromUtf8(err.data()).contains(QStringLiteral("Użycie: prog")));
    EXPECT_TRUE(out.data().isEmpty());
}

} // namespace
