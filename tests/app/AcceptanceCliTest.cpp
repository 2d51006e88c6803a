/*
 * Runs the vornst-cli commands for accepting assets, listing their events and handling the posting
 * orders an acceptance can bring. Each test works on a demo installation that the fixture's
 * constructor sets up anew. Every test calls the tool through cli(), reads the exit code, the text
 * or --json output and the error stream, and then checks the firm's tables directly through
 * tool.firm(1). The dates that set() writes decide which acceptance date is proposed and which
 * dates are refused. Exit code 0 means success, 1 a refusal by the data, and 2 a malformed or
 * missing argument or an unknown scheme.
 */
#include "CliRun.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// vornst-cli on the demo installation, whose assets 1 to 4 are entered and not accepted.
class AcceptanceCliTest : public ::testing::Test
{
protected:
    // The year is read once and used by set(), by date() and by every expected document number,
    // all of which embed it, as in YEAR/02/01/OT/0001.
    AcceptanceCliTest() : rok(QDate::currentDate().year())
    {
        // The demo must exist before tool.firm(1) is opened below, because set() updates its asset
        // rows.
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        // Fixed dates within the demo's year: assets 2 and 3 in use from 1 February and
        // depreciated from 1 March, asset 4 bought and in use from 10 June.
        auto firm = tool.firm(1);
        set(*firm, 2, QDate(rok, 2, 1), QDate(rok, 3, 1));
        set(*firm, 3, QDate(rok, 2, 1), QDate(rok, 3, 1));
        set(*firm, 4, QDate(rok, 6, 10), QDate(rok, 7, 1));
    }

    // Writes one date into both the purchase and the in-use column of asset id, and another into
    // both depreciation-start columns, binding :d and :s twice each.
    static void set(Database& firm, int id, const QDate& inUse, const QDate& start)
    {
        firm.exec(QStringLiteral("UPDATE F00004ST SET DATA_NABYCIA = :d, DATA_PRZYJ = :d, "
                                 "POCZ_AMORTYZACJI = :s, POD_POCZ_AMORT = :s WHERE ID = :id"),
                  {{QStringLiteral("d"), inUse},
                   {QStringLiteral("s"), start},
                   {QStringLiteral("id"), id}});
    }

    // Every command goes through RunCli with this fixture's installation, so all calls in a test
    // share its data.
    ToolResult cli(const QStringList& args) const { return RunCli(tool, args); }

    // Gives a day of the fixture's year in the dd-MM-yyyy form that the CLI takes for --date and
    // prints in text lists; date(2, 1) yields "01-02-" followed by the year.
    QString date(int month, int day) const
    {
        return QDate(rok, month, day).toString(QStringLiteral("dd-MM-yyyy"));
    }

    int rok;
    AdminTool tool;
};

TEST_F(AcceptanceCliTest, AcceptsOneAssetOrSeveralAndListsTheirEvents)
{
    // With no --date the acceptance takes the proposed date, 1 February for asset 2, which is why
    // its document number holds /02/01/.
    auto one = cli({QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("2")});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    // The demo numbers acceptance documents automatically, by month.
    EXPECT_TRUE(one.out.contains(
        QStringLiteral("2\tKserokopiarka wielofunkcyjna\t%1/02/01/OT/0001").arg(rok)))
        << one.out.toStdString();

    // A second acceptance of the same asset is refused with exit 1.
    auto again = cli({QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("2")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Środek został już przyjęty.")));

    // Several: the earliest proposed date, 1 February, precedes the purchase of asset 4; the
    // accepted one is refused with its line; the third goes on.
    auto several = cli({QStringLiteral("--json"), QStringLiteral("asset"), QStringLiteral("accept"),
                        QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")});
    // The exit is 0 although two of the three assets are refused: each refusal goes to the error
    // stream with the asset's name, and the other assets are still accepted.
    ASSERT_EQ(several.exitCode, 0) << several.err.toStdString();
    const QJsonArray accepted = QJsonDocument::fromJson(several.out.toUtf8()).array();
    // The JSON array lists accepted assets only, so here it has one element, asset 3.
    ASSERT_EQ(accepted.size(), 1) << several.out.toStdString();
    EXPECT_EQ(accepted[0].toObject().value(QStringLiteral("ID")).toInt(), 3);
    // The numbering carries on from asset 2's document in the same month, giving 0002 after 0001.
    EXPECT_EQ(accepted[0].toObject().value(QStringLiteral("NUMERDOK")).toString(),
              QStringLiteral("%1/02/01/OT/0002").arg(rok));
    EXPECT_TRUE(several.err.contains(QStringLiteral("Kserokopiarka wielofunkcyjna - środek został "
                                                    "przyjęty")))
        << several.err.toStdString();
    EXPECT_TRUE(several.err.contains(QStringLiteral("Regały magazynowe - Data operacji poprzedza "
                                                    "datę nabycia")))
        << several.err.toStdString();

    auto events = cli({QStringLiteral("--json"), QStringLiteral("event"), QStringLiteral("list"),
                       QStringLiteral("3")});
    ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(events.out.toUtf8()).array();
    // Asset 3 has been accepted once, so it has exactly one event, of type 1, dated on its
    // acceptance date.
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject e = rows[0].toObject();
    EXPECT_EQ(e.value(QStringLiteral("TYP")).toInt(), 1);
    EXPECT_EQ(e.value(QStringLiteral("ID_SRODKA")).toInt(), 3);
    EXPECT_EQ(e.value(QStringLiteral("DATA1")).toString(), QDate(rok, 2, 1).toString(Qt::ISODate));
    EXPECT_EQ(e.value(QStringLiteral("KOMENTARZ")).toString(),
              QStringLiteral("Przyjęcie środka trwałego do programu"));
    // Left without a document on purpose.
    auto bare = cli({QStringLiteral("--json"), QStringLiteral("asset"), QStringLiteral("accept"),
                     QStringLiteral("4"), QStringLiteral("--no-document")});
    ASSERT_EQ(bare.exitCode, 0) << bare.err.toStdString();
    // --no-document leaves NUMERDOK null in the JSON output.
    EXPECT_TRUE(QJsonDocument::fromJson(bare.out.toUtf8())
                    .array()[0]
                    .toObject()
                    .value(QStringLiteral("NUMERDOK"))
                    .isNull());
    // Three acceptances have succeeded (assets 2, 3 and 4), but the bare one adds no row here, so
    // the count is 2.
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00010ST")).toInt(), 2);

    auto text = cli({QStringLiteral("event"), QStringLiteral("list"), QStringLiteral("3")});
    // The text form starts with the event date in dd-MM-yyyy, then the type, separated by tabs.
    EXPECT_TRUE(text.out.contains(date(2, 1) + QStringLiteral("\t1\tPrzyjęcie środka")))
        << text.out.toStdString();
}

TEST_F(AcceptanceCliTest, QuestionsAreAnsweredNoUnlessToldYes)
{
    // 15 March is after the start of depreciation on 1 March: moving it is asked.
    const QStringList accept{QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("3"),
                             QStringLiteral("--date"), date(3, 15)};
    // Without --yes the question is answered No, so the acceptance is refused with exit 1.
    auto no = cli(accept);
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE(no.err.contains(QStringLiteral("Daty rozpoczęcia amortyzacji poprzedzają datę "
                                               "przyjęcia")))
        << no.err.toStdString();
    // --yes is a global option, so it is placed before the subcommand.
    auto yes = cli(QStringList{QStringLiteral("--yes")} + accept);
    ASSERT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    // Once the move is agreed, the book depreciation start equals the acceptance date, 15 March.
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT POCZ_AMORTYZACJI FROM F00004ST WHERE ID = 3"))
                  .toString(),
              QDate(rok, 3, 15).toString(Qt::ISODate));
}

TEST_F(AcceptanceCliTest, BadInputIsToldAndNothingIsAccepted)
{
    // Each case pairs a command line with its expected exit code and a fragment of its error
    // message.
    struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"no asset", {"asset", "accept"}, 2, "podaj identyfikatory środków"},
        {"not a number", {"asset", "accept", "abc"}, 2, "identyfikator środka"},
        {"bad date", {"asset", "accept", "2", "--date", "31-02-2020"}, 2, "niepoprawna data"},
        {"unknown asset among others",
         {"asset", "accept", "2", "999"},
         1,
         "Nie znaleziono środka trwałego o identyfikatorze 999."},
        {"unknown asset's events", {"event", "list", "999"}, 1, "o identyfikatorze 999"},
    };
    for (const auto& c : cases) {
        auto r = cli(c.args);
        // The case name is streamed into each failure message so that a failing case can be found.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << r.err.toStdString();
    }
    // F00007ST stays empty after all the cases, so the valid asset 2 named beside 999 was not
    // accepted either: one unknown id stops the whole command.
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST")).toInt(), 0);
}

// The demo's "PK" numbering asks before an order ("Wyświetlaj potwierdzenie") and its one
// scheme "PODSTAWOWY" posts an acceptance as "P", the initial value, 010-place / 080.
TEST_F(AcceptanceCliTest, AnOrderNamedOnTheCommandLineIsSavedWithTheAcceptanceAndRunsItsCourse)
{
    // Naming a scheme with --order-scheme makes the order together with the acceptance, without
    // --yes.
    auto accepted =
        cli({QStringLiteral("--json"), QStringLiteral("asset"), QStringLiteral("accept"),
             QStringLiteral("2"), QStringLiteral("--order-scheme"), QStringLiteral("PODSTAWOWY")});
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    // The order number takes the acceptance date and the PK symbol, and is the first in its
    // series.
    const QString number = QStringLiteral("%1/02/01/PK/0001").arg(rok);
    EXPECT_EQ(QJsonDocument::fromJson(accepted.out.toUtf8())
                  .array()[0]
                  .toObject()
                  .value(QStringLiteral("PK"))
                  .toString(),
              number)
        << accepted.out.toStdString();

    auto list = cli({QStringLiteral("--json"), QStringLiteral("order"), QStringLiteral("list")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonArray orders = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(orders.size(), 1);
    // The order ID is turned into text once, because every later command and query takes it as an
    // argument.
    const QString id = QString::number(orders[0].toObject().value(QStringLiteral("ID")).toInt());
    // Issued and posted on the acceptance date, as the dialog proposes.
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("DATAWYST")).toString(),
              QDate(rok, 2, 1).toString(Qt::ISODate));
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("DATAKSIEG")).toString(),
              QDate(rok, 2, 1).toString(Qt::ISODate));

    // One line: the initial value of the copier, 8 500.00, debit 010-place, credit 080.
    auto show =
        cli({QStringLiteral("--json"), QStringLiteral("order"), QStringLiteral("show"), id});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    const QJsonObject order = QJsonDocument::fromJson(show.out.toUtf8()).object();
    const QJsonArray lines = order.value(QStringLiteral("POZYCJE")).toArray();
    ASSERT_EQ(lines.size(), 1) << show.out.toStdString();
    // 8500.00 is the copier's initial value, the only amount the acceptance line posts.
    EXPECT_DOUBLE_EQ(lines[0].toObject().value(QStringLiteral("KWOTA")).toDouble(), 8500.00);
    EXPECT_EQ(lines[0].toObject().value(QStringLiteral("OPERACJA")).toString(),
              QStringLiteral("Przyjęcie ST/0002"));
    EXPECT_TRUE(lines[0]
                    .toObject()
                    .value(QStringLiteral("KONTOWN"))
                    .toString()
                    .startsWith(QStringLiteral("010-")));
    EXPECT_EQ(lines[0].toObject().value(QStringLiteral("KONTOMA")).toString(),
              QStringLiteral("080"));
    auto firm = tool.firm(1);
    // Reads LONG2 from asset 2's row in F00007ST; the test expects it to hold the order's ID while
    // the order exists and 0 after the order is deleted.
    const auto eventOrder = [&firm] {
        return firm->scalar(QStringLiteral("SELECT LONG2 FROM F00007ST WHERE ID_SRODKA = 2"))
            .toLongLong();
    };
    EXPECT_EQ(eventOrder(), id.toLongLong());

    // Reads the order's ZAKSIEGOWANE flag, which the test expects to be "N" before approval and
    // "T" after it.
    const auto state = [&firm, &id] {
        return firm
            ->scalar(QStringLiteral("SELECT ZAKSIEGOWANE FROM F00008ST WHERE ID = :id"),
                     {{QStringLiteral("id"), id}})
            .toString();
    };
    // Builds "order <action> <id>" and adds --yes after the id only when asked; id is captured by
    // reference and lives for the whole test.
    const auto run = [this, &id](const char* action, bool yes) {
        QStringList args{QStringLiteral("order"), QString::fromLatin1(action), id};
        if (yes)
            args << QStringLiteral("--yes");
        return cli(args);
    };
    // The question is answered No without --yes: nothing changes.
    auto no = run("approve", false);
    // Approval asks a question; without --yes it is answered No, so the exit is 1 and the state
    // stays "N".
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_EQ(state(), QStringLiteral("N"));
    ASSERT_EQ(run("approve", true).exitCode, 0);
    EXPECT_EQ(state(), QStringLiteral("T"));
    // An approved order cannot be deleted: the exit is 1 with "Dokument zaksięgowany.".
    auto booked = run("delete", true);
    EXPECT_EQ(booked.exitCode, 1);
    EXPECT_TRUE(booked.err.contains(QStringLiteral("Dokument zaksięgowany.")))
        << booked.err.toStdString();
    // Unapproving returns the order to "N", which the final delete needs.
    ASSERT_EQ(run("unapprove", true).exitCode, 0);
    EXPECT_EQ(state(), QStringLiteral("N"));

    const QString pdf = tool.dir() + QStringLiteral("/pk.pdf");
    auto print =
        cli({QStringLiteral("order"), QStringLiteral("print"), id, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first bytes are checked, because a PDF file begins with "%PDF".
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // Deleted, its event awaits an order again.
    ASSERT_EQ(run("delete", true).exitCode, 0);
    // Deleting the order removes it and its lines from F00008ST and F00009ST, and resets the
    // event's LONG2 to 0.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00008ST")).toInt(), 0);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00009ST")).toInt(), 0);
    EXPECT_EQ(eventOrder(), 0);
}

TEST_F(AcceptanceCliTest, AnOrderThatCannotBeMadeGivesTheAcceptanceUpUnlessNoneWasNamed)
{
    auto firm = tool.firm(1);
    // Counts the rows of the table named in the query text; the names come only from the literals
    // below.
    const auto count = [&firm](const char* table) {
        return firm->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    };
    struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    } refused[] = {
        {"unknown scheme", {"--order-scheme", "INNY"}, 2, "Brak schematu \"INNY\"."},
        {"issued before the acceptance on 1 February",
         {"--order-scheme", "PODSTAWOWY", "--order-date", "31-01-%1"},
         1,
         "Data wystawienia PK poprzedza datę wydarzenia z nim związanego."},
        {"posted before issued",
         {"--order-scheme", "PODSTAWOWY", "--order-date", "10-02-%1", "--posting-date", "09-02-%1"},
         1,
         "Data księgowania PK poprzedza datę wystawienia PK."},
        {"a date without a scheme", {"--order-date", "10-02-%1"}, 2, "wymagają --order-scheme"},
    };
    // Every case starts from the same "asset accept 2" and appends its own options.
    for (const auto& c : refused) {
        QStringList args{QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("2")};
        for (const QString& a : c.args)
            args << (a.contains(QLatin1Char('%')) ? a.arg(rok) : a);
        auto r = cli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << r.err.toStdString();
        // Neither the acceptance nor the order.
        EXPECT_EQ(count("F00007ST"), 0) << c.name;
        EXPECT_EQ(count("F00010ST"), 0) << c.name;
        EXPECT_EQ(count("F00008ST"), 0) << c.name;
    }

    // Without a scheme named the question is answered No.
    ASSERT_EQ(
        cli({QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("2")}).exitCode, 0);
    // With no scheme and no --yes, no order is made, yet the acceptance still succeeds.
    EXPECT_EQ(count("F00008ST"), 0);

    // With an order after every operation, the first scheme; issued on the acceptance date.
    firm->exec(QStringLiteral("UPDATE F00015ST SET PKWSZYSTKIE = 'T' WHERE SYMBOL = 'PK'"));
    // With PKWSZYSTKIE set for the PK numbering, accepting asset 3 makes an order although no
    // scheme is named.
    auto always = cli({QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("3")});
    ASSERT_EQ(always.exitCode, 0) << always.err.toStdString();
    // The number is PK/0001 because none of the earlier attempts left an order behind.
    EXPECT_TRUE(
        always.out.contains(QStringLiteral("Polecenie księgowania %1/02/01/PK/0001").arg(rok)))
        << always.out.toStdString();
    // The order made for asset 3 has one line.
    EXPECT_EQ(count("F00009ST"), 1);
}

// An order made later of an event, as the events browser makes it: once only.
TEST_F(AcceptanceCliTest, AnEventIsPostedByOneOrderOnly)
{
    // Accepting without a scheme leaves the event with no order.
    ASSERT_EQ(
        cli({QStringLiteral("asset"), QStringLiteral("accept"), QStringLiteral("2")}).exitCode, 0);
    auto firm = tool.firm(1);
    // The event is found by its asset, since only asset 2 has been accepted.
    const QString event = QString::number(
        firm->scalar(QStringLiteral("SELECT ID FROM F00007ST WHERE ID_SRODKA = 2")).toLongLong());
    const QStringList make{QStringLiteral("order"), QStringLiteral("make"), event};
    auto first = cli(make);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("%1/02/01/PK/0001").arg(rok)))
        << first.out.toStdString();
    auto second = cli(make);
    // The second "make" finds an order already made for the event and is refused with exit 1.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(
        QStringLiteral("Polecenie księgowania dla wybranego wydarzenia już istnieje.")))
        << second.err.toStdString();
    // Only the first order exists.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00008ST")).toInt(), 1);
}

} // namespace
