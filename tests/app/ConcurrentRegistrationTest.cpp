#include "AdminTool.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace vorn::test;

namespace {

QString contenderBinary()
{
    const QString buildDir = qEnvironmentVariable("VORN_TEST_BINARY_DIR");
    if (buildDir.isEmpty())
        return QStringLiteral(VORN_REGISTRATION_CONTENDER);
    return buildDir + QStringLiteral("/tests/app/registration_contender");
}

// Four workstations register the same fiscal year, firm and user, create the same new
// database and log the same user in, at the same moment, round after round: each thing is
// stored once, one login stands, and the three others are told in Polish why not.
TEST(ConcurrentRegistration, FourWorkstationsAddTheSameThingsOnceEach)
{
    constexpr int kCopies = 4;
    constexpr int kRounds = 50;
    // The race is in the locking between the programs, not in the disk: in memory the 200
    // rounds take seconds instead of half a minute of waiting for the disk.
    AdminTool tool(MemoryFolder());
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    const int demoYear =
        tool.firm(1)->scalar(QStringLiteral("SELECT MAX(ROK) FROM F00001ST")).toInt();
    const QString meeting = tool.dir() + QStringLiteral("/meeting");
    QDir().mkpath(meeting);

    QElapsedTimer took;
    took.start();
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 1; c <= kCopies; ++c) {
        auto p = std::make_unique<QProcess>();
        p->start(contenderBinary(),
                 {tool.root(), QString::number(c), QString::number(kRounds), meeting});
        ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        copies.push_back(std::move(p));
    }
    // outcomes["YEAR 7"] = the four outcomes of round 7's year
    QHash<QString, QStringList> outcomes;
    for (auto& p : copies) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList words = line.split(QLatin1Char(' '));
            outcomes[words[0] + QLatin1Char(' ') + words[1]] << words.mid(2).join(QLatin1Char(' '));
        }
    }
    std::cout << "[ timing ] " << kCopies << " copies x " << kRounds
              << " rounds: " << took.elapsed() << " ms" << std::endl;

    for (int r = 1; r <= kRounds; ++r) {
        const struct
        {
            const char* kind;
            QString refusal; // what the other three are told; empty: nobody is refused
        } expected[] = {
            {"YEAR", QStringLiteral("Rok o takim numerze już istnieje.")},
            {"FIRM", QStringLiteral("Firma o numerze %1 już istnieje.").arg(100 + r)},
            {"USER", QStringLiteral("Użytkownik o identyfikatorze \"U%1\" już istnieje.").arg(r)},
            {"SCHEMA", QString()},
            // One login of one user at a time, from whichever workstation.
            {"LOGIN", QStringLiteral("Użytkownik \"ADMIN\" jest już zalogowany.")},
        };
        for (const auto& e : expected) {
            const QStringList got = outcomes.value(QStringLiteral("%1 %2").arg(e.kind).arg(r));
            ASSERT_EQ(got.size(), kCopies) << e.kind << " " << r;
            if (e.refusal.isEmpty()) {
                EXPECT_EQ(got.count(QStringLiteral("OK")), kCopies) << e.kind << " " << r << "\n"
                                                                    << got.join('\n').toStdString();
                continue;
            }
            EXPECT_EQ(got.count(QStringLiteral("OK")), 1) << e.kind << " " << r << "\n"
                                                          << got.join('\n').toStdString();
            EXPECT_EQ(got.count(QStringLiteral("REFUSED ") + e.refusal), kCopies - 1)
                << e.kind << " " << r << "\n"
                << got.join('\n').toStdString();
        }
    }

    // Each stored exactly once: the demo's year, firm and user and one of each per round.
    auto firm = tool.firm(1);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00001ST")).toInt(), 1 + kRounds);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(DISTINCT ROK) FROM F00001ST")).toInt(),
              1 + kRounds);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT MAX(ROK) FROM F00001ST")).toInt(),
              demoYear + kRounds);
    auto admin = tool.admin();
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT COUNT(*) FROM D00002AD")).toInt(), 1 + kRounds);
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT COUNT(DISTINCT Numer) FROM D00002AD")).toInt(),
              1 + kRounds);
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT COUNT(*) FROM D00013AD")).toInt(), 1 + kRounds);
    // Every firm registered has its tables.
    for (int r = 1; r <= kRounds; ++r)
        EXPECT_NO_THROW(tool.firm(100 + r)) << r;
}

} // namespace
