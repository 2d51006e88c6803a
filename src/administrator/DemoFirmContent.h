#pragma once

#include "common/FiscalYear.h"

#include <QDate>
#include <QList>

namespace vorn {
class Database;
}

namespace vorn::admin {

// A node of the demo's trees.
struct DemoNode
{
    const char* name;
    const char* description;
    const char* analytic; // empty for groups
};

// What a new user of the demo finds in its firm besides what every new firm starts with
// (FirmStart): a fiscal year for the calendar year of `today`, a few kinds, places and
// groups, and assets entered but not yet accepted, acquired in that year. The year is added
// as "ZAŁÓŻ ROK" adds it, the nodes as the editor "GRUPA" adds them and the assets as the
// asset card enters them, so the demo holds nothing the program's own rules would refuse.
class DemoFirmContent
{
public:
    explicit DemoFirmContent(QDate today) : m_today(today) {}

    // Fills a new firm without years or assets; the classification's rates come from the
    // shared dictionaries. A failure leaves the firm part-filled: the caller drops its folder.
    void fill(Database& firm, Database& dictionaries) const;

    int year() const { return m_today.year(); }

private:
    // The identifiers of the demo's kinds, places and groups, in the order they are added.
    struct Trees
    {
        QList<qint64> kinds;
        QList<qint64> places;
        QList<qint64> groups;
    };

    FiscalYearContext fiscalYear(Database& firm) const;
    // The demo's nodes added as the editor "GRUPA" adds them.
    Trees trees(Database& firm) const;
    void assets(Database& firm, Database& dictionaries, const FiscalYearContext& working,
                const Trees& trees) const;

    QDate m_today;
};

} // namespace vorn::admin
