#pragma once

#include "common/Domain.h"
#include "common/Row.h"

#include <QDate>
#include <QList>
#include <vector>

namespace vorn {

// The slots of one event that the depreciation rules need.
struct AssetEvent
{
    qint64 id = 0;
    int type = 0;
    QDate data1; // the operation date
    QDate data3;
    QDate data4;
    double kwota1 = 0;
    double kwota5 = 0;
    double kwota11 = 0;

    static AssetEvent fromRow(const Row& event);
};

// The events of one asset in identifier order, as the rules walk them.
class AssetEvents
{
public:
    AssetEvents() = default;
    explicit AssetEvents(std::vector<AssetEvent> events);
    static AssetEvents fromRows(const QList<Row>& rows);

    const std::vector<AssetEvent>& all() const { return m_events; }
    // The event of the type with the lowest identifier; nullptr when there is none.
    const AssetEvent* first(int type) const;
    // The event of the type with the highest identifier; nullptr when there is none.
    const AssetEvent* last(int type) const;

private:
    std::vector<AssetEvent> m_events;
};

} // namespace vorn
