/*
 * Tests the admin tool's maintenance commands on a demo installation: archiving and restoring firm
 * 1, upgrading data versions and table layouts, the 2016 classification table against the rate
 * list in data/stawki-zalacznik1.csv, the roots of a new firm's trees, the export of unposted
 * orders and the configuration listings. openArchived reads an archive copy back on either store,
 * SQLite or a server, so the archive test runs on both. annexRates feeds expectAnnexSymbols, which
 * both the new-installation test and the upgrade test use; the upgrade test passes in the user's
 * own symbols so that their rates are not checked. Each test gets a fresh demo installation from
 * SetUp.
 */
#include "AdminTool.h"

#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "store/Schema.h"
#include "store/ServerDatabase.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// An archived firm read back: the SQLite copy opened as it is, or on a server the schema's
// dump restored into a database of its own.
std::unique_ptr<Database> openArchived(const QString& copy)
{
    // A server copy keeps a dump file inside the copy's folder, while a SQLite copy is opened as
    // the folder itself.
    const QString dump = copy + QStringLiteral("/f00001.dump");
    if (!TestOnServer())
        return OpenScope(Scope::Firm, copy);
    // EXPECT is used rather than ASSERT because the function returns a value; a missing dump then
    // shows up as a failed restore below.
    EXPECT_TRUE(QFileInfo::exists(dump));
    ServerAddress server = TestServer();
    // The restore goes into a database made for it on the test server, so the live firm's database
    // is left alone.
    server.database = NewTestDatabaseName();
    CreateServerDatabase(server);
    QProcess restore;
    restore.start(QStringLiteral("pg_restore"),
                  {QStringLiteral("--no-owner"), QStringLiteral("--host=") + server.host,
                   QStringLiteral("--port=") + QString::number(server.port),
                   QStringLiteral("--username=") + server.user,
                   QStringLiteral("--dbname=") + server.database, dump});
    // Waits up to 60 seconds for pg_restore to finish.
    EXPECT_TRUE(restore.waitForFinished(60000));
    EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    const QString folder = FreshDir(QStringLiteral("restored"));
    // The placement written into a fresh folder points OpenScope at the restored database, under
    // the schema name f00001.
    WriteServerPlacement(Scope::Firm, folder, {server, QStringLiteral("f00001")});
    return OpenScope(Scope::Firm, folder);
}

// The rate list of the act (data/stawki-zalacznik1.csv, "Pozycja;Stawka;Symbol;Opis"): each
// symbol with its highest rate, as a symbol listed twice gives its kind the upper bound.
QMap<QString, double> annexRates()
{
    // The CSV is found through VORN_TEST_SOURCE_DIR; if the variable is unset, the path starts at
    // the filesystem root and the open fails.
    QFile file(qEnvironmentVariable("VORN_TEST_SOURCE_DIR") +
               QStringLiteral("/data/stawki-zalacznik1.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QMap<QString, double> rates;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // mid(1) skips the header line.
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char(';'));
        // Only lines with exactly four fields count, which also drops the empty piece after a
        // final newline.
        if (f.size() == 4)
            rates[f[2]] = qMax(rates.value(f[2]), f[1].toDouble());
    }
    return rates;
}

// Every symbol of the rate list is in "Tabela 2016" with its rate, under its parent (the
// symbol without its last character), and so on up to its group. Arable land 010 keeps 0:
// land is not depreciated (data/README.md). Symbols in `userRows` are the user's own.
void expectAnnexSymbols(Database& global, const QSet<QString>& userRows = {})
{
    const QMap<QString, double> rates = annexRates();
    // The list holds 134 distinct symbols.
    ASSERT_EQ(rates.size(), 134);
    for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto row =
            global.firstRow(QStringLiteral("SELECT StopDo FROM D00006ST WHERE Symbol = :s"),
                            {{QStringLiteral("s"), it.key()}});
        ASSERT_TRUE(row);
        // The user's rows keep their own rates, and 010 is exempt because the table holds 0 for it
        // rather than the list's rate.
        if (!userRows.contains(it.key()) && it.key() != QLatin1String("010")) {
            EXPECT_DOUBLE_EQ(row->num("STOPDO"), it.value());
        }
        // Walks up one character at a time: for 487 it checks that 487's parent is 48 and that
        // 48's parent is 4, and stops at the one-character group.
        for (QString symbol = it.key(); symbol.size() > 1; symbol.chop(1)) {
            const auto up = global.firstRow(
                QStringLiteral("SELECT P.Symbol AS PARENT FROM D00006ST C, D00006ST P WHERE "
                               "P.ID = C.IDParent AND C.Symbol = :s"),
                {{QStringLiteral("s"), symbol}});
            ASSERT_TRUE(up) << symbol.toStdString();
            EXPECT_EQ(up->str("PARENT"), symbol.chopped(1));
        }
    }
}

class AdminMaintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    }

    // Each archive run leaves one subfolder under ARCHIWUM/F00001; this lists them with their full
    // paths.
    QStringList archiveCopies() const
    {
        QStringList out;
        const QDir firm(tool.root() + QStringLiteral("/ARCHIWUM/F00001"));
        for (const QString& d : firm.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out << firm.filePath(d);
        return out;
    }

    AdminTool tool;
};

TEST_F(AdminMaintenance, ArchiveCopiesTheFirmAndRecordsTheDate)
{
    // The suite's switch and the command do the same; two in one second keep both copies.
    tool.ok({QStringLiteral("/A"), QStringLiteral("/ST")});
    // The /A switch with /ST archives as "archive 1" does; two runs within one second must still
    // give two folders.
    tool.ok({QStringLiteral("archive"), QStringLiteral("1")});
    const QStringList copies = archiveCopies();
    ASSERT_EQ(copies.size(), 2);
    for (const QString& copy : copies) {
        auto archived = openArchived(copy);
        // Each copy has as many assets as the live firm.
        EXPECT_EQ(archived->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt(),
                  tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt());
        EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/KST.Ini")));
    }
    const QDateTime archived =
        tool.admin()
            ->scalar(QStringLiteral("SELECT ARCHDATE FROM D00001AD WHERE MODULID=8 AND NUMER=1"))
            .toDateTime();
    // The recorded archive time must be within two minutes of now.
    EXPECT_LE(qAbs(archived.secsTo(QDateTime::currentDateTime())), 120);
    // Two archives leave a single row for firm 1, so the date is updated in place rather than
    // added.
    EXPECT_EQ(tool.admin()
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM D00001AD WHERE MODULID=8 AND "
                                          "NUMER=1"))
                  .toInt(),
              1);
}

TEST_F(AdminMaintenance, RestorePutsTheNewestCopyBackWithTheFirmsData)
{
    const auto assets = [this] {
        return tool.firm(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM F00004ST")).toInt();
    };
    const int before = assets();
    ASSERT_GT(before, 0);
    tool.ok({QStringLiteral("archive"), QStringLiteral("1")});
    // The assets are deleted after archiving, so only a restore can bring them back.
    tool.firm(1)->exec(QStringLiteral("DELETE FROM F00004ST"));
    ASSERT_EQ(assets(), 0);

    const ToolResult listed =
        tool.ok({QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("1")});
    EXPECT_TRUE(listed.out.startsWith(QStringLiteral("Firma nr 1: data archiwizacji: ")))
        << listed.out.toStdString();
    ASSERT_EQ(archiveCopies().size(), 1);
    // The listing names the copy's folder.
    EXPECT_TRUE(listed.out.contains(archiveCopies().first())) << listed.out.toStdString();

    // A folder that is not a copy of the firm is refused and changes nothing.
    const ToolResult refused =
        tool.run({QStringLiteral("restore"), QStringLiteral("1"), tool.dir()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nie jest kopią danych firmy nr 1")))
        << refused.err.toStdString();
    EXPECT_EQ(assets(), 0);

    // With no folder given, the newest copy is taken; there is only one copy here, the one just
    // made.
    const ToolResult restored = tool.ok({QStringLiteral("restore"), QStringLiteral("1")});
    EXPECT_TRUE(restored.out.startsWith(QStringLiteral("Firma nr 1: dane odtworzono z kopii w ")))
        << restored.out.toStdString();
    EXPECT_EQ(assets(), before);
    // The module held for the restore is free again.
    EXPECT_EQ(tool.admin()->scalar(QStringLiteral("SELECT COUNT(*) FROM D00011AD")).toInt(), 0);
}

TEST_F(AdminMaintenance, UpgradeBringsOlderDataUpAndLeavesNewerAlone)
{
    // Firm 2 is added on the 2002 classification, whose table is D00005ST.
    tool.ok({QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("2"),
             QStringLiteral("Druga Sp. z o.o."), QStringLiteral("--kst"), QStringLiteral("2002")});
    EXPECT_EQ(ChosenClassificationTable(KstIni(tool.root(), 2)), QStringLiteral("D00005ST"));
    // Firm 1 gets an older data version and firm 2 a newer one than the tool writes.
    tool.firm(1)->exec(QStringLiteral("UPDATE verinf SET Wersja=9"));
    tool.firm(2)->exec(QStringLiteral("UPDATE verinf SET Wersja=11"));

    const ToolResult r = tool.ok({QStringLiteral("/UPGR_AD")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Firma nr 1: wersja danych zmieniona z 9 na 10")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Firma nr 2: wersja danych 11 jest nowsza")));
    // Firm 1 is raised to kFirmDataVersion, which the message gives as 10.
    EXPECT_EQ(tool.firm(1)->scalar(QStringLiteral("SELECT Wersja FROM verinf")).toInt(),
              kFirmDataVersion);
    EXPECT_EQ(tool.firm(2)->scalar(QStringLiteral("SELECT Wersja FROM verinf")).toInt(), 11);
    // Firm 2 keeps version 11 and its single version row; no second row is added.
    EXPECT_EQ(tool.firm(2)->scalar(QStringLiteral("SELECT COUNT(*) FROM verinf")).toInt(), 1);
}

// An installation laid out before the classification of 2016 existed gets its table, filled
// with the shipped classification, and the table's description.
TEST_F(AdminMaintenance, UpgradeAddsAndFillsThe2016Classification)
{
    {
        // The handle is scoped so that it is released before the tool runs; a new one is opened
        // afterwards to read the tool's changes.
        auto global = tool.global();
        global->exec(QStringLiteral("DROP TABLE D00006ST"));
        // Marking the layout as version 1 makes the upgrade run every step from there up to 3.
        global->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 1"));
    }
    QFile::remove(tool.root() + QStringLiteral("/Data/ST/KST16Info.txt"));
    const ToolResult r = tool.ok({QStringLiteral("upgrade")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Słowniki wspólne: układ tabel uaktualniony z "
                                              "wersji 1 do 3.")))
        << r.out.toStdString();
    auto global = tool.global();
    const int shipped = global->scalar(QStringLiteral("SELECT COUNT(*) FROM D00001ST")).toInt();
    EXPECT_GT(shipped, 0);
    // The new table holds as many rows as D00001ST.
    EXPECT_EQ(global->scalar(QStringLiteral("SELECT COUNT(*) FROM D00006ST")).toInt(), shipped);
    EXPECT_TRUE(QFile::exists(tool.root() + QStringLiteral("/Data/ST/KST16Info.txt")));

    // A second upgrade finds everything in place and adds nothing.
    const ToolResult again = tool.ok({QStringLiteral("upgrade")});
    // The second upgrade's output does not name D00006ST, so nothing is done again.
    EXPECT_FALSE(again.out.contains(QStringLiteral("D00006ST"))) << again.out.toStdString();
}

// A new installation has every symbol of the rate list, e.g. computer sets 487 (30 %) and cars
// 741 (20 %), with the list's own text where no verified name exists.
TEST_F(AdminMaintenance, Table2016HoldsEverySymbolOfTheRateList)
{
    auto global = tool.global();
    // With no user rows given, every rate of the list is checked except the one for 010.
    expectAnnexSymbols(*global);
    const struct
    {
        const char* symbol;
        const char* name;
        double rate;
    } known[] = {{"487", "Zespoły komputerowe", 30},
                 {"741", "Samochody osobowe", 20},
                 {"41", "OBRABIARKI DO METALI", 14},
                 {"510", "Maszyny i urządzenia wiertnicze", 20}};
    // Spot-checks the names and rates of a few symbols from different groups.
    for (const auto& k : known) {
        const auto row = global->firstRow(QStringLiteral("SELECT * FROM D00006ST WHERE Symbol=:s"),
                                          {{QStringLiteral("s"), QString::fromUtf8(k.symbol)}});
        ASSERT_TRUE(row) << k.symbol;
        EXPECT_EQ(row->str("NAZWA"), QString::fromUtf8(k.name));
        EXPECT_DOUBLE_EQ(row->num("STOPDO"), k.rate);
    }
}

// An installation laid out with a smaller table, where the user renamed 803 and entered 487
// himself, gets the missing symbols once; the user's rows keep their IDs, names and rates, and
// his 487 moves under the subgroup 48 that now exists.
TEST_F(AdminMaintenance, UpgradeAddsTheRateListSymbolsAndKeepsTheUsersRows)
{
    // The IDs are kept outside the block so that they can be compared after the upgrade.
    qint64 office = 0, computers = 0;
    {
        auto global = tool.global();
        // Keeps only the one-character groups and 803, giving the smaller table.
        global->exec(QStringLiteral("DELETE FROM D00006ST WHERE LENGTH(Symbol) > 1 AND "
                                    "Symbol <> '803'"));
        global->exec(QStringLiteral("UPDATE D00006ST SET Nazwa = 'Maszyny biurowe', StopDo = 12 "
                                    "WHERE Symbol = '803'"));
        office = global->scalar(QStringLiteral("SELECT ID FROM D00006ST WHERE Symbol = '803'"))
                     .toLongLong();
        // The user's 487 takes an ID 1000 above 803's.
        computers = office + 1000;
        const qint64 group =
            global->scalar(QStringLiteral("SELECT ID FROM D00006ST WHERE Symbol = '4'"))
                .toLongLong();
        // 487 sits directly under group 4 here, because subgroup 48 does not exist yet.
        global->exec(QStringLiteral("INSERT INTO D00006ST (ID, IDParent, Symbol, Nazwa, StopOd, "
                                    "StopDo) VALUES (:id, :up, '487', 'Komputery', 0, 25)"),
                     {{QStringLiteral("id"), computers}, {QStringLiteral("up"), group}});
        // Version 2 makes the upgrade run only the step to 3.
        global->exec(QStringLiteral("UPDATE VORNSCHEMA SET VERSION = 2"));
    }
    const ToolResult r = tool.ok({QStringLiteral("upgrade")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Słowniki wspólne: układ tabel uaktualniony z "
                                              "wersji 2 do 3.")))
        << r.out.toStdString();
    auto global = tool.global();
    // 487 and 803 skip the rate check, but their parent chain is still checked, so 487 must now
    // hang under 48.
    expectAnnexSymbols(*global, {QStringLiteral("487"), QStringLiteral("803")});
    const struct
    {
        qint64 id;
        const char* symbol;
        const char* name;
        double rate;
    } kept[] = {{office, "803", "Maszyny biurowe", 12}, {computers, "487", "Komputery", 25}};
    for (const auto& k : kept) {
        const auto row = global->firstRow(QStringLiteral("SELECT * FROM D00006ST WHERE Symbol=:s"),
                                          {{QStringLiteral("s"), QString::fromUtf8(k.symbol)}});
        ASSERT_TRUE(row) << k.symbol;
        EXPECT_EQ(row->integer("ID"), k.id);
        EXPECT_EQ(row->str("NAZWA"), QString::fromUtf8(k.name));
        EXPECT_DOUBLE_EQ(row->num("STOPDO"), k.rate);
    }
    // The user's 487 is kept, and no second 487 is added.
    EXPECT_EQ(global->scalar(QStringLiteral("SELECT COUNT(*) FROM D00006ST WHERE Symbol = '487'"))
                  .toInt(),
              1);

    // Taken once: symbols the user deletes afterwards stay deleted.
    global->exec(QStringLiteral("DELETE FROM D00006ST WHERE Symbol = '741'"));
    // Symbols are added only by the step from 2 to 3, so 741, deleted after the upgrade, stays
    // gone.
    const ToolResult again = tool.ok({QStringLiteral("upgrade")});
    EXPECT_FALSE(again.out.contains(QStringLiteral("D00006ST"))) << again.out.toStdString();
    EXPECT_EQ(global->scalar(QStringLiteral("SELECT COUNT(*) FROM D00006ST WHERE Symbol = '741'"))
                  .toInt(),
              0);
}

TEST_F(AdminMaintenance, NewFirmWorksOnTable2016WithItsTreeRoots)
{
    // A firm added without --kst works on "Tabela 2016".
    const ToolResult r = tool.ok({QStringLiteral("firm"), QStringLiteral("add"),
                                  QStringLiteral("3"), QStringLiteral("Trzecia Sp. z o.o.")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Tabela KŚT firmy: \"Tabela 2016\".")));
    EXPECT_EQ(KstIni(tool.root(), 3).tableChoice(), QStringLiteral("Tabela 2016"));
    auto firm = tool.firm(3);
    // Lists the roots of a table (ID_PARENT -1) as "ID NAME", ordered by ID.
    const auto names = [&](const char* table) {
        QStringList out;
        for (const Row& row :
             firm->rows(QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE ID_PARENT = -1 ORDER BY ID")
                            .arg(QLatin1String(table))))
            out << QStringLiteral("%1 %2").arg(row.integer("ID")).arg(row.str("NAZWA"));
        return out;
    };
    EXPECT_EQ(names("F00003ST"), QStringList{"0 MIEJSCA UŻYTKOWANIA"});
    EXPECT_EQ(names("F00002ST"), QStringList{"0 GRUPY"});
    EXPECT_EQ(names("F00017ST"),
              (QStringList{"1 RZECZOWY MAJĄTEK TRWAŁY", "2 WARTOŚCI NIEMATERIALNE I PRAWNE",
                           "3 NISKOCENNE SKŁADNIKI MAJĄTKU"}));
    // The next kind the program adds is 4.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT NUMER FROM F00013ST WHERE ID = 19")).toInt(), 3);
}

TEST_F(AdminMaintenance, ExportWritesUnpostedOrdersAndMarksNothing)
{
    auto firm = tool.firm(1);
    // The orders are inserted directly: one unapproved ("N") and one approved ("T"), each with one
    // line in F00009ST.
    firm->exec(QStringLiteral("INSERT INTO F00008ST (ID, NUMERDOK, DATAWYST, NUMER, ZAKSIEGOWANE, "
                              "SYMBOL) VALUES (1, '2026/01/31/PK/0001', '2026-01-31', 1, 'N', "
                              "'PK'), (2, '2026/01/31/PK/0002', '2026-01-31', 2, 'T', 'PK')"));
    firm->exec(QStringLiteral("INSERT INTO F00009ST (ID, IDPK, OPERACJA, KONTOWN, KONTOMA, "
                              "KWOTA) VALUES (1, 1, 'Umorzenie', '401-014', '071-014', 70.83), "
                              "(2, 2, 'Umorzenie', '401-011', '071-011', 1770.83)"));
    // The handle is released before the tool runs.
    firm.reset();

    const ToolResult r = tool.ok({QStringLiteral("/EST"), QStringLiteral("/ST")});
    // Only the unapproved order is exported: one order with one line.
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 poleceń księgowania (1 pozycji)")))
        << r.out.toStdString();
    const QDir folder(tool.root() + QStringLiteral("/EKSPORT"));
    // The file name starts with the firm and PK, and the rest varies, so it is matched with a
    // wildcard.
    const QStringList files = folder.entryList({QStringLiteral("F00001-PK-*.txt")});
    ASSERT_EQ(files.size(), 1);
    QFile file(folder.filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The order's date follows its number in dd-MM-yyyy form, separated by a tab.
    EXPECT_TRUE(text.contains(QStringLiteral("2026/01/31/PK/0001\t31-01-2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("401-014\t071-014\t70.83")));
    EXPECT_FALSE(text.contains(QStringLiteral("PK/0002")));
    // The export does not mark the order as posted.
    EXPECT_EQ(tool.firm(1)
                  ->scalar(QStringLiteral("SELECT ZAKSIEGOWANE FROM F00008ST WHERE ID=1"))
                  .toString(),
              QStringLiteral("N"));
}

TEST_F(AdminMaintenance, ConfigurationSwitchesListWhatIsThere)
{
    // /F with /ST lists the firms and points to "firm add".
    const ToolResult firms = tool.ok({QStringLiteral("/F"), QStringLiteral("/ST")});
    EXPECT_TRUE(firms.out.contains(QStringLiteral("1\tFirma Demonstracyjna")));
    EXPECT_TRUE(firms.out.contains(QStringLiteral("firm add")));
    const ToolResult users = tool.ok({QStringLiteral("/UZK")});
    // /UZK lists the users with their administrator flag.
    EXPECT_TRUE(users.out.contains(QStringLiteral("ADMIN\tAdministrator\tadministrator: tak")));
}

} // namespace
