#include "support/StoreTestEnv.h"

#include "common/FiscalYear.h"
#include "store/KeyCheck.h"
#include "store/RepairChecks.h"
#include "store/SaveOperation.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const int kAssets = 3000;

// What goes away in the middle of a workstation's save: on a server installation the server
// itself (stopped at once, as by a power cut, and started again), on SQLite files the
// workstation's program (killed). Either way the save is whole or absent afterwards.
class Outage
{
public:
    virtual ~Outage() = default;
    virtual QString prepareFirm() = 0; // the firm's folder
    virtual QStringList saverOptions() { return {}; }
    virtual void strike(QProcess& saver) = 0; // while the saver waits
    virtual void recover() = 0;
};

class KilledProgram : public Outage
{
public:
    QString prepareFirm() override
    {
        const QString folder = FreshDir(QStringLiteral("outage"));
        OpenScope(Scope::Firm, folder, TestOptions(true));
        return folder;
    }
    // The machine goes on: what the program has written is in the system's hands.
    QStringList saverOptions() override { return {QStringLiteral("--no-disk-wait")}; }
    void strike(QProcess& saver) override { saver.kill(); }
    void recover() override {}
};

// A cluster of the test's own, so that stopping it disturbs no other test.
class StoppedServer : public Outage
{
public:
    StoppedServer() : m_dir(FreshDir(QStringLiteral("outage-server"))) {}
    ~StoppedServer() override { control({QStringLiteral("stop"), m_dir, QStringLiteral("fast")}); }

    QString prepareFirm() override
    {
        const QString url = control({QStringLiteral("start"), m_dir}).trimmed();
        const QString folder = FreshDir(QStringLiteral("outage-firm"));
        WriteServerPlacement(Scope::Firm, folder,
                             {ParseServerUrl(url), ScopeSchemaName(Scope::Firm, 1)});
        OpenScope(Scope::Firm, folder, TestOptions(true));
        return folder;
    }
    void strike(QProcess&) override
    {
        control({QStringLiteral("stop"), m_dir, QStringLiteral("immediate")});
    }
    void recover() override { control({QStringLiteral("start"), m_dir}); }

private:
    static QString control(const QStringList& args)
    {
        QProcess p;
        p.start(qEnvironmentVariable("VORN_TEST_SOURCE_DIR") +
                    QStringLiteral("/scripts/test-server.sh"),
                args);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString m_dir;
};

struct Moment
{
    const char* name;
    const char* line; // what the saver says when the outage strikes
    bool kept;        // whether the save is in the database afterwards
};

void PrintTo(const Moment& m, std::ostream* os)
{
    *os << m.name;
}

class InterruptedSave : public ::testing::TestWithParam<Moment>
{
protected:
    void SetUp() override
    {
        if (TestOnServer())
            outage = std::make_unique<StoppedServer>();
        else
            outage = std::make_unique<KilledProgram>();
        folder = outage->prepareFirm();
        auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", 1},
                   {"ROK", 2024},
                   {"DATA_POCZ", QDate(2024, 1, 1)},
                   {"DATA_KONCA", QDate(2024, 12, 31)}});
    }

    QString readLine(QProcess& p)
    {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(120000))
                return {};
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    int count(Database& db, const char* table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }

    // What the amount checks would change shows in these sums.
    QString amounts(Database& db)
    {
        const Row a =
            db.firstRow(QStringLiteral("SELECT COUNT(*) AS N, SUM(ZAKTUAL_UMORZ) AS Z, "
                                       "SUM(DOTYCHCZAS_UMORZ) AS D, SUM(POD_ZAKTUAL_UMORZ) "
                                       "AS P FROM F00004ST"))
                .value();
        const Row e = db.firstRow(QStringLiteral("SELECT SUM(KWOTA1) AS K FROM F00007ST")).value();
        return QStringList{a.values().value("N").toString(), a.values().value("Z").toString(),
                           a.values().value("D").toString(), a.values().value("P").toString(),
                           e.values().value("K").toString()}
            .join(QLatin1Char(';'));
    }

    std::unique_ptr<Outage> outage;
    QString folder;
};

TEST_P(InterruptedSave, LeavesTheSaveWholeOrAbsentAndNothingToRepair)
{
    QProcess saver;
    saver.start(QStringLiteral(VORN_BIG_SAVE),
                QStringList{folder, QString::number(kAssets)} + outage->saverOptions());
    ASSERT_TRUE(saver.waitForStarted());
    QString line;
    for (line = readLine(saver); !line.isEmpty() && line != QLatin1String(GetParam().line);
         line = readLine(saver))
        if (line == QLatin1String("HALF"))
            saver.write("\n"); // not this time: go on
    ASSERT_EQ(line, GetParam().line) << saver.readAllStandardError().toStdString();

    outage->strike(saver);
    saver.write("\n");
    saver.closeWriteChannel();
    ASSERT_TRUE(saver.waitForFinished(120000));
    const QString told = QString::fromUtf8(saver.readAllStandardOutput());
    if (TestOnServer() && !GetParam().kept) {
        // The workstation tells its user in Polish, with the server's own words.
        EXPECT_EQ(saver.exitCode(), 3);
        EXPECT_TRUE(told.contains(QStringLiteral("WINDOW ") + kSaveConflictText))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("DETAIL ") + kConnectionLostText))
            << told.toStdString();
    }
    outage->recover();

    // Logging in again works as before; every row set is there whole, or none of it.
    auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
    const int expected = GetParam().kept ? kAssets : 0;
    EXPECT_EQ(count(*db, "F00004ST"), expected);
    EXPECT_EQ(count(*db, "F00007ST"), expected);
    EXPECT_EQ(count(*db, "F00006ST"), expected);

    const ReportHeader header{QStringLiteral("VORN 2000 - Środki Trwałe"), 1,
                              QDateTime(QDate(2024, 2, 1), QTime(8, 0)), QStringLiteral("EWA")};
    EXPECT_EQ(CheckPrimaryKeys(*db, header).texts().last(),
              "Wszystkie wartości kluczy głównych są poprawne.");
    ScriptedMessages messages;
    messages.answers({true, true, true});
    const FiscalYearList years{{{2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate()}}};
    const auto plans = CheckPlans(*db, messages, years, 2024, AssetScope{}, header);
    ASSERT_TRUE(plans.has_value());
    EXPECT_EQ(plans->texts().last(), "Nie wykryto żadnych błędów w planach amortyzacji.");
    const QString before = amounts(*db);
    EXPECT_TRUE(CheckWriteOffAmounts(*db, messages, AssetScope{}));
    EXPECT_TRUE(CheckAccumulatedDepreciation(*db, messages, AssetScope{}));
    EXPECT_EQ(amounts(*db), before);
    EXPECT_TRUE(messages.ofKind(ScriptedMessages::Kind::InfoWindow).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moments, InterruptedSave,
                         ::testing::Values(Moment{"half_written", "HALF", false},
                                           Moment{"just_committed", "SAVED", true}));

} // namespace
