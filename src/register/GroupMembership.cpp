/*
 * Attaches assets to groups of the firm's group tree and detaches them, and lists the assets
 * offered for each. A group's line is the result of SubtreeIds for that group plus every ancestor
 * up to the root. Attach refuses an asset already in any group of that line, checks this before
 * saving, and checks it again inside the save. Detach loads the matching membership rows and saves
 * the RowSet after clearing them. Both need a right and a group that exists and is not the root.
 * MembershipChange tells the caller which assets changed, which were refused and whether the write
 * succeeded.
 */
#include "register/GroupMembership.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "register/RecordRights.h"
#include "register/TreeDeletion.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QSet>
#include <algorithm>

namespace vorn {

namespace {

// Both asset lists return these columns, in the same order.
const QString kListColumns =
    QStringLiteral("S.ID, S.OKRESLENIE, S.DATA_NABYCIA, S.STAWKA, S.KOD, S.KRST");

// Identifiers read by the program itself: integers only.
QString integerList(QList<qint64> ids)
{
    // IDs are sorted and de-duplicated, so {5,3,5} gives "3,5". An empty list gives "-1", so the
    // surrounding "IN (...)" stays valid SQL.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList out;
    for (qint64 id : ids)
        out << QString::number(id);
    return out.isEmpty() ? QStringLiteral("-1") : out.join(QLatin1Char(','));
}

// Reads column 0 of every result row as an integer.
QList<qint64> firstColumn(Database& firm, const QString& sql, const QVariantMap& params = {})
{
    QList<qint64> out;
    QSqlQuery q = firm.exec(sql, params);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// The assets among `assets` that belong to a group of the line.
QSet<qint64> inLine(Database& firm, const QList<qint64>& line, const QList<qint64>& assets)
{
    const QList<qint64> found =
        firstColumn(firm, QStringLiteral("SELECT ID_S FROM %1 WHERE ID_G IN (%2) AND ID_S IN (%3)")
                              .arg(tables::GroupMembers, integerList(line), integerList(assets)));
    return QSet<qint64>(found.begin(), found.end());
}

// Assets not found in the table are absent from the hash; Attach skips them for that reason.
QHash<qint64, QString> namesOf(Database& firm, const QList<qint64>& assets)
{
    QHash<qint64, QString> names;
    QSqlQuery q = firm.exec(QStringLiteral("SELECT ID, OKRESLENIE FROM %1 WHERE ID IN (%2)")
                                .arg(tables::Assets, integerList(assets)));
    while (q.next())
        names.insert(q.value(0).toLongLong(), q.value(1).toString());
    return names;
}

void showRefusals(UserMessages& messages, const QStringList& lines, bool single)
{
    InfoWindowRequest w;
    w.caption = kAttachCaption;
    w.text = single ? kOneNotAttachedText : kSomeNotAttachedText;
    w.info = lines;
    w.iconType = IconType::itError;
    messages.infoWindow(w);
}

} // namespace

// An empty subtree is returned as it is. Otherwise every group's parent is read in one query, and
// a null parent is mapped to kNoParent.
QList<qint64> GroupLine(Database& firm, qint64 group)
{
    QList<qint64> line = SubtreeIds(firm, TreeKind::Groups, group);
    if (line.isEmpty())
        return line;
    QHash<qint64, qint64> parents;
    QSqlQuery q = firm.exec(QStringLiteral("SELECT ID, ID_PARENT FROM %1").arg(tables::Groups));
    while (q.next())
        parents.insert(q.value(0).toLongLong(),
                       q.value(1).isNull() ? kNoParent : q.value(1).toLongLong());
    // Up to the root, whatever loops the data holds.
    QSet<qint64> seen(line.begin(), line.end());
    // The walk stops at kNoParent, at a parent ID missing from the table, or at an ID already
    // taken. Example: group 7 under 4, which is under root 1, adds 4 and then 1 after 7's subtree.
    for (qint64 up = parents.value(group, kNoParent);
         up != kNoParent && parents.contains(up) && !seen.contains(up);
         up = parents.value(up, kNoParent)) {
        seen.insert(up);
        line << up;
    }
    return line;
}

// Offers assets acquired by the year's end date, leaving out those sold ("S") or liquidated ("L")
// before the year's start date. An asset sold during the year is still offered. With
// attachableOnly, assets already in any group of the line are also left out.
QList<Row> AssetsToAttach(Database& firm, const FiscalYearContext& year, qint64 group,
                          bool attachableOnly)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 S WHERE (S.DATA_NABYCIA <= :data1) AND NOT "
                                 "(COALESCE(S.KOD,'') = 'S' AND S.DATA_SPRZEDAZY IS NOT NULL AND "
                                 "S.DATA_SPRZEDAZY < :data2) AND NOT (COALESCE(S.KOD,'') = 'L' "
                                 "AND S.DATA_LIKWIDACJI IS NOT NULL AND S.DATA_LIKWIDACJI < "
                                 ":data2)")
                      .arg(kListColumns, tables::Assets);
    if (attachableOnly)
        sql += QStringLiteral(" AND S.ID NOT IN (SELECT ID_S FROM %1 WHERE ID_G IN (%2))")
                   .arg(tables::GroupMembers, integerList(GroupLine(firm, group)));
    sql += QStringLiteral(" ORDER BY S.OKRESLENIE, S.ID");
    return firm.rows(
        sql, {{QStringLiteral("data1"), year.EndDate}, {QStringLiteral("data2"), year.StartDate}});
}

QList<Row> AssetsOfGroup(Database& firm, qint64 group)
{
    return firm.rows(QStringLiteral("SELECT %1 FROM %2 S WHERE S.ID IN (SELECT ID_S FROM %3 WHERE "
                                    "ID_G = :g) ORDER BY S.OKRESLENIE, S.ID")
                         .arg(kListColumns, tables::Assets, tables::GroupMembers),
                     {{QStringLiteral("g"), group}});
}

// Tells the user and refuses when the group does not exist, or when it is a root, meaning its
// parent is kNoParent.
bool GroupMembership::groupUsable(qint64 group)
{
    const auto node = TreeNode(m_place.firm, TreeKind::Groups, group);
    if (!node) {
        m_place.messages.information(kNoSuchGroupText);
        return false;
    }
    if (node->integer(QStringLiteral("ID_PARENT"), kNoParent) == kNoParent) {
        m_place.messages.information(kRootGroupText);
        return false;
    }
    return true;
}

MembershipChange GroupMembership::Attach(qint64 group, const QList<qint64>& assets)
{
    MembershipChange result;
    // Attaching needs the new-record right; Detach needs the delete right.
    if (!m_place.rights.HasFirmRight(kRightNewRecord, &m_place.messages) || !groupUsable(group))
        return result;
    Database& firm = m_place.firm;
    const QList<qint64> line = GroupLine(firm, group);
    const QHash<qint64, QString> names = namesOf(firm, assets);
    const QSet<qint64> taken = inLine(firm, line, assets);
    // Duplicate IDs are removed, so an asset requested twice is inserted once.
    QList<qint64> ids = assets;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList lines;
    RowSet members(tables::GroupMembers);
    for (qint64 id : ids) {
        // IDs without an asset row are skipped silently; they are neither changed nor refused.
        if (!names.contains(id))
            continue;
        if (taken.contains(id)) {
            result.refused << id;
            lines << names.value(id) + kInRelatedGroupLine;
            continue;
        }
        members.append(Row({{QStringLiteral("ID"), NextNumber(firm, Counter::GroupMembers)},
                            {QStringLiteral("ID_S"), id},
                            {QStringLiteral("ID_G"), group}}));
        result.changed << id;
    }
    if (!lines.isEmpty())
        showRefusals(m_place.messages, lines, ids.size() == 1);
    if (result.changed.isEmpty())
        return result;
    const QList<qint64> adding = result.changed;
    // The list is captured by value because the callback runs later, inside the save. If another
    // workstation has meanwhile put any of these assets into a group of the line, it throws the
    // refusal text without its first two characters, and the save fails.
    members.completeOnSave([line, adding](Database& db, RowSet&) {
        if (!inLine(db, line, adding).isEmpty())
            throw DataError(kInRelatedGroupLine.mid(2));
    });
    // On failure, changed is cleared and saved stays false, while refused keeps the assets refused
    // earlier.
    if (!SaveOperation(firm, {&members}, true, false, m_place.messages)) {
        m_place.messages.error(kAttachFailedText);
        result.changed.clear();
        return result;
    }
    result.saved = true;
    return result;
}

// With allGroups, the assets leave every group they belong to, not only this one; the group must
// still pass groupUsable.
MembershipChange GroupMembership::Detach(qint64 group, const QList<qint64>& assets, bool allGroups)
{
    MembershipChange result;
    if (!m_place.rights.HasFirmRight(kRightDeleteRecord, &m_place.messages) || !groupUsable(group))
        return result;
    RowSet members(tables::GroupMembers);
    QString where = QStringLiteral("ID_S IN (%1)").arg(integerList(assets));
    QVariantMap params;
    if (!allGroups) {
        where += QStringLiteral(" AND ID_G = :g");
        params.insert(QStringLiteral("g"), group);
    }
    members.load(m_place.firm, where, params);
    // Nothing matched, so the result is returned with saved false and an empty changed list.
    if (members.isEmpty())
        return result;
    // The asset IDs are collected before the clear, which empties the loaded rows.
    QSet<qint64> detached;
    for (int i = 0; i < members.size(); ++i)
        detached.insert(members.at(i).integer(QStringLiteral("ID_S")));
    members.clear();
    if (!SaveOperation(m_place.firm, {&members}, true, false, m_place.messages)) {
        m_place.messages.error(kDetachFailedText);
        return result;
    }
    // Each detached asset appears once, sorted, even if it left several groups.
    result.changed = QList<qint64>(detached.begin(), detached.end());
    std::sort(result.changed.begin(), result.changed.end());
    result.saved = true;
    return result;
}

} // namespace vorn
