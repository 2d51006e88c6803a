#include "OperationFixture.h"

#include "operations/AssetDeletion.h"
#include "support/StoreTestEnv.h"

namespace vorn::test {
namespace {

// Deleting assets from the register: each asset goes with its purchase documents and its
// memberships of groups, all or nothing.
class AssetDeletionTest : public OperationFixture
{
protected:
    // An entered asset with one purchase document, in group 7.
    qint64 withHistory()
    {
        const qint64 id = asset();
        InsertRow(*db, "F00018ST", {{"ID", id * 10}, {"ID_SRODKA", id}, {"NUMER", "FV/1"}});
        InsertRow(*db, "F00005ST", {{"ID", id * 10}, {"ID_S", id}, {"ID_G", 7}});
        return id;
    }

    // The rows of the asset left in the register, its documents and its memberships.
    int rowsOf(qint64 id)
    {
        int n = 0;
        for (const char* sql : {"SELECT COUNT(*) FROM F00004ST WHERE ID = :id",
                                "SELECT COUNT(*) FROM F00018ST WHERE ID_SRODKA = :id",
                                "SELECT COUNT(*) FROM F00005ST WHERE ID_S = :id"})
            n += db->scalar(QString::fromLatin1(sql), {{"id", id}}).toInt();
        return n;
    }
};

// Three marked, one of them accepted: the other two go, the accepted one is listed and
// stays; the "D" locks are gone afterwards.
TEST_F(AssetDeletionTest, MarkedAssetsPassedOverWhenAccepted)
{
    const qint64 a = withHistory();
    const qint64 b = accepted();
    const qint64 c = withHistory();
    messages.answer(true);
    EXPECT_EQ(AssetDeletion(place).DeleteMarked({c, b, a}), (QList<qint64>{a, c}));
    EXPECT_EQ(rowsOf(a), 0);
    EXPECT_EQ(rowsOf(c), 0);
    EXPECT_EQ(rowsOf(b), 1);
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].window.info,
              QStringList{name(b) + " - kartoteka wydarzeń dla tego środka nie jest pusta"});
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM F00012ST").toInt(), 0);
}

TEST_F(AssetDeletionTest, OnlyAcceptedMarkedDeletesNothing)
{
    const qint64 a = accepted();
    const qint64 b = accepted();
    messages.answer(true);
    EXPECT_TRUE(AssetDeletion(place).DeleteMarked({a, b}).isEmpty());
    EXPECT_EQ(rowsOf(a) + rowsOf(b), 2);
}

// The current asset: refused when accepted or worked on elsewhere; otherwise asked, and
// removed only on Yes.
TEST_F(AssetDeletionTest, CurrentAsset)
{
    const qint64 taken = asset();
    lockBy("PIOTR", taken, 'E');
    const qint64 acceptedOne = accepted();
    const qint64 kept = withHistory();
    const qint64 gone = withHistory();
    struct
    {
        const char* name;
        qint64 id;
        std::optional<bool> answer;
        QString message;
        bool removed;
    } cases[] = {
        {"accepted", acceptedOne, std::nullopt,
         "Kartoteka wydarzeń dla tego środka nie jest pusta.", false},
        {"locked", taken, std::nullopt, "Środek jest edytowany przez użytkownika \"PIOTR\".",
         false},
        {"answered No", kept, false, "Czy chcesz usunąć środek ?", false},
        {"answered Yes", gone, true, "Czy chcesz usunąć środek ?", true},
    };
    for (const auto& c : cases) {
        messages.clear();
        if (c.answer)
            messages.answer(*c.answer);
        EXPECT_EQ(AssetDeletion(place).DeleteCurrent(c.id), c.removed) << c.name;
        ASSERT_FALSE(messages.messages().isEmpty()) << c.name;
        EXPECT_EQ(messages.messages()[0].text, c.message) << c.name;
        EXPECT_EQ(rowsOf(c.id) == 0, c.removed) << c.name;
        EXPECT_EQ(locksOf(c.id).filter(":D"), QStringList{}) << c.name;
    }
}

// An asset accepted at another workstation after the check fails the whole removal: nothing
// of the others goes either.
TEST_F(AssetDeletionTest, RemovalIsAllOrNothing)
{
    const qint64 a = withHistory();
    const qint64 b = withHistory();
    event(b, 1, QDate(2010, 2, 1));
    EXPECT_FALSE(RemoveAssets(place, {a, b}));
    EXPECT_EQ(messages.messages().constLast().text, kDeletionFailedText);
    EXPECT_EQ(rowsOf(a), 3);
    EXPECT_EQ(rowsOf(b), 3);
}

TEST_F(AssetDeletionTest, WithoutTheRightNothingIsAsked)
{
    const qint64 a = withHistory();
    rights.missing = {3};
    EXPECT_TRUE(AssetDeletion(place).DeleteMarked({a}).isEmpty());
    EXPECT_FALSE(AssetDeletion(place).DeleteCurrent(a));
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::Question).size(), 0);
    EXPECT_EQ(rowsOf(a), 3);
}

} // namespace
} // namespace vorn::test
