#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

class Database;
struct Workplace;

inline const QString kAttachCaption = QStringLiteral("Przypisywanie środków");
inline const QString kSomeNotAttachedText =
    QStringLiteral("Niektóre środki nie mogły zostać przypisane do wybranej grupy.");
inline const QString kOneNotAttachedText =
    QStringLiteral("Środek nie mógł zostać przypisany do wybranej grupy.");
inline const QString kInRelatedGroupLine =
    QStringLiteral("- środek istnieje w grupie podrzędnej lub nadrzędnej");
inline const QString kAttachFailedText = QStringLiteral("Błąd podczas dołączania środków.");
inline const QString kDetachFailedText = QStringLiteral("Błąd podczas odłączania środków.");
inline const QString kRootGroupText =
    QStringLiteral("Do głównej grupy drzewa nie można dołączać ani odłączać środków.");
inline const QString kNoSuchGroupText = QStringLiteral("Wybrana grupa nie istnieje.");

// The group, every group above it and every group below it: an asset belongs to at most
// one group of such a line. Empty when the group is not in the tree.
QList<qint64> GroupLine(Database& firm, qint64 group);

// The assets of the working year offered by "DOŁĄCZENIE ŚRODKÓW DO GRUPY" (ID, OKRESLENIE,
// DATA_NABYCIA, STAWKA, KOD, KRST, by name): all, or only those that may be attached
// ("Możliwe do przypisania": in no group of the group's line).
QList<Row> AssetsToAttach(Database& firm, const FiscalYearContext& year, qint64 group,
                          bool attachableOnly);
// The assets of the group, for "ODŁĄCZENIE ŚRODKÓW OD GRUPY", with the same columns.
QList<Row> AssetsOfGroup(Database& firm, qint64 group);

struct MembershipChange
{
    bool saved = false;
    QList<qint64> changed; // the assets attached or detached
    QList<qint64> refused; // the assets refused (attaching only)
};

// Attaching assets to a user's group and detaching them. Each checks the user's right
// (attach 1, detach 3; "Brak uprawnień"), refuses the root and a group that is not there,
// and saves the memberships all or nothing with SaveOperation.
class GroupMembership
{
public:
    explicit GroupMembership(Workplace& place) : m_place(place) {}

    // Attaches the assets (those not in the register are passed over). An asset already in a
    // group of the group's line is refused: one line of the information window "Przypisywanie
    // środków" per asset (its name and "- środek istnieje w grupie podrzędnej lub
    // nadrzędnej"). The check is made again inside the save, so an asset attached meanwhile
    // at another workstation fails the save instead of landing in two groups of one line.
    // A failed save keeps nothing and tells "Błąd podczas dołączania środków.".
    MembershipChange Attach(qint64 group, const QList<qint64>& assets);

    // Detaches the assets from the group, or with allGroups from every group. A failed save
    // keeps nothing and tells "Błąd podczas odłączania środków.".
    MembershipChange Detach(qint64 group, const QList<qint64>& assets, bool allGroups);

private:
    bool groupUsable(qint64 group);

    Workplace& m_place;
};

} // namespace vorn
