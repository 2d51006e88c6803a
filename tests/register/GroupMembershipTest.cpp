#include "CardFixture.h"

#include "register/GroupMembership.h"
#include "support/StoreTestEnv.h"

namespace vorn::test {
namespace {

// Groups: GRUPY (root 0) > MAGAZYN (3) > Regał (4) > Półka (6), and GRUPY > Biuro (5).
// Assets T (in Regał), U and W (in no group).
class GroupMembershipTest : public CardFixture
{
protected:
    GroupMembershipTest()
    {
        InsertRow(*firm, "F00002ST", {{"ID", 0}, {"ID_PARENT", -1}, {"NAZWA", "GRUPY"}});
        InsertRow(*firm, "F00002ST", {{"ID", 4}, {"ID_PARENT", 3}, {"NAZWA", "Regał"}});
        InsertRow(*firm, "F00002ST", {{"ID", 5}, {"ID_PARENT", 0}, {"NAZWA", "Biuro"}});
        InsertRow(*firm, "F00002ST", {{"ID", 6}, {"ID_PARENT", 4}, {"NAZWA", "Półka"}});
        t = storeNamed("T");
        u = storeNamed("U");
        w = storeNamed("W");
        EXPECT_TRUE(GroupMembership(*workplace).Attach(4, {t}).saved);
    }

    qint64 storeNamed(const QString& name)
    {
        Row a = enteredAsset();
        a.set("OKRESLENIE", name);
        return storeAsset(a);
    }

    // The memberships as "asset:group", ascending.
    QStringList memberships()
    {
        QStringList out;
        QSqlQuery q = firm->exec("SELECT ID_S, ID_G FROM F00005ST ORDER BY ID_S, ID_G");
        while (q.next())
            out << QStringLiteral("%1:%2")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toLongLong());
        return out;
    }

    QString m(qint64 asset, int group) { return QStringLiteral("%1:%2").arg(asset).arg(group); }

    qint64 t = 0, u = 0, w = 0;
};

// An asset in a group above or below the chosen one is refused and listed; the others are
// attached. A group beside the line (Biuro) takes any asset.
TEST_F(GroupMembershipTest, AttachRefusesTheGroupsLine)
{
    for (const int group : {3, 6}) {
        SCOPED_TRACE(group);
        messages.clear();
        const MembershipChange c = GroupMembership(*workplace).Attach(group, {t, u});
        EXPECT_EQ(c.refused, QList<qint64>{t});
        EXPECT_EQ(c.changed, QList<qint64>{u});
        ASSERT_EQ(messages.messages().size(), 1);
        const InfoWindowRequest& info = messages.messages()[0].window;
        EXPECT_EQ(info.caption, QStringLiteral("Przypisywanie środków"));
        EXPECT_EQ(info.text,
                  QStringLiteral("Niektóre środki nie mogły zostać przypisane do wybranej grupy."));
        EXPECT_EQ(info.info, QStringList{QStringLiteral(
                                 "T- środek istnieje w grupie podrzędnej lub nadrzędnej")});
        // U is now in the line too; undo it for the next group.
        GroupMembership(*workplace).Detach(group, {u}, false);
    }
    messages.clear();
    const MembershipChange alone = GroupMembership(*workplace).Attach(4, {t});
    EXPECT_EQ(messages.messages()[0].window.text,
              QStringLiteral("Środek nie mógł zostać przypisany do wybranej grupy."));
    EXPECT_FALSE(alone.saved);
    EXPECT_TRUE(GroupMembership(*workplace).Attach(5, {t, w}).saved);
    EXPECT_EQ(memberships(), (QStringList{m(t, 4), m(t, 5), m(w, 5)}));
}

TEST_F(GroupMembershipTest, DetachFromOneGroupOrFromAll)
{
    ASSERT_TRUE(GroupMembership(*workplace).Attach(5, {t, u}).saved);
    const MembershipChange one = GroupMembership(*workplace).Detach(5, {t}, false);
    EXPECT_EQ(one.changed, QList<qint64>{t});
    EXPECT_EQ(memberships(), (QStringList{m(t, 4), m(u, 5)}));
    const MembershipChange all = GroupMembership(*workplace).Detach(5, {t, u}, true);
    EXPECT_EQ(all.changed, (QList<qint64>{t, u}));
    EXPECT_TRUE(memberships().isEmpty());
}

// Refusals change nothing: the root of the tree, a group that is not there, a user without
// the right.
TEST_F(GroupMembershipTest, RefusalsChangeNothing)
{
    struct
    {
        const char* name;
        qint64 group;
        int missingRight;
        QString message;
    } cases[] = {
        {"root", 0, 0,
         QStringLiteral("Do głównej grupy drzewa nie można dołączać ani odłączać środków.")},
        {"no such group", 77, 0, QStringLiteral("Wybrana grupa nie istnieje.")},
        {"no right to attach", 5, 1, QStringLiteral("Brak uprawnień")},
    };
    for (const auto& c : cases) {
        messages.clear();
        rights.missing = {c.missingRight};
        EXPECT_FALSE(GroupMembership(*workplace).Attach(c.group, {u}).saved) << c.name;
        ASSERT_EQ(messages.messages().size(), 1) << c.name;
        EXPECT_EQ(messages.messages()[0].text, c.message) << c.name;
    }
    rights.missing = {3};
    messages.clear();
    EXPECT_FALSE(GroupMembership(*workplace).Detach(4, {t}, false).saved);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Brak uprawnień"));
    EXPECT_EQ(memberships(), QStringList{m(t, 4)});
}

// "Możliwe do przypisania" offers the assets outside the group's line only.
TEST_F(GroupMembershipTest, AttachableAssets)
{
    QStringList names;
    for (const Row& r : AssetsToAttach(*firm, workplace->year, 6, true))
        names << r.str("OKRESLENIE");
    EXPECT_EQ(names, (QStringList{"U", "W"}));
    EXPECT_EQ(AssetsToAttach(*firm, workplace->year, 6, false).size(), 3);
    EXPECT_EQ(AssetsOfGroup(*firm, 4).size(), 1);
}

} // namespace
} // namespace vorn::test
