/*
 * Edits the nodes of one classification version's dictionary table: it lists and looks them up,
 * prepares a draft for the entry editor, checks and saves that draft, and deletes nodes without
 * subgroups. Prepare fills a KstEntryDraft from the current node and records its original name and
 * rates, which changed() and Cancel compare against. Save runs Validate first and writes through a
 * one-row RowSet. After a successful save it turns a new draft into an Edit draft of the stored
 * node, so a second save updates that node instead of adding another. Delete counts subgroups
 * twice, the second time inside a write transaction. Every query uses the table of the version
 * given to the constructor.
 */
#include "register/ClassificationEntries.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/TextChecks.h"
#include "common/UserRights.h"
#include "register/TreeNodeEditor.h"
#include "store/Database.h"
#include "store/HighestId.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/WriteTransaction.h"

#include <QLocale>

namespace vorn {

namespace {

const QString kNoRightText = QStringLiteral("Brak uprawnień");
const QString kNoSymbolText = QStringLiteral("Brak symbolu grupy.");
const QString kBadValueText = QStringLiteral("Błędna wartość.");
const QString kEntryGoneText = QStringLiteral("Wybrana grupa nie istnieje.");

// One column list is shared by rows, bySymbol and byId, so every Row they return carries the same
// fields; Prepare and Save read them back under upper-case keys.
const QString kColumns = QStringLiteral("ID, IDParent, Symbol, Nazwa, StopOd, StopDo");

// Save and Delete both use this: an error window with the generic save-failure text, and the
// caught error's own message as the detail line.
void showSaveFailure(UserMessages& messages, const VornError& failure)
{
    InfoWindowRequest w;
    w.caption = kCaptionError;
    w.text = kSaveFailedText;
    w.info = QStringList{failure.message()};
    w.iconType = IconType::itError;
    messages.infoWindow(w);
}

// An empty or unreadable text becomes a null QVariant typed Double, so the column is written as
// NULL rather than 0. The ok flag is ignored here because Save calls this only after Validate has
// accepted both rates.
QVariant rateValue(const QString& text)
{
    bool ok = false;
    const auto rate = ParseRate(text, &ok);
    return rate ? QVariant(*rate) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

// Empty text is not an error: *ok stays true and the result is none. Only ParseAmount's rejection
// sets *ok to false. For example, "" gives none with ok true, and "abc" gives none with ok false.
// The caller must pass a non-null ok.
std::optional<double> ParseRate(const QString& text, bool* ok)
{
    *ok = true;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The form amounts take: a sign, digits, one decimal comma or dot; no exponent, "nan" or
    // "inf", which a general number reader takes.
    double v = 0;
    *ok = ParseAmount(text, &v);
    if (!*ok)
        return std::nullopt;
    return v;
}

// An invalid or null value gives empty text, which ParseRate reads back as no rate. The Polish
// locale writes a decimal comma, and no group separators are written. Format 'g' with 15
// significant digits drops trailing zeros, so 2.5 is shown as "2,5" and 10.0 as "10".
QString RateText(const QVariant& rate)
{
    if (!rate.isValid() || rate.isNull())
        return {};
    QLocale polish(QLocale::Polish, QLocale::Poland);
    polish.setNumberOptions(QLocale::OmitGroupSeparator);
    return polish.toString(rate.toDouble(), 'g', 15);
}

// Any typed character counts as a change; only new drafts hold one, and Save clears it. The rates
// are compared as typed texts, so retyping "2,5" as "2.5" counts as a change.
bool KstEntryDraft::changed() const
{
    return !character.isEmpty() || name != originalName || minRate != originalMinRate ||
           maxRate != originalMaxRate;
}

ClassificationEntries::ClassificationEntries(Database& dictionaries, ClassificationTable version,
                                             const UserRights& rights, UserMessages& messages)
    : m_db(dictionaries), m_version(VersionOf(version)), m_rights(rights), m_messages(messages)
{
}

// Rows are ordered by the text of Symbol, not by ID or by position in the tree.
QList<Row> ClassificationEntries::rows() const
{
    return m_db.rows(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY Symbol").arg(kColumns, m_version.table), {},
        FindTable(m_version.table));
}

// With ORDER BY ID, firstRow yields the lowest-ID row if a symbol occurs more than once. Validate
// and the save callback use a found row as proof that the symbol is taken.
std::optional<Row> ClassificationEntries::bySymbol(const QString& symbol) const
{
    return m_db.firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE Symbol = :s ORDER BY ID")
                             .arg(kColumns, m_version.table),
                         {{QStringLiteral("s"), symbol}}, FindTable(m_version.table));
}

std::optional<Row> ClassificationEntries::byId(qint64 id) const
{
    return m_db.firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = :id").arg(kColumns, m_version.table),
        {{QStringLiteral("id"), id}}, FindTable(m_version.table));
}

// Edit needs the edit right and both new modes need the new-record right. A currentId that no
// longer resolves throws in every mode. No currentId at all is accepted only for NewGroup.
KstEntryDraft ClassificationEntries::Prepare(KstEntryMode mode,
                                             std::optional<qint64> currentId) const
{
    const int right = mode == KstEntryMode::Edit ? kRightEditRecord : kRightNewRecord;
    if (!m_rights.HasFirmRight(right))
        throw DataError(kNoRightText);
    std::optional<Row> current;
    if (currentId) {
        current = byId(*currentId);
        if (!current)
            throw DataError(kEntryGoneText);
    } else if (mode != KstEntryMode::NewGroup) {
        throw DataError(kEntryGoneText);
    }

    KstEntryDraft d;
    d.mode = mode;
    const QString currentSymbol = current ? current->str(QStringLiteral("SYMBOL")) : QString();
    switch (mode) {
    case KstEntryMode::Edit:
        d.stored = *current;
        d.id = *currentId;
        // A null parent is read as -1, the parent value of a top node.
        d.parentId = current->integer(QStringLiteral("IDPARENT"), -1);
        d.fixedPart = currentSymbol;
        d.name = current->str(QStringLiteral("NAZWA"));
        d.minRate = RateText(current->value(QStringLiteral("STOPOD")));
        d.maxRate = RateText(current->value(QStringLiteral("STOPDO")));
        break;
    case KstEntryMode::NewGroup:
        // A new group is a sibling, so it takes the current node's parent and that parent's symbol
        // as prefix. Example: current "12" under "1" gives fixedPart "1", and typing "3" makes
        // "13". Without a parent, byId(-1) finds nothing, the prefix stays empty and the symbol is
        // the typed character alone.
        d.parentId = current ? current->integer(QStringLiteral("IDPARENT"), -1) : -1;
        if (const auto parent = byId(d.parentId))
            d.fixedPart = parent->str(QStringLiteral("SYMBOL"));
        break;
    case KstEntryMode::NewSubgroup:
        // A subgroup adds one character, so a current symbol of 4 characters, such as "1234",
        // would give 5 and is refused here.
        if (currentSymbol.size() >= kMaxSymbolLength)
            throw DataError(kSymbolTooLongText);
        d.parentId = *currentId;
        d.fixedPart = currentSymbol;
        break;
    }
    // The originals are set after the switch. New drafts therefore start with empty originals, and
    // Edit drafts start with the stored name and rates.
    d.originalName = d.name;
    d.originalMinRate = d.minRate;
    d.originalMaxRate = d.maxRate;
    return d;
}

// The first failing check is returned. The symbol checks run only for new nodes, because an edited
// node keeps its symbol.
std::optional<KstRefusal> ClassificationEntries::Validate(const KstEntryDraft& d) const
{
    if (d.mode != KstEntryMode::Edit) {
        // After trimming, exactly one character must remain: "" and "ab" are both refused.
        const QString c = d.character.trimmed();
        if (c.size() != 1)
            return KstRefusal{kNoSymbolText, KstField::Symbol};
        if (d.symbol().size() > kMaxSymbolLength)
            return KstRefusal{kSymbolTooLongText, KstField::Symbol};
        // This is an early test for the editor; Save repeats it inside the write, under a table
        // lock.
        if (bySymbol(d.fixedPart + c))
            return KstRefusal{kSymbolNotUniqueText, KstField::Symbol};
    }
    if (d.name.trimmed().isEmpty())
        return KstRefusal{kNoGroupNameText, KstField::Name};
    // What the column holds and a list shows on one line; a name stored so before stands.
    if (d.name.trimmed().size() > 255)
        return KstRefusal{kGroupNameTooLongText, KstField::Name};
    // Only a name the user altered is tested for control characters.
    if (d.name != d.originalName && !IsPlainLine(d.name.trimmed()))
        return KstRefusal{kGroupNameControlText, KstField::Name};
    // ok is reused for both parses; ParseRate sets it each time before it is read.
    bool ok = false;
    const auto minRate = ParseRate(d.minRate, &ok);
    if (!ok)
        return KstRefusal{kBadValueText, KstField::MinRate};
    // ParseRate accepts an empty text, but the editor needs both rates. Because the checks run in
    // order, a negative minimum with an unreadable maximum reports the maximum as a bad value
    // first.
    if (!minRate)
        return KstRefusal{kNoMinRateText, KstField::MinRate};
    const auto maxRate = ParseRate(d.maxRate, &ok);
    if (!ok)
        return KstRefusal{kBadValueText, KstField::MaxRate};
    if (!maxRate)
        return KstRefusal{kNoMaxRateText, KstField::MaxRate};
    if (*minRate < 0)
        return KstRefusal{kNegativeMinRateText, KstField::MinRate};
    if (*maxRate < 0)
        return KstRefusal{kNegativeMaxRateText, KstField::MaxRate};
    // Equal rates pass. A minimum of 5 with a maximum of 2,5 is refused on the minimum field.
    if (*minRate > *maxRate)
        return KstRefusal{kMinAboveMaxText, KstField::MinRate};
    return std::nullopt;
}

// Returns the refusal from Validate or from a symbol taken during the write, 0 after any other
// failure, or the saved ID. The draft changes only on success.
std::variant<KstRefusal, qint64> ClassificationEntries::Save(KstEntryDraft& d)
{
    if (auto refusal = Validate(d))
        return *refusal;
    RowSet nodes(m_version.table);
    Row values;
    values.set(QStringLiteral("NAZWA"), d.name.trimmed());
    values.set(QStringLiteral("STOPOD"), rateValue(d.minRate));
    values.set(QStringLiteral("STOPDO"), rateValue(d.maxRate));
    // The callback sets this, so the catch can report a symbol taken meanwhile as a Symbol
    // refusal, without the error window.
    bool taken = false;
    try {
        if (d.mode == KstEntryMode::Edit) {
            // The stored row is adopted, so update(0, ...) changes only the name and rates; the
            // symbol and parent stay as stored.
            nodes.adopt(d.stored);
            nodes.update(0, values);
        } else {
            const QString symbol = d.fixedPart + d.character.trimmed();
            values.set(QStringLiteral("IDPARENT"), d.parentId);
            values.set(QStringLiteral("SYMBOL"), symbol);
            nodes.append(values);
            // The dictionaries are shared: the symbol is checked again and the identifier
            // taken inside the write, so that two workstations never store one symbol twice.
            nodes.completeOnSave([this, symbol, &taken](Database& db, RowSet& rows) {
                // The lambda captures taken by reference. That is valid because it runs within
                // ApplyChanges, before Save returns.
                db.lockTable(rows.table().name);
                if (bySymbol(symbol)) {
                    taken = true;
                    throw ConflictError(kSymbolNotUniqueText);
                }
                rows.setValue(0, QStringLiteral("ID"), NextFreeId(db, rows.table().name));
            });
        }
        ApplyChanges(m_db, {&nodes});
    } catch (const VornError& e) {
        if (taken)
            return KstRefusal{kSymbolNotUniqueText, KstField::Symbol};
        showSaveFailure(m_messages, e);
        return qint64(0);
    }
    // Row 0 now holds the node as written, including the ID the callback set for a new node.
    const Row saved = nodes.at(0);
    d.id = saved.integer(QStringLiteral("ID"));
    d.stored = saved;
    if (d.mode != KstEntryMode::Edit) {
        // The node exists now: further changes in the editor edit it.
        d.mode = KstEntryMode::Edit;
        d.fixedPart = saved.str(QStringLiteral("SYMBOL"));
        d.character.clear();
    }
    // With the originals reset, changed() is false until the next edit, so Cancel closes without
    // asking.
    d.originalName = d.name;
    d.originalMinRate = d.minRate;
    d.originalMaxRate = d.maxRate;
    return d.id;
}

// True means the editor may close: either nothing changed or the user answered Yes, with No as the
// default.
bool ClassificationEntries::Cancel(const KstEntryDraft& d)
{
    return !d.changed() || m_messages.question(kUnsavedDataQuestion, DefaultAnswer::No);
}

qint64 ClassificationEntries::childCount(qint64 id) const
{
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDParent = :id").arg(m_version.table),
                {{QStringLiteral("id"), id}})
        .toLongLong();
}

// The default Deletion means nothing was deleted, and each early return keeps it. The steps are:
// right, node, subgroups, the user's answer, then a recount, the delete and the commit in one
// transaction.
ClassificationEntries::Deletion ClassificationEntries::Delete(qint64 id)
{
    Deletion result;
    if (!m_rights.HasFirmRight(kRightDeleteRecord, &m_messages))
        return result;
    const auto node = byId(id);
    if (!node)
        return result;
    if (childCount(id) > 0) {
        m_messages.information(kHasSubgroupsText);
        return result;
    }
    if (!m_messages.question(kDeleteKstQuestion, DefaultAnswer::No))
        return result;
    try {
        // A subgroup added meanwhile at another workstation keeps its parent.
        WriteTransaction tx(m_db);
        if (childCount(id) > 0) {
            tx.rollback();
            m_messages.information(kHasSubgroupsText);
            return result;
        }
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = :id").arg(m_version.table),
                  {{QStringLiteral("id"), id}});
        tx.commit();
    } catch (const VornError& e) {
        showSaveFailure(m_messages, e);
        return result;
    }
    result.deleted = true;
    // moveTo is set only when the parent still exists, so deleting a top node, whose parent is -1,
    // leaves none.
    const qint64 parent = node->integer(QStringLiteral("IDPARENT"), -1);
    if (byId(parent))
        result.moveTo = parent;
    return result;
}

} // namespace vorn
