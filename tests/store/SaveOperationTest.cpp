#include "support/StoreTestEnv.h"

#include "store/SaveOperation.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const QString kAssets = QStringLiteral("F00004ST");
const QString kEvents = QStringLiteral("F00007ST");
const QString kPlans = QStringLiteral("F00006ST");

Row row(const QVariantMap& values)
{
    return Row(values);
}

// Two workstations on one firm folder, with one asset, one event and two plan rows.
class SaveOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = FreshDir(QStringLiteral("save"));
        OpenOptions quick = TestOptions(true);
        quick.busyTimeoutMs = 50;
        mine = OpenScope(Scope::Firm, folder, quick);
        other = OpenScope(Scope::Firm, folder, quick);
        InsertRow(*mine, kAssets,
                  {{"ID", 1},
                   {"OKRESLENIE", "Tokarka"},
                   {"WART_ZAKT", 1000.0},
                   {"ZAKTUAL_UMORZ", 100.0},
                   {"UWAGI", QVariant()}});
        InsertRow(*mine, kEvents, {{"ID", 7}, {"ID_SRODKA", 1}, {"TYP", 1}});
        InsertRow(*mine, kPlans, {{"ID", 1}, {"ID_SRODKA", 1}, {"KWOTA", 10.0}});
        InsertRow(*mine, kPlans, {{"ID", 2}, {"ID_SRODKA", 1}, {"KWOTA", 20.0}});
    }

    int count(const QString& sql) { return other->scalar(sql).toInt(); }
    double umorzenie()
    {
        return other->scalar(QStringLiteral("SELECT ZAKTUAL_UMORZ FROM F00004ST WHERE ID = 1"))
            .toDouble();
    }

    // A monthly write-off: the asset grows, an event and nothing else is added, a plan row
    // is removed (in that order of row sets).
    void prepareWriteOff()
    {
        assets.load(*mine);
        events.load(*mine);
        plans.load(*mine);
        assets.setValue(0, "ZAKTUAL_UMORZ", 110.0);
        events.append(row({{"ID", 8},
                           {"ID_SRODKA", 1},
                           {"TYP", 4},
                           {"KWOTA1", 10.0},
                           {"DATA1", QDate(2024, 1, 31)}}));
        plans.remove(plans.indexOfId(1));
    }

    QString folder;
    std::unique_ptr<Database> mine;
    std::unique_ptr<Database> other;
    RowSet assets{kAssets};
    RowSet events{kEvents};
    RowSet plans{kPlans};
    ScriptedMessages messages;
};

TEST_F(SaveOperationTest, CommitWritesEveryRowSetTogether)
{
    prepareWriteOff();
    // Until the save, queries see only the stored rows, also on the operation's own database.
    EXPECT_DOUBLE_EQ(
        mine->scalar(QStringLiteral("SELECT ZAKTUAL_UMORZ FROM F00004ST WHERE ID = 1")).toDouble(),
        100.0);
    EXPECT_EQ(mine->scalar(QStringLiteral("SELECT COUNT(*) FROM F00006ST")).toInt(), 2);
    ASSERT_TRUE(SaveOperation(*mine, {&assets, &events, &plans}, true, false, messages));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_DOUBLE_EQ(umorzenie(), 110.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00007ST WHERE ID = 8 AND DATA1 = '2024-01-31'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00006ST"), 1);
    EXPECT_FALSE(assets.hasChanges() || events.hasChanges() || plans.hasChanges());

    // The saved rows are the new stored rows: a second edit checks against them.
    assets.setValue(0, "ZAKTUAL_UMORZ", 120.0);
    ASSERT_TRUE(SaveOperation(*mine, {&assets}, true, false, messages));
    EXPECT_DOUBLE_EQ(umorzenie(), 120.0);
}

// A row's edits stand beside it as read until saved or cancelled: the row as it stands shows
// them, a value set back as it was read is no change, a save keeps the saved values through
// a later cancel, and a removed row comes back as last saved.
TEST_F(SaveOperationTest, EditsStandBesideTheStoredRowUntilSavedOrCancelled)
{
    assets.load(*mine);
    assets.setValue(0, "ZAKTUAL_UMORZ", 110.0);
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 110.0);
    EXPECT_TRUE(assets.hasChanges());
    assets.setValue(0, "ZAKTUAL_UMORZ", 100.0);
    EXPECT_FALSE(assets.hasChanges());
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 100.0);

    assets.update(0, row({{"ZAKTUAL_UMORZ", 110.0}, {"OKRESLENIE", "Tokarka"}}));
    ASSERT_TRUE(SaveOperation(*mine, {&assets}, true, false, messages));
    EXPECT_DOUBLE_EQ(umorzenie(), 110.0);
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 110.0);

    assets.setValue(0, "OKRESLENIE", "Tokarka CNC");
    assets.cancel();
    EXPECT_EQ(assets.at(0).str("OKRESLENIE"), "Tokarka");
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 110.0);
    EXPECT_EQ(assets.indexOfId(1), 0);

    assets.remove(0);
    assets.cancel();
    ASSERT_EQ(assets.size(), 1);
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 110.0);
    assets.remove(0);
    ASSERT_TRUE(SaveOperation(*mine, {&assets}, true, false, messages));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST"), 0);
}

struct FailureCase
{
    const char* name;
    // What happens between reading and saving: another user's change, or a row of the
    // operation itself that the database refuses.
    std::function<void(Database& other, RowSet& events)> interfere;
    const char* detail; // part of the text shown in the window's details
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFailureTest : public SaveOperationTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SaveFailureTest, KeepsNothingAndTellsTheUser)
{
    prepareWriteOff();
    GetParam().interfere(*other, events);
    const double before = umorzenie();
    const int plansBefore = count("SELECT COUNT(*) FROM F00006ST");

    EXPECT_FALSE(SaveOperation(*mine, {&events, &plans, &assets}, true, false, messages));

    EXPECT_DOUBLE_EQ(umorzenie(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00007ST WHERE TYP = 4"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00006ST"), plansBefore);
    ASSERT_EQ(messages.messages().size(), 1);
    const auto& m = messages.messages().first();
    EXPECT_EQ(m.kind, ScriptedMessages::Kind::InfoWindow);
    EXPECT_EQ(m.window.caption, "Błąd");
    EXPECT_EQ(m.window.text,
              "Danych nie można zapisać. Inny użytkownik zmienił dane.\n\rProszę spróbować "
              "ponownie.");
    EXPECT_EQ(m.window.iconType, IconType::itError);
    ASSERT_EQ(m.window.info.size(), 1);
    EXPECT_TRUE(
        m.window.info.first().contains(QString::fromUtf8(GetParam().detail), Qt::CaseInsensitive))
        << m.window.info.first().toStdString();
    // The operation's changes are gone from memory too: it can be repeated from scratch.
    EXPECT_FALSE(assets.hasChanges() || events.hasChanges() || plans.hasChanges());
    EXPECT_DOUBLE_EQ(assets.at(0).num("ZAKTUAL_UMORZ"), 100.0);
    EXPECT_EQ(plans.size(), 2);
    EXPECT_EQ(plans.at(0).integer("ID"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureTest,
    ::testing::Values(FailureCase{"asset_changed_by_other_user",
                                  [](Database& o, RowSet&) {
                                      o.exec("UPDATE F00004ST SET UWAGI = 'zmiana' WHERE ID = 1");
                                  },
                                  "F00004ST (ID = 1)"},
                      FailureCase{
                          "deleted_row_deleted_by_other_user",
                          [](Database& o, RowSet&) { o.exec("DELETE FROM F00006ST WHERE ID = 1"); },
                          "F00006ST (ID = 1)"},
                      FailureCase{"second_new_row_refused_midway",
                                  [](Database&, RowSet& events) {
                                      // The first new event is written, the second has its key: the
                                      // database refuses it after the first insert succeeded.
                                      events.append(row({{"ID", 7}, {"ID_SRODKA", 1}, {"TYP", 4}}));
                                  },
                                  "unique"},
                      FailureCase{"asset_held_by_other_user",
                                  [](Database& o, RowSet&) {
                                      // Another workstation's write of the asset is under
                                      // way; the save's own writes before it are undone.
                                      o.beginWrite();
                                      o.exec("UPDATE F00004ST SET UWAGI = UWAGI WHERE ID = 1");
                                  },
                                  "lock"}));

// A statement refused because the database may not be written, or because the server has
// gone away, is told in Polish first, with the database's own words after it.
TEST_F(SaveOperationTest, ReadOnlyDatabaseOrServerGoneIsToldInPolish)
{
    struct
    {
        const char* name;
        std::function<void(Database&)> cut;
        QString meaning;
        bool serverOnly;
    } cases[] = {
        {"read only",
         [](Database& db) {
             // As a file of another account without the right to write, or a read-only role.
             db.exec(OnSqliteFile(db) ? QStringLiteral("PRAGMA query_only = ON")
                                      : QStringLiteral("SET default_transaction_read_only = on"));
         },
         kReadOnlyText, false},
        {"server gone",
         [this](Database& db) {
             // Ended by the server (as when it stops), once the end has come.
             other->exec(
                 QStringLiteral("SELECT pg_terminate_backend(:pid, 10000)"),
                 {{QStringLiteral("pid"), db.scalar(QStringLiteral("SELECT pg_backend_pid()"))}});
         },
         kServerGoneText, true},
    };
    for (const auto& c : cases) {
        if (c.serverOnly && OnSqliteFile(*mine))
            continue;
        auto db = OpenScope(Scope::Firm, folder, TestOptions(false));
        c.cut(*db);
        try {
            db->exec(QStringLiteral("UPDATE F00004ST SET UWAGI = :u WHERE ID = 1"),
                     {{QStringLiteral("u"), QStringLiteral("zmiana")}});
            ADD_FAILURE() << c.name << ": written";
        } catch (const SqlFailure& e) {
            EXPECT_TRUE(e.message().startsWith(c.meaning + QStringLiteral("\nOpis: ")))
                << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(e.sqlError().text())) << c.name;
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST WHERE UWAGI = 'zmiana'"), 0);
}

// Rows of one table with other columns null are written by statements of their own: each
// new row keeps its own values in its own columns, and each changed row is found by what it
// was read with, so another user's change of one of them fails the save on that one.
TEST_F(SaveOperationTest, RowsWithOtherNullsKeepTheirOwnColumnsAndChecks)
{
    InsertRow(*mine, kAssets, {{"ID", 2}, {"OKRESLENIE", "Frezarka"}, {"UWAGI", "stara"}});
    assets.load(*mine);
    assets.setValue(0, "ZAKTUAL_UMORZ", 110.0);
    assets.setValue(1, "ZAKTUAL_UMORZ", 5.0);
    events.append(row({{"ID", 8}, {"ID_SRODKA", 1}, {"TYP", 4}, {"KWOTA1", 10.0}}));
    events.append(row({{"ID", 9}, {"ID_SRODKA", 2}, {"TYP", 5}, {"KWOTA2", 1.0}}));
    ASSERT_TRUE(SaveOperation(*mine, {&assets, &events}, true, false, messages));
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST WHERE ID = 1 AND ZAKTUAL_UMORZ = 110"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00004ST WHERE ID = 2 AND ZAKTUAL_UMORZ = 5"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00007ST WHERE ID = 8 AND KWOTA1 = 10 AND KWOTA2 IS "
                    "NULL AND TYP = 4"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00007ST WHERE ID = 9 AND KWOTA1 IS NULL AND KWOTA2 = "
                    "1 AND TYP = 5"),
              1);

    other->exec("UPDATE F00004ST SET UWAGI = 'nowa' WHERE ID = 2");
    assets.setValue(0, "ZAKTUAL_UMORZ", 120.0);
    assets.setValue(1, "ZAKTUAL_UMORZ", 6.0);
    EXPECT_FALSE(SaveOperation(*mine, {&assets}, true, false, messages));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().window.info.first().contains("F00004ST (ID = 2)"));
    EXPECT_DOUBLE_EQ(umorzenie(), 110.0);
}

// A save of many rows in more shapes than it keeps at hand, the shapes coming round again
// and again, and with more moments than it keeps written: every row keeps its own values in
// its own columns, its moments to the millisecond and its own text.
TEST_F(SaveOperationTest, ManyShapesAndMomentsComingRoundAgain)
{
    const QDateTime recorded(QDate(2024, 2, 29), QTime(13, 5, 7, 250));
    constexpr int kShapes = 20, kRows = 3 * kShapes;
    for (int i = 0; i < kRows; ++i) {
        const int k = i % kShapes + 1; // the one amount slot the row fills
        events.append(row({{"ID", 100 + i},
                           {"ID_SRODKA", 1},
                           {"TYP", 4},
                           {QStringLiteral("KWOTA%1").arg(k), 0.5 * i},
                           {"DATA", recorded.addSecs(i % 7)},
                           {"DATA1", QDate(2024, 1, 1).addDays(i % 6)},
                           {"KOMENTARZ", QStringLiteral("Wpis nr %1 żółć").arg(i)}}));
    }
    ASSERT_TRUE(SaveOperation(*mine, {&events}, true, false, messages));
    const QList<Row> stored =
        other->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID >= 100 ORDER BY ID"));
    ASSERT_EQ(stored.size(), kRows);
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const Row& r = stored.at(i);
        for (int k = 1; k <= kShapes; ++k) {
            const QString slot = QStringLiteral("KWOTA%1").arg(k);
            if (k == i % kShapes + 1)
                EXPECT_DOUBLE_EQ(r.num(slot), 0.5 * i);
            else
                EXPECT_TRUE(r.isNull(slot)) << slot.toStdString();
        }
        EXPECT_EQ(r.value("DATA").toDateTime(), recorded.addSecs(i % 7));
        EXPECT_EQ(r.date("DATA1"), QDate(2024, 1, 1).addDays(i % 6));
        EXPECT_EQ(r.value("KOMENTARZ").toString(), QStringLiteral("Wpis nr %1 żółć").arg(i));
    }
}

TEST_F(SaveOperationTest, DiscardAsksOnlyWhenTold)
{
    prepareWriteOff();
    messages.answer(false);
    EXPECT_FALSE(SaveOperation(*mine, {&assets, &events, &plans}, false, true, messages));
    ASSERT_EQ(messages.ofKind(ScriptedMessages::Kind::Question).size(), 1);
    EXPECT_EQ(messages.messages().first().text,
              "Niezapisane dane. Czy chcesz kontynuować wyjście?");
    EXPECT_EQ(messages.messages().first().defaultAnswer, DefaultAnswer::No);
    EXPECT_TRUE(assets.hasChanges() && events.hasChanges() && plans.hasChanges());

    messages.answer(true);
    EXPECT_TRUE(SaveOperation(*mine, {&assets, &events, &plans}, false, true, messages));
    EXPECT_FALSE(assets.hasChanges() || events.hasChanges() || plans.hasChanges());
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(plans.size(), 2);

    prepareWriteOff();
    messages.clear();
    EXPECT_TRUE(SaveOperation(*mine, {&assets}, false, false, messages));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_DOUBLE_EQ(umorzenie(), 100.0);
}

TEST_F(SaveOperationTest, RowsTakeTheirColumnTypes)
{
    events.load(*mine);
    events.setValue(0, "LONG2", QStringLiteral("12"));
    events.setValue(0, "DATA1", QDate(2024, 3, 1));
    EXPECT_EQ(events.at(0).value("LONG2").typeId(), QMetaType::LongLong);
    EXPECT_EQ(events.at(0).value("DATA1").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime()));
    EXPECT_THROW(events.setValue(0, "NO_SUCH_COLUMN", 1), DataError);
    EXPECT_THROW(events.append(row({{"KWOTA25", 1.0}})), DataError);
    EXPECT_THROW(RowSet(QStringLiteral("F00099ST")), DataError);

    // A row taken as read keeps what is of its columns' types and converts the rest.
    const int taken = events.adopt(row({{"ID", 10},
                                        {"TYP", 4},
                                        {"KWOTA1", 2.5},
                                        {"DATA1", QStringLiteral("2024-03-01")},
                                        {"KOMENTARZ", QString(300, u'x')}}));
    EXPECT_EQ(events.at(taken).value("TYP").typeId(), QMetaType::LongLong);
    EXPECT_DOUBLE_EQ(events.at(taken).num("KWOTA1"), 2.5);
    EXPECT_EQ(events.at(taken).value("DATA1").toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(events.at(taken).value("KOMENTARZ").toString().size(), 255);
    events.remove(taken);

    // The operation's own new rows are found among the stored ones.
    events.append(row({{"ID", 9}, {"ID_SRODKA", 1}, {"TYP", 4}}));
    const auto writeOff = [](const Row& r) { return r.integer("TYP") == 4; };
    EXPECT_EQ(events.indexWhere(writeOff), 1);
    EXPECT_EQ(events.indexWhere(writeOff, 2), -1);
}

} // namespace

// A completion reads the stored rows inside the save's transaction, after another
// workstation's last write and before its own rows go in, and is used up by the save.
TEST_F(SaveOperationTest, CompletionRunsInsideTheSaveAndOnlyOnce)
{
    events.load(*mine);
    events.append(row({{"ID", 9}, {"ID_SRODKA", 1}, {"TYP", 4}}));
    int runs = 0;
    events.completeOnSave([&runs](Database& db, RowSet& set) {
        ++runs;
        EXPECT_TRUE(db.inTransaction());
        // The other workstation's event 8, written after the row was appended, is seen.
        const qint64 highest =
            db.scalar(QStringLiteral("SELECT MAX(ID) FROM F00007ST")).toLongLong();
        set.setValue(set.indexOfId(9), QStringLiteral("LONG1"), highest);
    });
    InsertRow(*other, kEvents, {{"ID", 8}, {"ID_SRODKA", 1}, {"TYP", 5}});

    ASSERT_TRUE(SaveOperation(*mine, {&events}, true, false, messages));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count("SELECT LONG1 FROM F00007ST WHERE ID = 9"), 8);

    assets.load(*mine);
    assets.setValue(0, "UWAGI", QStringLiteral("po zapisie")); // events saved with it: the
                                                               // completion went with the save
    ASSERT_TRUE(SaveOperation(*mine, {&events, &assets}, true, false, messages));
    EXPECT_EQ(runs, 1);
}

TEST_F(SaveOperationTest, FailingCompletionKeepsNothing)
{
    prepareWriteOff();
    events.completeOnSave(
        [](Database&, RowSet&) { throw ValidationError(QStringLiteral("Odmowa uzupełnienia.")); });

    EXPECT_FALSE(SaveOperation(*mine, {&assets, &events, &plans}, true, false, messages));
    EXPECT_DOUBLE_EQ(umorzenie(), 100.0); // written before the completion ran, then undone
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00007ST"), 1);
    ASSERT_EQ(messages.ofKind(ScriptedMessages::Kind::InfoWindow).size(), 1);
    EXPECT_EQ(messages.messages().first().window.info, QStringList{"Odmowa uzupełnienia."});

    // Cancelled with the changes: a later save of the same sets does not run it again.
    events.append(row({{"ID", 9}, {"ID_SRODKA", 1}, {"TYP", 4}}));
    EXPECT_TRUE(SaveOperation(*mine, {&events}, true, false, messages));
}

// Rows produced by the save itself: written after the set's other changes in the same
// transaction, typed by their columns, and gone from the set once saved or cancelled.
TEST_F(SaveOperationTest, ProducedRowsGoWithTheSave)
{
    prepareWriteOff();
    int filled = 0;
    RowSet::ProducedRows rows;
    rows.columns = {QStringLiteral("ID"), QStringLiteral("ID_SRODKA"), QStringLiteral("KWOTA"),
                    QStringLiteral("UMORZENIE")};
    rows.count = 3;
    rows.fill = [&filled](qsizetype i, QVariantList& values) {
        ++filled;
        values << 10 + i << QStringLiteral("1") << 5.5 * double(i) << QStringLiteral("UX");
    };
    plans.appendProduced(rows);
    EXPECT_TRUE(plans.hasChanges());
    EXPECT_EQ(plans.size(), 1); // the stored row left after the removal; produced ones apart
    ASSERT_TRUE(SaveOperation(*mine, {&assets, &events, &plans}, true, false, messages));
    EXPECT_EQ(filled, 3);
    // Row 1 removed, 2 kept, 10 .. 12 added; the state cut to its one character.
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00006ST"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00006ST WHERE ID_SRODKA = 1 AND UMORZENIE = 'U' AND "
                    "ID >= 10"),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM F00006ST WHERE ID = 12 AND KWOTA = 11.0"), 1);
    EXPECT_FALSE(plans.hasChanges());
    EXPECT_TRUE(plans.produced().isEmpty());

    // A produced row the database refuses (ID 2 is taken) fails the whole save.
    assets.setValue(0, "ZAKTUAL_UMORZ", 130.0);
    rows.count = 1;
    rows.fill = [](qsizetype, QVariantList& values) {
        values << 2 << 1 << 1.0 << QStringLiteral("U");
    };
    plans.appendProduced(rows);
    EXPECT_FALSE(SaveOperation(*mine, {&assets, &plans}, true, false, messages));
    EXPECT_DOUBLE_EQ(umorzenie(), 110.0);
    EXPECT_TRUE(plans.produced().isEmpty());
    EXPECT_FALSE(assets.hasChanges());

    rows.columns << QStringLiteral("NO_SUCH_COLUMN");
    EXPECT_THROW(plans.appendProduced(rows), DataError);
}
