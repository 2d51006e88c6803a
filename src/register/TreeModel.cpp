/*
 * Shows the rows of a self-referencing table as a one-column Qt item model. setRows merges fresh
 * rows into nodes kept by key, relink rebuilds parent and child links and sibling order, and
 * index, parent, rowCount and data read that structure through the Node pointer stored in each
 * index. Nodes survive from one setRows to the next, so persistent indexes can be moved to their
 * new rows; nodes whose rows are gone are freed only after that remapping. A node's text joins its
 * shown fields, and its sort value is either a number or a Polish collation key.
 */
#include "register/TreeModel.h"

#include "common/Errors.h"
#include "common/Messages.h"

#include <QLocale>
#include <algorithm>

namespace vorn {

namespace {

const QLocale& polish()
{
    // Built once; the group separator is left out so that 1234.5 shows as "1234,5".
    static const QLocale locale = [] {
        QLocale l(QLocale::Polish, QLocale::Poland);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value as a node shows it: rates with the decimal comma, without trailing zeros.
QString displayText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return polish().toString(v.toDouble(), 'g', 15);
    return v.toString();
}

QStringList upper(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n.trimmed().toUpper();
    return out;
}

} // namespace

// Either a number or a collator key; sortChildren puts numeric values before text ones.
struct TreeModel::SortValue
{
    bool numeric = false;
    double number = 0;
    std::optional<QCollatorSortKey> text;
};

// stale marks a node not yet matched by the current setRows, reached serves relink's loop search,
// and rowInParent is the row its index carries.
struct TreeModel::Node
{
    qint64 key = 0;
    std::optional<qint64> parentKey;
    Row row;
    QString text;
    QVariant sortRaw;
    SortValue sort;
    Node* parent = nullptr;
    std::vector<Node*> children;
    int rowInParent = 0;
    bool stale = false;
    bool reached = false;
};

TreeModel::TreeModel(TreeFields fields, QObject* parent)
    : QAbstractItemModel(parent), m_fields(std::move(fields)), m_collator(polish())
{
    // Field names are kept upper-cased (shown ones also trimmed), and every lookup in a Row uses
    // them in that form.
    m_fields.key = m_fields.key.toUpper();
    m_fields.parent = m_fields.parent.toUpper();
    m_fields.sort = m_fields.sort.toUpper();
    m_fields.shown = upper(m_fields.shown);
}

TreeModel::~TreeModel() = default;

QString TreeModel::textOf(const Row& row) const
{
    QStringList parts;
    for (const QString& f : m_fields.shown)
        parts << displayText(row.value(f));
    return parts.join(QStringLiteral(" - "));
}

TreeModel::SortValue TreeModel::sortValueOf(const Row& row) const
{
    SortValue s;
    const QVariant v = row.value(m_fields.sort);
    if (isNumber(v)) {
        s.numeric = true;
        s.number = v.toDouble();
    } else {
        s.text = m_collator.sortKey(row.str(m_fields.sort));
    }
    return s;
}

void TreeModel::setRows(const QList<Row>& rows)
{
    emit layoutAboutToBeChanged();
    // Persistent indexes are captured before any node changes, so each can be mapped to its node's
    // new row afterwards.
    const QModelIndexList before = persistentIndexList();
    // Each row found below clears its node's mark; nodes still marked at the end have no row left.
    for (const auto& n : m_nodes)
        n->stale = true;

    for (const Row& row : rows) {
        if (row.isNull(m_fields.key))
            continue;
        const qint64 key = row.integer(m_fields.key);
        Node*& slot = m_byKey[key];
        if (!slot) {
            m_nodes.push_back(std::make_unique<Node>());
            slot = m_nodes.back().get();
            slot->key = key;
            // A new node starts stale so the duplicate check below lets its first row through.
            slot->stale = true;
        }
        Node* node = slot;
        if (!node->stale)
            continue; // a second row of the same key: the first one stands
        node->stale = false;
        node->row = row;
        node->parentKey = row.isNull(m_fields.parent)
                              ? std::nullopt
                              : std::optional<qint64>(row.integer(m_fields.parent));
        node->text = textOf(row);
        const QVariant sortRaw = row.value(m_fields.sort);
        // A node never sorted yet gets its value; otherwise the collator key is rebuilt only when
        // the raw sort value changed.
        if (!node->sort.numeric && !node->sort.text.has_value())
            node->sort = sortValueOf(row);
        else if (sortRaw != node->sortRaw)
            node->sort = sortValueOf(row);
        node->sortRaw = sortRaw;
    }

    // Nodes whose rows are gone stay alive until the views have let go of them.
    std::vector<std::unique_ptr<Node>> dropped;
    // The partition is stable, so live nodes keep their order, which relink uses as the row order
    // for cutting loops.
    auto keep = std::stable_partition(m_nodes.begin(), m_nodes.end(),
                                      [](const std::unique_ptr<Node>& n) { return !n->stale; });
    for (auto it = keep; it != m_nodes.end(); ++it) {
        // Removed from the key map but held in dropped until the function returns, so the Node
        // pointers inside old persistent indexes stay valid while they are remapped.
        m_byKey.remove((*it)->key);
        dropped.push_back(std::move(*it));
    }
    m_nodes.erase(keep, m_nodes.end());

    relink();

    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        auto* node = static_cast<Node*>(old.internalPointer());
        // An index to a node with no row left becomes invalid.
        after << (node->stale ? QModelIndex() : createIndex(node->rowInParent, old.column(), node));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TreeModel::relink()
{
    m_top.clear();
    for (const auto& n : m_nodes) {
        n->children.clear();
        n->reached = false;
    }
    for (const auto& owned : m_nodes) {
        Node* n = owned.get();
        // A node whose parent key is null, unknown or its own key stands at the top.
        Node* p = n->parentKey ? m_byKey.value(*n->parentKey, nullptr) : nullptr;
        if (p == n)
            p = nullptr;
        n->parent = p;
        (p ? p->children : m_top).push_back(n);
    }

    // Nodes not reached from the top hang in a loop of parents; each loop is cut at its
    // first node in row order, which then stands at the top.
    std::vector<Node*> stack;
    const auto reach = [&stack](Node* from) {
        stack.push_back(from);
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->reached = true;
            for (Node* c : n->children)
                if (!c->reached)
                    stack.push_back(c);
        }
    };
    for (Node* t : m_top)
        reach(t);
    for (const auto& owned : m_nodes) {
        Node* n = owned.get();
        if (n->reached)
            continue;
        // An unreached node always has a parent, since every parentless node sits in m_top and was
        // reached. With A under B and B under A, A (first in row order) is cut to the top and B
        // stays under it.
        auto& siblings = n->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), n));
        n->parent = nullptr;
        m_top.push_back(n);
        reach(n);
    }

    // Sorted only after all links are final, which also fixes each node's rowInParent.
    sortChildren(m_top);
    for (const auto& n : m_nodes)
        sortChildren(n->children);
}

void TreeModel::sortChildren(std::vector<Node*>& children) const
{
    // Equal values fall back to the key, so the order is total: two nodes both named "Biuro" with
    // keys 7 and 3 show 3 first.
    std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        const SortValue& x = a->sort;
        const SortValue& y = b->sort;
        if (x.numeric != y.numeric)
            return x.numeric;
        if (x.numeric) {
            if (x.number != y.number)
                return x.number < y.number;
        } else if (const int c = x.text->compare(*y.text); c != 0) {
            return c < 0;
        }
        return a->key < b->key;
    });
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        children[i]->rowInParent = i;
}

void TreeModel::setShownFields(const QString& fieldsList)
{
    // Split on ';' with empty parts skipped, so "nazwa;;kod" gives NAZWA and KOD.
    const QStringList shown = upper(fieldsList.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    if (shown.isEmpty())
        throw DataError(kTreeFieldsError);
    // Every node is checked before anything changes, so a refusal leaves the fields and texts as
    // they were.
    for (const auto& n : m_nodes)
        for (const QString& f : shown)
            if (!n->row.has(f))
                throw DataError(kTreeFieldsError);
    m_fields.shown = shown;
    for (const auto& n : m_nodes)
        n->text = textOf(n->row);
    // Only the texts change; every view redraws.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

TreeModel::Node* TreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

const std::vector<TreeModel::Node*>& TreeModel::childrenOf(const Node* node) const
{
    // A null node is the invisible root, whose children are the top nodes.
    return node ? node->children : m_top;
}

QModelIndex TreeModel::indexOfNode(Node* node) const
{
    return node ? createIndex(node->rowInParent, 0, node) : QModelIndex();
}

QModelIndex TreeModel::indexOfKey(qint64 key) const
{
    return indexOfNode(m_byKey.value(key, nullptr));
}

std::optional<qint64> TreeModel::keyOf(const QModelIndex& index) const
{
    if (const Node* n = nodeOf(index))
        return n->key;
    return std::nullopt;
}

const Row* TreeModel::rowOfKey(qint64 key) const
{
    const Node* n = m_byKey.value(key, nullptr);
    return n ? &n->row : nullptr;
}

QString TreeModel::textOfKey(qint64 key) const
{
    const Node* n = m_byKey.value(key, nullptr);
    return n ? n->text : QString();
}

std::optional<qint64> TreeModel::parentKeyOf(qint64 key) const
{
    const Node* n = m_byKey.value(key, nullptr);
    if (!n || !n->parent)
        return std::nullopt;
    return n->parent->key;
}

std::optional<qint64> TreeModel::firstKey() const
{
    if (m_top.empty())
        return std::nullopt;
    return m_top.front()->key;
}

bool TreeModel::hasChildren(qint64 key) const
{
    const Node* n = m_byKey.value(key, nullptr);
    return n && !n->children.empty();
}

QList<TreeModel::Visit> TreeModel::depthFirst() const
{
    QList<Visit> out;
    out.reserve(static_cast<int>(m_nodes.size()));
    std::vector<std::pair<const Node*, int>> stack;
    // Pushed in reverse so the first top node pops first; the result is a pre-order walk in the
    // views' order, with depth 0 at the top.
    for (auto it = m_top.rbegin(); it != m_top.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        out << Visit{&n->row, n->key, depth};
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    return out;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; a row outside the parent's children gives an invalid index.
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const auto& children = childrenOf(nodeOf(parent));
    if (row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, 0, children[row]);
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    const Node* n = nodeOf(child);
    // A top node's parent is null, which gives the invalid root index.
    return n ? indexOfNode(n->parent) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(childrenOf(nodeOf(parent)).size());
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    const Node* n = nodeOf(index);
    if (!n)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return n->text;
    // UserRole carries the row's key, letting views map an item back to its record.
    if (role == Qt::UserRole)
        return n->key;
    return {};
}

// A refusal is shown as an error and leaves the earlier fields in place; true means the texts were
// rebuilt.
bool SetTreeFields(TreeModel& tree, const QString& fieldsList, UserMessages& messages)
{
    try {
        tree.setShownFields(fieldsList);
        return true;
    } catch (const VornError&) {
        messages.error(kTreeFieldsError);
        return false;
    }
}

} // namespace vorn
