#include "CliRun.h"

#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "store/FirmFiscalYears.h"
#include "store/Workplace.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// vornst-cli on the demo installation: firm 1 with its places ("Biuro" 1, "Magazyn" 2),
// kinds ("Wyposażenie" 6), groups and the classification "Tabela 2016"; its year is the
// current calendar year.
class AssetCliTest : public ::testing::Test
{
protected:
    AssetCliTest() { tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")}); }

    ToolResult cli(const QStringList& args, const QByteArray& input = {}) const
    {
        return RunCli(tool, args, input);
    }

    static QString year() { return QString::number(QDate::currentDate().year()); }

    // A desk lamp bought and taken into use on 2 January of this year.
    QByteArray lamp(const QString& number) const
    {
        return QStringLiteral("{\"OKRESLENIE\": \"Lampa biurowa\", \"NUMER_EWID\": \"%1\", "
                              "\"WARTOSC_POCZ\": 1250.40, \"STAWKA\": 20, \"IDUZYT\": 1, "
                              "\"IDRODZ\": 6, \"KRST\": \"809\", \"DATA_NABYCIA\": \"%2-01-02\", "
                              "\"DATA_PRZYJ\": \"%2-01-02\", \"POCZ_AMORT_R\": \"%2-02-01\", "
                              "\"POCZ_AMORTYZACJI\": \"%2-02-01\"}")
            .arg(number, year())
            .toUtf8();
    }

    QJsonObject shown(qint64 id) const
    {
        const ToolResult r = cli({"asset", "show", QString::number(id), "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    AdminTool tool;
};

TEST_F(AssetCliTest, AddShowAndEditAsTheCard)
{
    const ToolResult added = cli({"asset", "add", "--json", "--group", "2"}, lamp("ST/0500"));
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const qint64 id = QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger();
    ASSERT_GT(id, 0);

    QJsonObject asset = shown(id);
    EXPECT_EQ(asset["OKRESLENIE"].toString(), "Lampa biurowa");
    EXPECT_EQ(asset["WART_ZAKT"].toDouble(), 1250.40); // filled from the initial value
    EXPECT_EQ(asset["STAWKA"].toDouble(), 20.0);       // given after the symbol's rate
    EXPECT_EQ(asset["KST_VER"].toInt(), 3);
    EXPECT_EQ(asset["RODZ"].toString(), "R");
    EXPECT_EQ(asset["DATA_PRZYJ"].toString(), year() + "-01-02");
    EXPECT_EQ(asset["BOB"].toString(), "N");
    EXPECT_TRUE(asset["POD_METODA_AMORT"].isNull());
    auto firm = tool.firm(1);
    EXPECT_EQ(
        firm->scalar(QStringLiteral("SELECT ID_G FROM F00005ST WHERE ID_S = %1").arg(id)).toInt(),
        2);

    // 25 % is above the 20 % of the symbol: the notice is confirmed.
    const ToolResult edited = cli({"asset", "edit", QString::number(id), "--yes"},
                                  R"({"STAWKA": 25, "WSPOLCZYNNIK": 0, "UWAGI": "przy oknie"})");
    ASSERT_EQ(edited.exitCode, 0) << edited.err.toStdString();
    asset = shown(id);
    EXPECT_EQ(asset["STAWKA"].toDouble(), 25.0);
    EXPECT_EQ(asset["WSPOLCZYNNIK"].toDouble(), 1.0); // 0 becomes 1 on leaving the field
    EXPECT_EQ(asset["UWAGI"].toString(), "przy oknie");

    // What show prints, edit takes back unchanged.
    const QByteArray all = QJsonDocument(asset).toJson();
    EXPECT_EQ(cli({"asset", "edit", QString::number(id)}, all).exitCode, 0);
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00012ST").toInt(), 0); // no lock left
}

// The data for the tax office's control file go with the card's columns and come back with
// them; a code out of its list is refused before anything is saved.
TEST_F(AssetCliTest, ControlFileColumnsGoWithTheCard)
{
    QByteArray json = lamp("ST/0501");
    json.chop(1);
    json += R"(, "WNIP": "N", "RODZAJ_NAB": "F"})";
    const ToolResult added = cli({"asset", "add", "--json"}, json);
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const qint64 id = QJsonDocument::fromJson(added.out.toUtf8()).object()["ID"].toInteger();
    EXPECT_EQ(shown(id)["RODZAJ_NAB"].toString(), "F");

    const ToolResult edited =
        cli({"asset", "edit", QString::number(id)}, R"({"PRZYCZYNA_WYKR": "k", "NKUP_PROC": 20})");
    ASSERT_EQ(edited.exitCode, 0) << edited.err.toStdString();
    QJsonObject asset = shown(id);
    EXPECT_EQ(asset["PRZYCZYNA_WYKR"].toString(), "K");
    EXPECT_EQ(asset["NKUP_PROC"].toDouble(), 20.0);
    EXPECT_EQ(asset["RODZAJ_NAB"].toString(), "F");
    EXPECT_EQ(asset["OKRESLENIE"].toString(), "Lampa biurowa");

    const ToolResult refused =
        cli({"asset", "edit", QString::number(id)}, R"({"UWAGI": "nowa", "RODZAJ_NAB": "Q"})");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("RODZAJ_NAB")) << refused.err.toStdString();
    asset = shown(id);
    EXPECT_EQ(asset["UWAGI"].toString(), "");
    EXPECT_EQ(asset["RODZAJ_NAB"].toString(), "F");

    // Deleted with the asset.
    ASSERT_EQ(cli({"asset", "delete", QString::number(id), "--yes"}).exitCode, 0);
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM F00023ST WHERE ID = %1").arg(id))
                  .toInt(),
              0);
}

// The card and its data for the control file are one save: when the write of the latter fails
// (here its table refuses an intangible), neither the new asset nor the edit is kept.
TEST_F(AssetCliTest, ControlFileColumnsAreSavedWithTheCardOrNotAtAll)
{
    const ToolResult first = cli({"asset", "add", "--json"}, lamp("ST/0502"));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const qint64 id = QJsonDocument::fromJson(first.out.toUtf8()).object()["ID"].toInteger();
    {
        auto firm = tool.firm(1);
        firm->exec(QStringLiteral("DROP TABLE F00023ST"));
        firm->exec(QStringLiteral(
            "CREATE TABLE F00023ST (ID INTEGER NOT NULL PRIMARY KEY, WNIP VARCHAR(1) "
            "CHECK (WNIP <> 'T'), RODZAJ_NAB VARCHAR(1), PRZYCZYNA_WYKR VARCHAR(1), "
            "NR_KSEF VARCHAR(36), NKUP_PROC DOUBLE PRECISION)"));
    }
    QByteArray json = lamp("ST/0503");
    json.chop(1);
    json += R"(, "WNIP": "T"})";
    EXPECT_NE(cli({"asset", "add", "--json"}, json).exitCode, 0);
    EXPECT_EQ(
        tool.firm(1)->scalar("SELECT COUNT(*) FROM F00004ST WHERE NUMER_EWID = 'ST/0503'").toInt(),
        0);

    EXPECT_NE(
        cli({"asset", "edit", QString::number(id)}, R"({"UWAGI": "nowa", "WNIP": "T"})").exitCode,
        0);
    EXPECT_EQ(shown(id)["UWAGI"].toString(), "");
    EXPECT_EQ(tool.firm(1)->scalar("SELECT COUNT(*) FROM F00023ST").toInt(), 0);
}

// Taken into use on 20 January with no start given: depreciation starts on 1 February, book
// and tax, not in the month after the day the command ran; a start given is kept.
TEST_F(AssetCliTest, StartsNotGivenFollowTheAcceptanceDate)
{
    const QString common = QStringLiteral("\"WARTOSC_POCZ\": 3000, \"STAWKA\": 20, "
                                          "\"DATA_NABYCIA\": \"%1-01-20\", "
                                          "\"DATA_PRZYJ\": \"%1-01-20\", ")
                               .arg(year());
    ToolResult r = cli({"asset", "add", "--json"},
                       ("{" + common +
                        "\"OKRESLENIE\": \"Drukarka\", \"NUMER_EWID\": \"ST/0700\", "
                        "\"POD_METODA_AMORT\": \"L\"}")
                           .toUtf8());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonObject asset = shown(QJsonDocument::fromJson(r.out.toUtf8()).object()["ID"].toInteger());
    for (const char* c : {"POCZ_AMORTYZACJI", "POCZ_AMORT_R", "POD_POCZ_AMORT", "POD_POCZ_AMORT_R"})
        EXPECT_EQ(asset[c].toString(), year() + "-02-01") << c;

    r = cli({"asset", "add", "--json"}, ("{" + common +
                                         "\"OKRESLENIE\": \"Skaner\", \"NUMER_EWID\": \"ST/0701\", "
                                         "\"POCZ_AMORTYZACJI\": \"" +
                                         year() + "-03-01\"}")
                                            .toUtf8());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    asset = shown(QJsonDocument::fromJson(r.out.toUtf8()).object()["ID"].toInteger());
    EXPECT_EQ(asset["POCZ_AMORTYZACJI"].toString(), year() + "-03-01");
    EXPECT_EQ(asset["POCZ_AMORT_R"].toString(), year() + "-02-01");
}

TEST_F(AssetCliTest, RefusalsAndInputNotUnderstood)
{
    // The card's own messages, exit 1.
    ToolResult r = cli({"asset", "add"}, R"({"NUMER_EWID": "ST/0600", "WARTOSC_POCZ": 10})");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Musisz podać określenie środka.")) << r.err.toStdString();
    r = cli({"asset", "add"}, lamp("ST/0001")); // the demo's first asset has it
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Numer ewidencyjny musi być unikalny.")) << r.err.toStdString();
    r = cli({"asset", "add"}, R"({"OKRESLENIE": "X", "POD_STAWKA": 10})");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("POD_METODA_AMORT")) << r.err.toStdString();

    // What the card cannot take at all, exit 2.
    r = cli({"asset", "add"}, R"({"OKRESLENIE": "X", "KOD": "P"})");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("Pole KOD nie występuje na karcie środka.")) << r.err.toStdString();
    r = cli({"asset", "add"}, R"({"OKRESLENIE": "X", "DATA_NABYCIA": "01-02-2024"})");
    EXPECT_EQ(r.exitCode, 2);
    r = cli({"asset", "show", "abc"});
    EXPECT_EQ(r.exitCode, 2);
    // Beyond the identifier's column: the server would refuse it in its own words.
    for (const char* command : {"show", "edit"}) {
        r = cli({"asset", command, "2147483648"}, R"({"UWAGI": "x"})");
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_TRUE(r.err.contains("ID środka musi być liczbą od 1 do 2147483647"))
            << r.err.toStdString();
    }
    EXPECT_EQ(tool.firm(1)->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), 4); // the demo's
}

// A current value below zero or other than the initial value of an asset not yet accepted is
// refused where it is given, in the card's words, and nothing is saved.
TEST_F(AssetCliTest, CurrentValueOtherThanTheInitialValueIsRefused)
{
    auto firm = tool.firm(1);
    const int before = firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt();
    QByteArray json = lamp("ST/0800");
    json.replace("\"STAWKA\"", "\"WART_ZAKT\": -2147483649, \"STAWKA\"");
    ToolResult r = cli({"asset", "add"}, json);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Ujemna wartość.")) << r.err.toStdString();
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), before);

    const double stored = firm->scalar("SELECT WART_ZAKT FROM F00004ST WHERE ID = 3").toDouble();
    r = cli({"asset", "edit", "3"}, R"({"WART_ZAKT": 1.5})");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Zaktualizowana wartość początkowa środka nieprzyjętego do "
                               "programu musi być równa wartości początkowej."))
        << r.err.toStdString();
    EXPECT_EQ(firm->scalar("SELECT WART_ZAKT FROM F00004ST WHERE ID = 3").toDouble(), stored);
}

TEST_F(AssetCliTest, AcceptedAssetKeepsItsValues)
{
    auto firm = tool.firm(1);
    firm->exec("UPDATE F00004ST SET KOD = 'P', DATA_PRZYJ = DATA_NABYCIA WHERE ID = 2");
    firm->exec("INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1) SELECT 1, 2, 1, DATA_PRZYJ "
               "FROM F00004ST WHERE ID = 2");
    ToolResult r = cli({"asset", "edit", "2"}, R"({"WARTOSC_POCZ": 9000})");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Pole WARTOSC_POCZ nie może być zmienione.")) << r.err.toStdString();
    r = cli({"asset", "edit", "2"}, R"({"STAWKA": 12})");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(AssetCliTest, AssetEditedElsewhereIsRefused)
{
    auto firm = tool.firm(1);
    firm->exec("UPDATE F00004ST SET DATA_PRZYJ = DATA_NABYCIA");
    // Another user, at work on another workstation, has the card of asset 3 open for editing.
    tool.admin()->exec(QStringLiteral("INSERT INTO D00011AD (MODUL, USERNAME, LOGINTIME, "
                                      "COMPUTERNAME, IP) VALUES ('ST', 'EWA', :t, 'STACJA2', "
                                      "'10.0.0.2')"),
                       {{QStringLiteral("t"), QDateTime::currentDateTime()}});
    ScriptedMessages messages;
    AllRights rights;
    const auto years = FirmFiscalYears(*firm).fiscalYears();
    Workplace other{
        *firm,  nullptr, FiscalYearContext::fromRow(years.value(0)), {"EWA", "Ewa Nowak"},
        rights, messages};
    CardOpening o;
    o.mode = CardMode::Edit;
    o.assetId = 3;
    auto card = AssetCard::Open(other, o);
    ASSERT_FALSE(card->readOnly());

    const ToolResult r = cli({"asset", "edit", "3"}, R"({"UWAGI": "moja"})");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Dane środka są używane przez innego użytkownika."))
        << r.err.toStdString();
    card->close();
    EXPECT_EQ(cli({"asset", "edit", "3"}, R"({"UWAGI": "moja"})").exitCode, 0);
}

// A program of ADMIN killed with the card of asset 3 open left its lock behind: the others are
// kept off the asset with the card's word until ADMIN starts again, from any program; his
// start clears his own locks and nobody else's.
TEST_F(AssetCliTest, LocksOfAProgramThatDiedGoWhenItsUserStartsAgain)
{
    auto firm = tool.firm(1);
    firm->exec("UPDATE F00004ST SET DATA_PRZYJ = DATA_NABYCIA");
    InsertRow(*firm, QStringLiteral("F00012ST"),
              {{"ID", 901},
               {"IDUZK", "ADMIN"},
               {"NAZWAUZK", "Administrator"},
               {"IDSRODKA", 3},
               {"KOD", "E"},
               {"DATA", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}});
    InsertRow(*firm, QStringLiteral("F00012ST"),
              {{"ID", 902},
               {"IDUZK", "EWA"},
               {"NAZWAUZK", "Ewa Nowak"},
               {"IDSRODKA", 4},
               {"KOD", "U"},
               {"DATA", QDateTime(QDate(2024, 3, 1), QTime(9, 5))}});
    ScriptedMessages messages;
    AllRights rights;
    const auto years = FirmFiscalYears(*firm).fiscalYears();
    Workplace ewa{*firm,  nullptr, FiscalYearContext::fromRow(years.value(0)), {"EWA", "Ewa Nowak"},
                  rights, messages};
    CardOpening o;
    o.mode = CardMode::Edit;
    o.assetId = 3;
    EXPECT_TRUE(AssetCard::Open(ewa, o)->readOnly());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Dane środka są używane przez innego użytkownika.")});

    const ToolResult started = cli({"asset", "show", "1"});
    ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00012ST WHERE IDUZK = 'ADMIN'").toInt(), 0);
    EXPECT_EQ(firm->scalar("SELECT IDSRODKA FROM F00012ST WHERE IDUZK = 'EWA'").toInt(), 4);
    auto card = AssetCard::Open(ewa, o);
    EXPECT_FALSE(card->readOnly());
    card->close();
}

TEST_F(AssetCliTest, ImportOfTheExampleRegister)
{
    // The example opens its balance on 1 January 2026; the demo's year is this one.
    QFile example(qEnvironmentVariable("VORN_TEST_SOURCE_DIR") +
                  "/data/examples/rejestr-srodkow.csv");
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(example.readAll());
    text.replace("01-01-2026", "01-01-" + year()).replace("2026-01-01", year() + "-01-01");
    const QString file = tool.dir() + "/rejestr.csv";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();

    ToolResult r = cli({"asset", "import", file, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject outcome = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(outcome["ILOSC"].toInt(), 4);
    const QJsonObject forklift = shown(outcome["ID_OD"].toInteger() + 1);
    EXPECT_EQ(forklift["OKRESLENIE"].toString(), "Wózek widłowy Linde H25");
    EXPECT_EQ(forklift["ZAKTUAL_UMORZ"].toDouble(), 46586.88);
    EXPECT_EQ(forklift["POD_ZAKTUAL_UMORZ"].toDouble(), 30240.00);
    EXPECT_EQ(forklift["IDUZYT"].toInt(), 2);

    // The same file again: every number is taken now, nothing is saved.
    r = cli({"asset", "import", file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Plik nie został wczytany; błędne wiersze: 4."))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Wiersz 2, NUMER_EWID: Numer ewidencyjny musi być unikalny."));
    EXPECT_EQ(tool.firm(1)->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), 8);
}

// A file with no UTF-8 in it is read as Windows-1250, and the command says so.
TEST_F(AssetCliTest, ImportTellsAFileReadAsWindows1250)
{
    const QString file = tool.dir() + "/rejestr-1250.csv";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(("OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;WARTOSC_POCZ;STAWKA\r\n"
               "W\xF3zek \xBF\xF3\xB3ty;ST/0900;02.01." +
               year().toLatin1() + ";02.01." + year().toLatin1() + ";2 500,00 z\xB3;20\r\n"));
    out.close();
    const ToolResult r = cli({"asset", "import", file, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Plik nie jest zapisany w UTF-8; odczytano go w kodowaniu "
                               "Windows-1250."))
        << r.err.toStdString();
    const QJsonObject cart =
        shown(QJsonDocument::fromJson(r.out.toUtf8()).object()["ID_OD"].toInteger());
    EXPECT_EQ(cart["OKRESLENIE"].toString(), QString::fromUtf8("Wózek żółty"));
    EXPECT_EQ(cart["WART_ZAKT"].toDouble(), 2500.0);
}

// The notices of the tax law are printed as the card's questions: answered No the asset is
// not saved, with --yes it is.
TEST_F(AssetCliTest, NoticesOfTheTaxLawGoOnWithYes)
{
    QByteArray json = lamp("ST/0910");
    json.replace("\"KRST\": \"809\"", "\"KRST\": \"104\", \"METODA_AMORT\": \"D\"");
    json.replace("\"STAWKA\": 20", "\"STAWKA\": 4.5");
    auto firm = tool.firm(1);
    const int before = firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt();
    const QString notice = QString::fromUtf8(
        "Metoda degresywna nie dotyczy budynków i budowli (art. 16k ustawy o CIT).");
    ToolResult r = cli({"asset", "add"}, json);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(notice)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Czy mimo to zapisać środek? [Nie]")) << r.err.toStdString();
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), before);

    r = cli({"asset", "add", "--yes"}, json);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Czy mimo to zapisać środek? [Tak]")) << r.err.toStdString();
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(), before + 1);
}

} // namespace
