#include "AdminTool.h"

#include "postings/PostingMasks.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "shell/PasswordHash.h"
#include "store/Schema.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

int count(Database& db, const QString& sql, const QVariantMap& params = {})
{
    return db.scalar(sql, params).toInt();
}

QString dump(Database& db, const QString& table)
{
    QStringList lines;
    for (const Row& row : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table))) {
        QStringList cells;
        for (const char* c : {"ID", "IDPARENT", "SYMBOL", "NAZWA", "STOPOD", "STOPDO"})
            cells << row.str(c);
        lines << cells.join(QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n'));
}

void writeFile(const QString& name, const QByteArray& content)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(AdminInit, DemoInstallationHasEveryScopeAndItsDemoRows)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});

    // Every scope opens with every table (OpenScope refuses a missing one).
    auto admin = tool.admin();
    auto global = tool.global();
    auto firm = tool.firm(1);

    // One user, no password, every right: the program lets him in without a dialog.
    const QList<Row> users = admin->rows(QStringLiteral("SELECT * FROM D00013AD"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].str("IDENTYFIKATOR"), QStringLiteral("ADMIN"));
    EXPECT_TRUE(users[0].str("HASLO").isEmpty());
    EXPECT_EQ(users[0].str("CZYADMIN"), QStringLiteral("T"));
    EXPECT_EQ(users[0].str("OPCJEAD"), QString(255, QLatin1Char('1')));

    const auto demoFirm = admin->firstRow(QStringLiteral("SELECT * FROM D00002AD WHERE Numer=1"));
    ASSERT_TRUE(demoFirm);
    EXPECT_EQ(demoFirm->str("MODULY").at(7), QLatin1Char('1')); // module 8 is this program
    EXPECT_EQ(count(*admin,
                    QStringLiteral("SELECT COUNT(*) FROM D00008AD WHERE modulid=8 AND firmaid=:f "
                                   "AND uzytkownikid=:u"),
                    {{"f", demoFirm->integer("ID")}, {"u", users[0].integer("ID")}}),
              1);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT MAX(Wersja) FROM verinf")), kFirmDataVersion);

    const int year = QDate::currentDate().year();
    const auto fiscal = firm->firstRow(QStringLiteral("SELECT * FROM F00001ST"));
    ASSERT_TRUE(fiscal);
    EXPECT_EQ(fiscal->integer("ROK"), year);
    EXPECT_EQ(fiscal->value("DATA_POCZ").toDate(), QDate(year, 1, 1));
    EXPECT_EQ(fiscal->value("DATA_KONCA").toDate(), QDate(year, 12, 31));
    EXPECT_EQ(fiscal->value("ZAMKNIETYDO").toDate(), QDate(year - 1, 12, 31));

    for (const QString code : {"PK", "OT", "LT"}) {
        const auto numbering = firm->firstRow(
            QStringLiteral("SELECT * FROM F00015ST WHERE SYMBOL=:s AND NAZWA=:s"), {{"s", code}});
        ASSERT_TRUE(numbering) << code.toStdString();
        EXPECT_EQ(numbering->str("MASKADOKUMENTU"),
                  QStringLiteral("$$$$/@@/%%/") + code + QStringLiteral("/####"));
        EXPECT_EQ(numbering->integer("NUMERSTARTOWY"), 1);
    }
    EXPECT_GT(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00014ST T, F00016ST S WHERE "
                                          "T.ID_WZORCA=S.ID")),
              0);

    // Entered, not accepted; classified by symbols the firm's table knows.
    EXPECT_GT(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00004ST")), 0);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00004ST WHERE KOD<>''")), 0);
    EXPECT_EQ(ChosenClassificationTable(KstIni(tool.root(), 1)), QStringLiteral("D00006ST"));
    for (const Row& asset : firm->rows(QStringLiteral("SELECT KRST FROM F00004ST")))
        EXPECT_EQ(count(*global, QStringLiteral("SELECT COUNT(*) FROM D00006ST WHERE Symbol=:s"),
                        {{"s", asset.str("KRST")}}),
                  1)
            << asset.str("KRST").toStdString();

    // The program takes new IDs from the counters: none may hand out an ID already used.
    struct
    {
        int counter;
        const char* table;
    } counters[] = {{1, "F00004ST"},  {3, "F00003ST"},  {4, "F00002ST"},
                    {5, "F00006ST"},  {6, "F00014ST"},  {7, "F00016ST"},
                    {11, "F00005ST"}, {18, "F00001ST"}, {19, "F00017ST"}};
    for (const auto& c : counters) {
        const int highest =
            count(*firm, QStringLiteral("SELECT MAX(ID) FROM %1").arg(QLatin1String(c.table)));
        const int given = count(*firm, QStringLiteral("SELECT NUMER FROM F00013ST WHERE ID=:id"),
                                {{"id", c.counter}});
        EXPECT_GE(given, highest) << c.table;
    }
    // Trees have their roots.
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00003ST WHERE ID=0 AND "
                                          "ID_PARENT=-1")),
              1);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00002ST WHERE ID=0 AND "
                                          "ID_PARENT=-1")),
              1);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00017ST WHERE ID IN (1,2,3) AND "
                                          "ID_PARENT=-1")),
              3);

    // The program hands over to the desktop Administrator, installed with the tool.
    for (const char* program : {"vornst-admin", "vornst-administrator"})
        EXPECT_TRUE(QFileInfo(tool.root() + QStringLiteral("/BIN/AD/") + QLatin1String(program))
                        .isExecutable())
            << program;

    // The registry names the installation for both modules.
    QSettings hklm(tool.dir() + QStringLiteral("/registry/HKEY_LOCAL_MACHINE.ini"),
                   QSettings::IniFormat);
    EXPECT_EQ(hklm.value(QStringLiteral("SOFTWARE/Vorn2000/AD/RootPath")).toString(), tool.root());
    EXPECT_EQ(hklm.value(QStringLiteral("SOFTWARE/Vorn2000/ST/RootPath")).toString(), tool.root());
}

TEST(AdminFirms, NewFirmStartsWithTreesNumberingAndAPostingScheme)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root()});
    tool.ok({QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("7"),
             QStringLiteral("Nowa Firma")});
    auto firm = tool.firm(7);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00017ST WHERE ID IN (1,2,3) AND "
                                          "ID_PARENT=-1")),
              3);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00003ST WHERE ID=0 AND "
                                          "ID_PARENT=-1 AND USUNIETA='N'")),
              1);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00002ST WHERE ID=0 AND "
                                          "ID_PARENT=-1")),
              1);
    for (const QString code : {"PK", "OT", "LT"}) {
        const auto numbering = firm->firstRow(
            QStringLiteral("SELECT * FROM F00015ST WHERE SYMBOL=:s AND NAZWA=:s"), {{"s", code}});
        ASSERT_TRUE(numbering) << code.toStdString();
        EXPECT_EQ(numbering->str("MASKADOKUMENTU"),
                  QStringLiteral("$$$$/@@/%%/") + code + QStringLiteral("/####"));
        EXPECT_EQ(numbering->str("NUMERAUTO"), QStringLiteral("A"));
        EXPECT_EQ(numbering->integer("NUMERSTARTOWY"), 1);
    }
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00016ST")), 1);
    EXPECT_GT(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00014ST")), 0);
    // The fiscal year is the user's to add; there is nothing else.
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00001ST")), 0);
    EXPECT_EQ(count(*firm, QStringLiteral("SELECT COUNT(*) FROM F00004ST")), 0);
    // New kinds and places are not given the IDs of the roots.
    EXPECT_GE(count(*firm, QStringLiteral("SELECT NUMER FROM F00013ST WHERE ID=19")), 3);
}

// The basic scheme of a new firm and of the demo posts each kind to its own accounts: 010 and
// 071 for tangible assets (and low-value items, which one digit cannot tell apart), 020 and
// 072 for intangible ones, by the place of use; its descriptions keep the whole inventory
// number (at most 20 characters) within the 30 characters of an order line.
TEST(AdminFirms, BasicSchemePostsEachKindToItsAccountsWithinTheOrderLine)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    tool.ok({QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("7"),
             QStringLiteral("Nowa Firma")});
    // A = the assets' account, U = their depreciation's; place 1 now, 2 before a move.
    const QMap<QString, QPair<QString, QString>> expected{
        {"1P", {"A-001", "080"}},    {"5U", {"401", "U-001"}},    {"6A", {"A-001", "803"}},
        {"6K", {"803", "U-001"}},    {"7Z", {"A-001", "080"}},    {"9N", {"761", "A-001"}},
        {"9D", {"U-001", "A-001"}},  {"10G", {"761", "A-001"}},   {"10Q", {"U-001", "A-001"}},
        {"11O", {"A-001", "A-002"}}, {"11H", {"U-002", "U-001"}},
    };
    const struct
    {
        int firm;
        QList<int> tangible, intangible;
    } firms[] = {{1, {1, 3, 4, 5, 6}, {2, 7}}, {7, {1, 3}, {2}}};
    const QString number = QStringLiteral("ST/2026/000000012345");
    for (const auto& f : firms) {
        auto firm = tool.firm(f.firm);
        const QList<Row> lines = firm->rows(QStringLiteral("SELECT * FROM F00014ST"));
        ASSERT_EQ(lines.size(), expected.size());
        for (const bool intangible : {false, true}) {
            for (int kind : intangible ? f.intangible : f.tangible) {
                AssetAnalytics asset;
                asset.kind = firm->scalar(QStringLiteral("SELECT NRANALIT FROM F00017ST WHERE "
                                                         "ID=:id"),
                                          {{"id", kind}})
                                 .toString();
                asset.place = QStringLiteral("1");
                asset.previousPlace = QStringLiteral("2");
                asset.inventoryNumber = number;
                asset.name = QString(40, QLatin1Char('N'));
                for (const Row& l : lines) {
                    const QString key = l.str("WYDARZENIE") + l.str("KWOTA");
                    SCOPED_TRACE(QStringLiteral("firm %1, kind %2, line %3")
                                     .arg(f.firm)
                                     .arg(kind)
                                     .arg(key)
                                     .toStdString());
                    auto account = [&](QString text) {
                        return text.replace(QLatin1Char('A'), intangible ? "020" : "010")
                            .replace(QLatin1Char('U'), intangible ? "072" : "071");
                    };
                    ASSERT_TRUE(expected.contains(key));
                    EXPECT_EQ(FillAccountMask(l.str("KONTO_WINIEN"), asset),
                              account(expected[key].first));
                    EXPECT_EQ(FillAccountMask(l.str("KONTO_MA"), asset),
                              account(expected[key].second));
                    const QString text = FillDescriptionMask(l.str("OPIS_OPERACJI"), asset);
                    EXPECT_LE(text.size(), 30) << text.toStdString();
                    EXPECT_TRUE(text.endsWith(QLatin1Char(' ') + number)) << text.toStdString();
                }
            }
        }
    }
}

TEST(AdminInit, DictionariesHoldEveryGroupOnceEvenWhenInitRunsAgain)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root()});
    tool.ok({QStringLiteral("init"), tool.root()});
    auto global = tool.global();
    for (const QString table : {"D00001ST", "D00005ST", "D00006ST"}) {
        for (int group = 0; group <= 9; ++group)
            EXPECT_EQ(count(*global,
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Symbol=:s AND "
                                           "IDParent=-1 AND Nazwa<>''")
                                .arg(table),
                            {{"s", QString::number(group)}}),
                      1)
                << table.toStdString() << " " << group;
        // A subgroup hangs under its group; rates as the annex gives them.
        const auto office = global->firstRow(
            QStringLiteral("SELECT C.StopDo AS RATE, P.Symbol AS PARENT FROM %1 C, %1 P WHERE "
                           "C.IDParent=P.ID AND C.Symbol='10'")
                .arg(table));
        ASSERT_TRUE(office);
        EXPECT_EQ(office->str("PARENT"), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(office->num("RATE"), 2.5);
    }
    EXPECT_EQ(dump(*global, QStringLiteral("D00001ST")).count(QLatin1Char('\n')),
              dump(*global, QStringLiteral("D00005ST")).count(QLatin1Char('\n')));
    EXPECT_EQ(dump(*global, QStringLiteral("D00001ST")).count(QLatin1Char('\n')),
              dump(*global, QStringLiteral("D00006ST")).count(QLatin1Char('\n')));
    // The description "Tabele KŚT" opens for "Tabela 2016".
    EXPECT_TRUE(QFile::exists(tool.root() + QStringLiteral("/Data/ST/KST16Info.txt")));
    // No firm and no user without --demo.
    auto admin = tool.admin();
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT COUNT(*) FROM D00002AD")), 0);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT COUNT(*) FROM D00013AD")), 0);
}

TEST(AdminInit, DemoIsRefusedWhereUsersOrTheFirmExist)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    const ToolResult again =
        tool.run({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Firma nr 1 już istnieje")))
        << again.err.toStdString();

    AdminTool withUser;
    withUser.ok({QStringLiteral("init"), withUser.root()});
    withUser.ok({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN"),
                 QStringLiteral("Jan Nowak"), QStringLiteral("--password"), QStringLiteral("x1"),
                 QStringLiteral("--admin")});
    // An installation with users is changed only by its administrator.
    const ToolResult demo =
        withUser.run({QStringLiteral("init"), withUser.root(), QStringLiteral("--demo"),
                      QStringLiteral("--admin-user"), QStringLiteral("JAN"),
                      QStringLiteral("--admin-password-stdin")},
                     "x1\n");
    EXPECT_EQ(demo.exitCode, 1);
    EXPECT_TRUE(demo.err.contains(QStringLiteral("są już użytkownicy"))) << demo.err.toStdString();
    // Nothing of the demo was left behind.
    EXPECT_EQ(count(*withUser.admin(), QStringLiteral("SELECT COUNT(*) FROM D00002AD")), 0);
    EXPECT_EQ(count(*withUser.admin(), QStringLiteral("SELECT COUNT(*) FROM D00013AD")), 1);
}

class AdminUsers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    }

    QString storedPassword(const QString& id)
    {
        return tool.admin()
            ->scalar(QStringLiteral("SELECT HASLO FROM D00013AD WHERE IDENTYFIKATOR=:i"),
                     {{"i", id}})
            .toString();
    }
    ToolResult check(const QString& id, const QByteArray& password)
    {
        return tool.run({QStringLiteral("user"), QStringLiteral("check-password"), id},
                        password + "\n");
    }

    AdminTool tool;
};

TEST_F(AdminUsers, PasswordIsStoredAsADigestAndChecked)
{
    const ToolResult added =
        tool.ok({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("jan"),
                 QStringLiteral("Jan Nowak"), QStringLiteral("--password-stdin"),
                 QStringLiteral("--rights"), QStringLiteral("41,1-3")},
                "sekret\n");
    // A second user makes the password-less demo user worth a warning.
    EXPECT_TRUE(added.out.contains(QStringLiteral("ADMIN nie ma hasła")));

    const QString stored = storedPassword(QStringLiteral("JAN"));
    EXPECT_TRUE(IsPasswordDigest(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("sekret")));
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("sekret")).matches);

    EXPECT_EQ(check(QStringLiteral("JAN"), "sekret").exitCode, 0);
    const ToolResult wrong = check(QStringLiteral("JAN"), "Sekret");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Podane hasło jest nieprawidłowe.")));
    // A NUL byte once ended the line unseen: "sekret" and anything after it passed, and a
    // new password "ab" followed by a NUL byte and more was kept as "ab".
    EXPECT_EQ(check(QStringLiteral("JAN"), QByteArray("sekret\0xyz", 10)).exitCode, 2);
    // The administrator without a password says so on the first line.
    const ToolResult cut =
        tool.run({QStringLiteral("user"), QStringLiteral("set-password"), QStringLiteral("JAN"),
                  QStringLiteral("--password-stdin"), QStringLiteral("--admin-user"),
                  QStringLiteral("ADMIN"), QStringLiteral("--admin-password-stdin")},
                 QByteArray("\nab\0cd\n", 7));
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_TRUE(cut.err.contains(QStringLiteral("zawiera bajt zerowy"))) << cut.err.toStdString();
    EXPECT_EQ(check(QStringLiteral("JAN"), "sekret").exitCode, 0);

    const QString rights = tool.admin()
                               ->scalar(QStringLiteral("SELECT OPCJEAD FROM D00013AD WHERE "
                                                       "IDENTYFIKATOR='JAN'"))
                               .toString();
    ASSERT_EQ(rights.size(), 255);
    EXPECT_EQ(rights.left(4), QStringLiteral("1110"));
    EXPECT_EQ(rights.at(40), QLatin1Char('1'));
    EXPECT_EQ(rights.count(QLatin1Char('1')), 4);
}

TEST_F(AdminUsers, SetPasswordReplacesItAndAnEmptyOneRemovesIt)
{
    tool.ok({QStringLiteral("user"), QStringLiteral("set-password"), QStringLiteral("admin"),
             QStringLiteral("--password-stdin")},
            "nowe\n");
    EXPECT_TRUE(IsPasswordDigest(storedPassword(QStringLiteral("ADMIN"))));
    EXPECT_EQ(check(QStringLiteral("ADMIN"), "nowe").exitCode, 0);
    EXPECT_EQ(check(QStringLiteral("ADMIN"), "").exitCode, 1);

    // With a password the lone administrator says who he is.
    tool.ok({QStringLiteral("user"), QStringLiteral("set-password"), QStringLiteral("ADMIN"),
             QStringLiteral("--admin-user"), QStringLiteral("ADMIN"),
             QStringLiteral("--admin-password-stdin")},
            "nowe\n");
    EXPECT_TRUE(storedPassword(QStringLiteral("ADMIN")).isEmpty());
}

TEST_F(AdminUsers, PlainTextWrittenByAnotherToolIsAcceptedOnceAndRehashed)
{
    tool.admin()->exec(
        QStringLiteral("UPDATE D00013AD SET HASLO='abc' WHERE IDENTYFIKATOR='ADMIN'"));
    EXPECT_EQ(check(QStringLiteral("admin"), "xyz").exitCode, 1);
    EXPECT_EQ(storedPassword(QStringLiteral("ADMIN")),
              QStringLiteral("abc")); // a miss changes nothing

    EXPECT_EQ(check(QStringLiteral("admin"), "abc").exitCode, 0);
    const QString digest = storedPassword(QStringLiteral("ADMIN"));
    EXPECT_TRUE(IsPasswordDigest(digest));
    // From now on the digest decides.
    EXPECT_EQ(check(QStringLiteral("admin"), "abc").exitCode, 0);
    EXPECT_EQ(storedPassword(QStringLiteral("ADMIN")), digest);
    EXPECT_EQ(check(QStringLiteral("admin"), "xyz").exitCode, 1);
}

TEST_F(AdminUsers, GrantSetsTheFirmRightsOfAUserOrAGroup)
{
    tool.ok({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("EWA"),
             QStringLiteral("Ewa Lis")});
    // Two users: the administrator says who he is (ADMIN has no password).
    tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("grant"),
             QStringLiteral("--user"), QStringLiteral("ewa"), QStringLiteral("--firm"),
             QStringLiteral("1"), QStringLiteral("--rights"), QStringLiteral("14")});
    // A second grant replaces the first.
    tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("grant"),
             QStringLiteral("--user"), QStringLiteral("EWA"), QStringLiteral("--firm"),
             QStringLiteral("1"), QStringLiteral("--rights"), QStringLiteral("81-82")});
    tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("group"),
             QStringLiteral("add"), QStringLiteral("5"), QStringLiteral("--rights"),
             QStringLiteral("41")});
    tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("group"),
             QStringLiteral("join"), QStringLiteral("EWA"), QStringLiteral("5")});
    tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("grant"),
             QStringLiteral("--group"), QStringLiteral("5"), QStringLiteral("--firm"),
             QStringLiteral("1"), QStringLiteral("--rights-string"), QStringLiteral("01")});

    auto admin = tool.admin();
    const QList<Row> own = admin->rows(QStringLiteral(
        "SELECT R.uprawnienia AS U FROM D00008AD R, D00013AD U WHERE R.uzytkownikid=U.ID AND "
        "U.IDENTYFIKATOR='EWA' AND R.modulid=8"));
    ASSERT_EQ(own.size(), 1);
    QString expected(255, QLatin1Char('0'));
    expected[80] = expected[81] = QLatin1Char('1');
    EXPECT_EQ(own[0].str("U"), expected);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT COUNT(*) FROM D00006AD D, D00013AD U WHERE "
                                           "D.uzytkid=U.ID AND U.IDENTYFIKATOR='EWA' AND "
                                           "D.grupaid=5")),
              1);
    const QString groupRights =
        admin
            ->scalar(QStringLiteral("SELECT uprawnienia FROM D00003AD WHERE grupaid=5 AND "
                                    "modulid=8"))
            .toString();
    EXPECT_EQ(groupRights.left(3), QStringLiteral("010"));
}

TEST_F(AdminUsers, FirmUserAndGroupAreEditedFromTheCommandLine)
{
    tool.ok({QStringLiteral("user"), QStringLiteral("set-password"), QStringLiteral("ADMIN"),
             QStringLiteral("--password-stdin")},
            "tajne\n");
    const auto byAdmin = [this](QStringList args) {
        args << QStringLiteral("--admin-user") << QStringLiteral("ADMIN")
             << QStringLiteral("--admin-password") << QStringLiteral("tajne");
        return tool.run(args);
    };
    EXPECT_EQ(byAdmin({"firm", "edit", "1", "Demo S.A.", "--short-name", "Demo"}).exitCode, 0);
    const auto firm =
        tool.admin()->firstRow(QStringLiteral("SELECT * FROM D00002AD WHERE Numer=1"));
    ASSERT_TRUE(firm);
    EXPECT_EQ(firm->str("NAZWAPELNA").trimmed(), QStringLiteral("Demo S.A."));
    EXPECT_EQ(firm->str("NAZWASKROCONA").trimmed(), QStringLiteral("Demo"));

    EXPECT_EQ(byAdmin({"user", "add", "JAN", "Jan", "--password", "jan1"}).exitCode, 0);
    EXPECT_EQ(byAdmin({"user", "edit", "jan", "--name", "Jan Nowak", "--rights", "41"}).exitCode,
              0);
    const auto jan =
        tool.admin()->firstRow(QStringLiteral("SELECT * FROM D00013AD WHERE IDENTYFIKATOR='JAN'"));
    ASSERT_TRUE(jan);
    EXPECT_EQ(jan->str("NAZWA").trimmed(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(jan->str("CZYADMIN"), QStringLiteral("N"));
    EXPECT_EQ(jan->str("OPCJEAD").indexOf(QLatin1Char('1')), 40);
    // The only administrator stays one.
    const ToolResult last = byAdmin({"user", "edit", "ADMIN", "--no-admin"});
    EXPECT_EQ(last.exitCode, 1);
    EXPECT_TRUE(last.err.contains(QStringLiteral("jedynym administratorem")))
        << last.err.toStdString();

    EXPECT_EQ(byAdmin({"group", "add", "5"}).exitCode, 0);
    EXPECT_EQ(byAdmin({"group", "set-rights", "5", "--rights", "41"}).exitCode, 0);
    EXPECT_EQ(byAdmin({"group", "join", "JAN", "5"}).exitCode, 0);
    EXPECT_EQ(count(*tool.admin(), QStringLiteral("SELECT COUNT(*) FROM D00006AD")), 1);
    EXPECT_EQ(byAdmin({"group", "leave", "JAN", "5"}).exitCode, 0);
    EXPECT_EQ(count(*tool.admin(), QStringLiteral("SELECT COUNT(*) FROM D00006AD")), 0);
    EXPECT_EQ(tool.admin()
                  ->scalar(QStringLiteral("SELECT opcjead FROM D00005AD WHERE id=5"))
                  .toString()
                  .indexOf(QLatin1Char('1')),
              40);
}

TEST(AdminCommandLine, UsageErrorsAndBadInputExitTwoAndRefusalsExitOneWithAPolishReason)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    const QStringList usage[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("init")},
        {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN")},
        {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN"), QStringLiteral("J"),
         QStringLiteral("--colour")},
        {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN"), QStringLiteral("J"),
         QStringLiteral("--password")},
        {QStringLiteral("grant"), QStringLiteral("--user"), QStringLiteral("ADMIN"),
         QStringLiteral("--firm"), QStringLiteral("1")},
        {QStringLiteral("grant"), QStringLiteral("--firm"), QStringLiteral("1"),
         QStringLiteral("--rights"), QStringLiteral("all")},
        {QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("abc"), QStringLiteral("X")},
        {QStringLiteral("kst"), QStringLiteral("import")},
        {QStringLiteral("/X")},
        {QStringLiteral("/F"), QStringLiteral("/KR")},
    };
    for (const QStringList& args : usage) {
        const ToolResult r = tool.run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Użycie:"))) << r.err.toStdString();
    }

    // The usage on request, of the tool or of one command; the option after the command.
    const ToolResult help = tool.run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Użycie: vornst-admin")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("/R [/ST]")));
    EXPECT_TRUE(help.err.isEmpty());
    const ToolResult grantHelp = tool.run({QStringLiteral("grant"), QStringLiteral("--help")});
    EXPECT_EQ(grantHelp.exitCode, 0);
    EXPECT_TRUE(grantHelp.out.contains(QStringLiteral("--module KOD")));
    EXPECT_EQ(tool.run({QStringLiteral("firm"), QStringLiteral("list"),
                        QStringLiteral("--registry"), tool.dir() + QStringLiteral("/registry")})
                  .exitCode,
              0);

    // Input that cannot be stored as typed names the field and exits 2; a name taken or not
    // found is a refusal, exit 1.
    struct
    {
        QStringList args;
        QString reason;
        int exitCode;
    } refusals[] = {
        {{"user", "add", "admin", "Drugi"},
         "Użytkownik o identyfikatorze \"ADMIN\" już istnieje.",
         1},
        {{"user", "add", "ZBYTDLUGI", "X"},
         "Identyfikator użytkownika może mieć najwyżej 8 znaków.",
         2},
        {{"user", "add", "OLA", "Ola", "--password", "123456789"},
         "Hasło może mieć najwyżej 8 znaków.",
         2},
        {{"user", "add", "OLA", "Ola", "--rights", "256"}, "Niepoprawny numer uprawnienia", 2},
        {{"grant", "--user", "NIKT", "--firm", "1", "--rights", "1"},
         "Nie znaleziono użytkownika o identyfikatorze \"NIKT\".",
         1},
        {{"grant", "--user", "ADMIN", "--firm", "7", "--rights", "1"},
         "Nie znaleziono firmy o numerze 7.",
         1},
        {{"grant", "--group", "9", "--firm", "1", "--rights", "1"},
         "Nie znaleziono grupy nr 9.",
         1},
        {{"firm", "add", "1", "Jeszcze raz"}, "Firma o numerze 1 już istnieje.", 1},
        {{"kst", "import", "/nie/ma/takiego.csv"}, "Nie można otworzyć pliku", 1},
    };
    for (const auto& r : refusals) {
        const ToolResult result = tool.run(r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(r.reason))
            << r.args.join(QLatin1Char(' ')).toStdString() << ": " << result.err.toStdString();
    }

    // Without an installation in the registry there is nothing to work on.
    AdminTool bare;
    const ToolResult none = bare.run({QStringLiteral("firm"), QStringLiteral("list")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("Brak wpisów w rejestrze dla modułu AD")));
    // A wrong command line is told as such before anything is looked for.
    for (const QStringList& args :
         {QStringList{"user", "frob"}, QStringList{"firm", "add", "abc", "X"},
          QStringList{"user", "add", "JAN"}, QStringList{"group", "add", "zero"}})
        EXPECT_EQ(bare.run(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
}

TEST(AdminClassification, ImportWithBadLinesIsRefusedWholeAndChangesNothing)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root()});
    const QString before2000 = dump(*tool.global(), QStringLiteral("D00001ST"));
    const QString before2002 = dump(*tool.global(), QStringLiteral("D00005ST"));

    const QString bad = tool.dir() + QStringLiteral("/bad.csv");
    writeFile(bad, "Symbol;Nazwa;StopOd;StopDo\n"
                   "48;POZOSTAŁE MASZYNY;0;18\n"
                   "487;;0;30\n"
                   "49;X;0,5;abc\n"
                   "48;Znowu;0;18\n");
    const ToolResult r = tool.run({QStringLiteral("kst"), QStringLiteral("import"), bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("wiersz 3: brak nazwy grupy")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("wiersz 4: stawka maksymalna \"abc\"")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("wiersz 5: symbol \"48\" powtórzony")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nie zaimportowano żadnej pozycji")));
    EXPECT_EQ(dump(*tool.global(), QStringLiteral("D00001ST")), before2000);
    EXPECT_EQ(dump(*tool.global(), QStringLiteral("D00005ST")), before2002);
}

TEST(AdminClassification, ImportMergesKeepingIdsAndHangsNodesUnderTheirAncestors)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root()});
    auto global = tool.global();
    const int groupFour =
        global->scalar(QStringLiteral("SELECT ID FROM D00005ST WHERE Symbol='4'")).toInt();
    const int rows2000 = count(*global, QStringLiteral("SELECT COUNT(*) FROM D00001ST"));

    const QString good = tool.dir() + QStringLiteral("/good.csv");
    writeFile(good, "\xEF\xBB\xBFSymbol;Nazwa;StopOd;StopDo\r\n"
                    "4871;Zespoły komputerowe przenośne;0;30\r\n"
                    "4;MASZYNY, URZĄDZENIA I APARATY OGÓLNEGO ZASTOSOWANIA;0;10\r\n"
                    "\r\n"
                    "48;MASZYNY POZOSTAŁE;0;18\r\n"
                    "901;Konie;0;\r\n");
    const ToolResult r = tool.ok({QStringLiteral("kst"), QStringLiteral("import"), good,
                                  QStringLiteral("--table"), QStringLiteral("2002")});
    // 4871 and 901 are new; 4 and 48 are shipped.
    EXPECT_TRUE(r.out.contains(QStringLiteral("dodano 2, zmieniono 2"))) << r.out.toStdString();

    global = tool.global();
    EXPECT_EQ(global->scalar(QStringLiteral("SELECT ID FROM D00005ST WHERE Symbol='4'")).toInt(),
              groupFour);
    const auto parentOf = [&](const char* symbol) {
        return global
            ->scalar(QStringLiteral("SELECT P.Symbol FROM D00005ST C, D00005ST P WHERE "
                                    "C.IDParent=P.ID AND C.Symbol=:s"),
                     {{"s", QString::fromLatin1(symbol)}})
            .toString();
    };
    EXPECT_EQ(parentOf("48"), QStringLiteral("4"));
    EXPECT_EQ(parentOf("4871"), QStringLiteral("487")); // listed before the file's 48
    EXPECT_EQ(parentOf("901"), QStringLiteral("9"));    // its subgroup 90 is not known
    EXPECT_DOUBLE_EQ(
        global->scalar(QStringLiteral("SELECT StopDo FROM D00005ST WHERE Symbol='4871'"))
            .toDouble(),
        30.0);
    // Only the table asked for.
    EXPECT_EQ(count(*global, QStringLiteral("SELECT COUNT(*) FROM D00001ST")), rows2000);
}

} // namespace
