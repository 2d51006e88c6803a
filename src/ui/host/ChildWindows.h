#pragma once

#include "register/Trees.h"

#include <QList>
#include <optional>

namespace vorn {

// What the asset browser tells the main window's enabled rules. A browser whose list or marks
// change calls TfrmMainST::commands().updateStates(), so the menus follow at once.
class AssetListWindow
{
public:
    virtual ~AssetListWindow() = default;
    virtual int assetCount() const = 0;
    virtual int markedCount() const = 0;
    // What the operations work on: the asset under the cursor (0 with an empty list) and
    // the marked assets.
    virtual qint64 currentAssetId() const = 0;
    virtual QList<qint64> markedAssetIds() const = 0;
    // Takes the marks off assets an operation is done with.
    virtual void unmarkAssets(const QList<qint64>& /*ids*/) {}
    // The register's column the list is sorted by; empty: identifier order.
    virtual QString sortField() const { return {}; }
    // Whether an asset is in the list as it is filtered now.
    virtual bool isListed(qint64 /*id*/) const { return true; }
    // The tree the browser shows and its current node; none without a node.
    struct TreeNodeShown
    {
        TreeKind tree = TreeKind::Places;
        qint64 id = 0;
        bool top = false; // the top node of its tree (ID_PARENT -1)
    };
    virtual std::optional<TreeNodeShown> treeNodeShown() const { return std::nullopt; }
};

// What the events browser tells the main window's enabled rules.
class EventListWindow
{
public:
    virtual ~EventListWindow() = default;
    virtual int eventCount() const = 0;
    virtual int currentEventType() const = 0;
    virtual qint64 currentEventLong4() const = 0;
    virtual std::optional<qint64> currentEvent() const = 0;
    virtual QList<qint64> markedEvents() const = 0;
};

// A window that re-reads its lists in the once-a-minute refresh.
class RefreshableWindow
{
public:
    virtual ~RefreshableWindow() = default;
    virtual void refreshData() = 0;
};

} // namespace vorn
