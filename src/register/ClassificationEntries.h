#pragma once

#include "common/Row.h"
#include "register/ClassificationVersions.h"
#include "register/RecordRights.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace vorn {

class Database;
class UserMessages;
class UserRights;

// The classification window's buttons ask for the register rights (RecordRights.h): new for
// "&Grupa" and "&Podgrupa", edit for "&Edycja", delete for "&Usuń".

constexpr int kMaxSymbolLength = 4;

// How the entry editor "GRUPA KŚT" is opened.
enum class KstEntryMode
{
    NewGroup,    // "&Grupa": beside the current node
    NewSubgroup, // "&Podgrupa": under the current node
    Edit         // "&Edycja": the current node, its symbol fixed
};

enum class KstField
{
    Symbol,
    Name,
    MinRate,
    MaxRate
};

struct KstRefusal
{
    QString message;
    KstField field;
};

inline const QString kSymbolTooLongText =
    QStringLiteral("Symbol grupy może mieć maksymalnie niż 4 znaki.");
inline const QString kSymbolNotUniqueText = QStringLiteral("Symbol grupy musi być unikalny.");
inline const QString kNoGroupNameText = QStringLiteral("Brak nazwy grupy.");
inline const QString kGroupNameTooLongText =
    QStringLiteral("Nazwa grupy może mieć najwyżej 255 znaków.");
inline const QString kGroupNameControlText =
    QStringLiteral("Nazwa grupy nie może zawierać znaków sterujących (podziałów wiersza, "
                   "tabulacji, znaków zmiany kierunku pisma).");
inline const QString kNoMinRateText = QStringLiteral("Brak stawki minimalnej.");
inline const QString kNoMaxRateText = QStringLiteral("Brak stawki maksymalnej.");
inline const QString kNegativeMinRateText = QStringLiteral("Ujemna stawka minimalna.");
inline const QString kNegativeMaxRateText = QStringLiteral("Ujemna stawka maksymalna.");
inline const QString kMinAboveMaxText = QStringLiteral("Stawka minimalna przekracza maksymalną.");
inline const QString kHasSubgroupsText =
    QStringLiteral("Nie można usunąć grup zawierających podgrupy.");
inline const QString kDeleteKstQuestion = QStringLiteral("Czy chcesz usunąć wybraną grupę?");

// A classification node as the editor holds it. Rates are typed texts: empty is no rate.
struct KstEntryDraft
{
    KstEntryMode mode = KstEntryMode::Edit;
    qint64 id = 0;
    qint64 parentId = -1;
    QString fixedPart; // shown before the one typed character; the whole symbol when editing
    QString character; // the one character typed for a new node
    QString name;
    QString minRate;
    QString maxRate;
    Row stored; // the node as read (Edit)
    QString originalName, originalMinRate, originalMaxRate;

    QString symbol() const
    {
        return mode == KstEntryMode::Edit ? fixedPart : fixedPart + character;
    }
    int helpContext() const { return mode == KstEntryMode::Edit ? 72 : 13; }
    bool changed() const;
};

// The classification of one version: its nodes, the entry editor "GRUPA KŚT" and the
// deletion of a node. The table is shared by every firm on the version; whoever edits it
// changes it for all of them.
class ClassificationEntries
{
public:
    ClassificationEntries(Database& dictionaries, ClassificationTable version,
                          const UserRights& rights, UserMessages& messages);

    const ClassificationVersion& version() const { return m_version; }
    // Every node: ID, IDParent, Symbol, Nazwa, StopOd, StopDo.
    QList<Row> rows() const;
    std::optional<Row> bySymbol(const QString& symbol) const;
    std::optional<Row> byId(qint64 id) const;

    // The node to edit or the new one beside or under the current node (none: a top node
    // of an empty table). Refused with the message in a DataError: the right is missing
    // ("Brak uprawnień"), a subgroup of a four-character symbol, a node that is gone.
    KstEntryDraft Prepare(KstEntryMode mode, std::optional<qint64> currentId) const;

    // The checks of "&Zatwierdź" in order: a new symbol of exactly one more character that
    // the table does not hold yet, a name, both rates as numbers, neither negative, the
    // minimum not above the maximum.
    std::optional<KstRefusal> Validate(const KstEntryDraft& draft) const;

    // Checks and writes the node; a new node takes the table's highest ID + 1. The refusal,
    // or the saved node's ID; 0 after a failed write (told as "Błąd podczas zapisu danych.",
    // nothing kept).
    std::variant<KstRefusal, qint64> Save(KstEntryDraft& draft);
    bool Cancel(const KstEntryDraft& draft);

    // "&Usuń": refused for a node with subgroups and without right 3; asks first (No by
    // default). Assets that carry the symbol are not looked at. The former parent to move
    // to (none for the first node), or nothing when no node was deleted.
    struct Deletion
    {
        bool deleted = false;
        std::optional<qint64> moveTo;
    };
    Deletion Delete(qint64 id);

private:
    qint64 childCount(qint64 id) const;

    Database& m_db;
    ClassificationVersion m_version;
    const UserRights& m_rights;
    UserMessages& m_messages;
};

// A rate as typed: a number with a decimal comma or point; none for an empty text, and
// false in ok for text that is not a number.
std::optional<double> ParseRate(const QString& text, bool* ok);
// A stored rate as the editor shows it ("2,5"); empty for none.
QString RateText(const QVariant& rate);

} // namespace vorn
