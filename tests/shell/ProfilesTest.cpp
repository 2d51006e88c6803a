/*
 * Checks where per-user profile files go and how a firm's KST.Ini records which classification
 * table is chosen. ProfileFile builds the path and also makes its folder. KstIni reads and writes
 * one firm's file, and a second instance on the same root and firm sees what the first wrote.
 * ChosenClassificationTable turns the stored choice into a table name.
 */
#include "shell/Profiles.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "shell/Modules.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A year or firm of -1 leaves that level out of the path. A firm number becomes F followed by five
// digits, so 12 gives F00012.
TEST(ProfileFile, FoldersPerUserModuleFirmAndYear)
{
    const QString root = vorn::test::FreshDir(QStringLiteral("profiles"));
    struct
    {
        QString name;
        int year, firm;
        QString expected;
    } cases[] = {
        {kProfileBrowsers, -1, -1, "/Profiles/ADMIN/ST/Br.ini"},
        {kProfileFilters, -1, 1, "/Profiles/ADMIN/ST/F00001/Flt.ini"},
        {kProfileDialogs, 2010, 12, "/Profiles/ADMIN/ST/F00012/2010/Dlg.ini"},
    };
    for (const auto& c : cases) {
        const QString file = QDir::fromNativeSeparators(
            ProfileFile(root, QStringLiteral("ADMIN"), ModuleST, c.name, c.year, c.firm));
        EXPECT_EQ(file, root + c.expected);
        // The folder must already exist after the call, with no file written.
        EXPECT_TRUE(QFileInfo(file).absoluteDir().exists()) << file.toStdString();
    }
}

TEST(KstIni, ChoiceOfClassificationTable)
{
    const QString root = vorn::test::FreshDir(QStringLiteral("kst"));
    // Firm 7 gives DATA/F00007/ST/KST.Ini under the root.
    KstIni ini(root, 7);
    EXPECT_EQ(QDir::fromNativeSeparators(ini.fileName()),
              root + QStringLiteral("/DATA/F00007/ST/KST.Ini"));
    // With nothing written, the notice flag reads as empty, not as "0".
    EXPECT_EQ(ChosenClassificationTable(ini), QStringLiteral("D00001ST")); // nothing written yet
    EXPECT_EQ(ini.noticeFlag(), QString());
    EXPECT_FALSE(ini.noticeSuppressed());
    ini.setTableChoice(KstIni::kTable2002);
    ini.setNoticeSuppressed(false);
    // A fresh instance proves the choice and the flag reached the file.
    KstIni again(root, 7);
    EXPECT_EQ(again.tableChoice(), QStringLiteral("Tabela 2002"));
    EXPECT_EQ(ChosenClassificationTable(again), QStringLiteral("D00005ST"));
    EXPECT_EQ(again.noticeFlag(), QStringLiteral("0"));
    again.setNoticeSuppressed(true);
    EXPECT_TRUE(again.noticeSuppressed());
    // Choosing "Tabela 1999" again brings back D00001ST, the same table as with no choice written.
    again.setTableChoice(QStringLiteral("Tabela 1999"));
    EXPECT_EQ(ChosenClassificationTable(again), QStringLiteral("D00001ST"));

    QFile f(ini.fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[WYBOR_KST]")));
    // The last setNoticeSuppressed(true) is what leaves KomunikatBrak=1 in the file.
    EXPECT_TRUE(text.contains(QStringLiteral("KomunikatBrak=1")));
}

} // namespace
