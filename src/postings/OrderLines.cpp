/*
 * Turns posting events into order lines from a scheme's template lines. CheckOrderScheme decides,
 * once per event type, whether any template line can post it. BuildOrderLines walks the events in
 * ID order and tries every template line on each event. It pairs book and tax write-offs through a
 * map keyed by asset, date and type, skips zero amounts, fetches an event's analytics at most once
 * and fills the masks.
 */
#include "postings/OrderLines.h"

#include "common/Domain.h"
#include "postings/TemplateCodes.h"

#include <QHash>

#include <algorithm>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kType = QStringLiteral("TYP");
constexpr int kOperationLength = 30;

int typeOf(const Row& event)
{
    return int(event.integer(kType));
}

bool isWriteOff(int type)
{
    return type == EventType::BookWriteOff || type == EventType::TaxWriteOff;
}

// The line a type needs: its template code, and for a write-off the amount of its kind.
bool lineServes(const TemplateLine& line, int type)
{
    // A type without a template code is never served.
    const std::optional<int> code = TemplateCodeOf(type);
    if (!code || line.event != *code)
        return false;
    if (type == EventType::BookWriteOff)
        return line.amount == QLatin1Char('U');
    if (type == EventType::TaxWriteOff)
        return line.amount == QLatin1Char('M');
    return true;
}

QList<Row> inIdOrder(QList<Row> events)
{
    // The stable sort keeps the input order among equal IDs. Both functions walk events in this
    // order, so "the first event of a pair" means the one with the lower ID.
    std::stable_sort(events.begin(), events.end(),
                     [](const Row& a, const Row& b) { return a.integer(kId) < b.integer(kId); });
    return events;
}

// Write-offs by asset, date and type, to find a pair's other half.
QString pairKey(qint64 asset, const QDate& date, int type)
{
    // The Julian day number stands for the date, and the type keeps book and tax write-offs of one
    // asset and date apart.
    return QStringLiteral("%1|%2|%3").arg(asset).arg(date.toJulianDay()).arg(type);
}

} // namespace

SchemeCheck CheckOrderScheme(const QList<TemplateLine>& lines, const QList<Row>& events)
{
    SchemeCheck check;
    // With no lines, ok stays false and no event is listed as refused.
    if (lines.isEmpty())
        return check;
    QHash<int, bool> served; // per type, found once
    for (const Row& e : inIdOrder(events)) {
        const int type = typeOf(e);
        if (!served.contains(type))
            served.insert(type, std::any_of(lines.begin(), lines.end(),
                                            [type](const auto& l) { return lineServes(l, type); }));
        // ok becomes true as soon as any event is served; every unserved event's ID goes to
        // refused.
        if (served.value(type))
            check.ok = true;
        else
            check.refused.insert(e.integer(kId));
    }
    return check;
}

QList<BuiltLine> BuildOrderLines(const QList<TemplateLine>& lines, const QList<Row>& events,
                                 const std::function<AssetAnalytics(const Row& event)>& analytics)
{
    const QList<Row> ordered = inIdOrder(events);
    QHash<QString, qint64> writeOffs;
    for (const Row& e : ordered)
        if (isWriteOff(typeOf(e))) {
            const QString key = pairKey(e.integer(QStringLiteral("ID_SRODKA")),
                                        e.date(QStringLiteral("DATA1")), typeOf(e));
            // Only the first write-off in ID order per asset, date and type is kept, so later
            // duplicates never act as partners.
            if (!writeOffs.contains(key))
                writeOffs.insert(key, e.integer(kId));
        }
    QHash<qint64, const Row*> byId;
    // The pointers refer to rows of ordered, which lives until the function returns.
    for (const Row& e : ordered)
        byId.insert(e.integer(kId), &e);
    // Template line and event of each "R" amount already made: its partner gives none.
    QSet<QPair<qint64, qint64>> differences;

    QList<BuiltLine> out;
    for (const Row& e : ordered) {
        const qint64 id = e.integer(kId);
        const int type = typeOf(e);
        std::optional<AssetAnalytics> values;
        for (const TemplateLine& t : lines) {
            const double multiplier = t.multiplier.value_or(0.0);
            double amount = 0.0;
            if (t.amount == QLatin1Char('R')) {
                if (!isWriteOff(type))
                    continue;
                const int other = type == EventType::BookWriteOff ? EventType::TaxWriteOff
                                                                  : EventType::BookWriteOff;
                const qint64 partnerId =
                    writeOffs.value(pairKey(e.integer(QStringLiteral("ID_SRODKA")),
                                            e.date(QStringLiteral("DATA1")), other),
                                    0);
                const Row* partner = partnerId ? byId.value(partnerId) : nullptr;
                // Example: a book write-off with ID 10 and a tax write-off with ID 11 share an
                // asset and date. At 10, the partner is 11, {t,11} is absent, {t,10} is stored and
                // the line is made. At 11, the partner is 10 and {t,10} is present, so no line is
                // made.
                if (partner && differences.contains({t.id, partnerId}))
                    continue; // the pair's line is made already
                differences.insert({t.id, id});
                // Without a partner among this order's events, nullptr is passed.
                amount = WriteOffDifference(e, partner, multiplier);
            } else {
                amount = LineAmount(t.amount, multiplier, e);
            }
            // Only an exact 0 is skipped, which is how BuiltLine.amount is never 0.
            if (amount == 0.0)
                continue;
            // Analytics are requested only when the event yields a line, and at most once per
            // event.
            if (!values)
                values = analytics(e);
            BuiltLine l;
            l.event = id;
            l.operation = FillDescriptionMask(t.descriptionMask, *values).left(kOperationLength);
            if (!t.debitMask.isEmpty())
                l.debit = FillAccountMask(t.debitMask, *values);
            if (!t.creditMask.isEmpty())
                l.credit = FillAccountMask(t.creditMask, *values);
            l.amount = amount;
            l.assetAnalytics = AccountMaskHasAssetAnalytics(t.debitMask) ||
                               AccountMaskHasAssetAnalytics(t.creditMask);
            out << l;
        }
    }
    return out;
}

} // namespace vorn
