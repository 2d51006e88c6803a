/*
 * Presents a TreeModel as a read-only, single-row-selection tree and translates between model
 * indexes and record keys. setTreeModel must be called before the key methods do anything, and it
 * wires selection and layout changes to the two private handlers. selectKey raises m_following
 * around its own moves so that onCurrentChanged stays silent for them. onLayoutChanged falls back
 * to the first node when a rebuild leaves no valid current index.
 */
#include "ui/register/TDBTreeViewTQW.h"

#include "register/TreeModel.h"

#include <QPalette>

namespace vorn {

TDBTreeViewTQW::TDBTreeViewTQW(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette p = palette();
    // Base and text take the tooltip colours, so every tree gets the tooltip background.
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    setPalette(p);
}

void TDBTreeViewTQW::setTreeModel(TreeModel* model)
{
    m_model = model;
    setModel(model);
    // selectionModel() belongs to the model set on the line above, so this connection has to come
    // after setModel.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { onLayoutChanged(); });
}

std::optional<qint64> TDBTreeViewTQW::currentKey() const
{
    return m_model ? m_model->keyOf(currentIndex()) : std::nullopt;
}

bool TDBTreeViewTQW::selectKey(qint64 key)
{
    if (!m_model)
        return false;
    const QModelIndex index = m_model->indexOfKey(key);
    if (!index.isValid())
        return false;
    // While this flag is set, onCurrentChanged returns early, so moves made here never emit
    // currentKeyChanged.
    m_following = true;
    // Opens every ancestor, from the direct parent up to the root, so that scrollTo can reach a
    // node inside collapsed branches.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    setCurrentIndex(index);
    scrollTo(index);
    m_following = false;
    return true;
}

void TDBTreeViewTQW::selectFirst()
{
    if (const auto first = m_model ? m_model->firstKey() : std::nullopt)
        selectKey(*first);
}

void TDBTreeViewTQW::onCurrentChanged(const QModelIndex& current)
{
    if (m_following)
        return;
    // An index that the model gives no key for emits nothing.
    if (const auto key = m_model->keyOf(current))
        emit currentKeyChanged(*key);
}

// After a rebuild the tree stays on its node; when that node is gone it goes to the first.
void TDBTreeViewTQW::onLayoutChanged()
{
    if (currentIndex().isValid())
        return;
    selectFirst();
    // Emitted here by hand because selectKey suppressed the signal for its own move.
    if (const auto key = currentKey())
        emit currentKeyChanged(*key);
}

} // namespace vorn
