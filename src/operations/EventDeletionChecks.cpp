/*
 * Decides which events the deletion pairs and which it must refuse, and builds the confirmation
 * question. EventPartner finds an event's partner through the PairRule table and NeighbourEvent.
 * CheckEventPair turns a partner that would be left behind into a refusal, with a message for
 * single mode and a line for marked mode. CheckPlanOrigin reads the events table in the database
 * instead of the loaded set, so it sees events of every asset. The search helpers scan the whole
 * RowSet on each call, so their answer does not depend on the order of its rows.
 */
#include "operations/EventDeletionChecks.h"

#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <QDate>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kAsset = QStringLiteral("ID_SRODKA");
const QString kType = QStringLiteral("TYP");
const QString kData1 = QStringLiteral("DATA1");

int typeOf(const Row& e)
{
    return static_cast<int>(e.integer(kType));
}

bool sameMonth(const Row& a, const Row& b)
{
    const QDate x = a.date(kData1), y = b.date(kData1);
    return x.year() == y.year() && x.month() == y.month();
}

// One row per pairable type. partnerAfter says whether the partner has the next higher ID (true)
// or the next lower one. sameMonth also requires both DATA1 dates to fall in one calendar month.
// message is the single-mode refusal and line is the marked-mode one.
struct PairRule
{
    int type;
    int partnerType;
    bool partnerAfter;
    bool sameMonth;
    const char* message;
    const char* line;
};

// Linear search of a static table, so the pointer stays valid for the life of the program. Any
// type other than the four plan and write-off types gives nullptr, which EventPartner reads as
// having no partner.
const PairRule* pairRule(int type)
{
    static const PairRule rules[] = {
        {EventType::BookPlan, EventType::TaxPlan, true, false,
         "Należy usunąć również plan amortyzacji podatkowej.",
         " - konieczność skasowania planu podatkowego"},
        {EventType::TaxPlan, EventType::BookPlan, false, false,
         "Należy usunąć również plan amortyzacji księgowej.",
         " - konieczność skasowania planu księgowego"},
        {EventType::BookWriteOff, EventType::TaxWriteOff, true, true,
         "Należy usunąć również umorzenie podatkowe dla tego miesiąca.",
         " - konieczność skasowania umorzenia podatkowego"},
        {EventType::TaxWriteOff, EventType::BookWriteOff, false, true,
         "Należy usunąć również umorzenie księgowe dla tego miesiąca.",
         " - konieczność skasowania umorzenia księgowego"},
    };
    for (const PairRule& r : rules)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

bool IsPlanEventType(int type)
{
    return type == EventType::BookPlan || type == EventType::TaxPlan ||
           type == EventType::TaxPlanCorrection || type == EventType::BookPlanCorrection;
}

// Scans every row and keeps, for the event's asset, the smallest ID above its own (after) or the
// largest ID below it. Rows of other assets, and the event itself, are skipped. Example: with
// asset IDs 10, 14 and 20, event 14 gives the row of 20 when after is true and the row of 10 when
// it is false.
int NeighbourEvent(const RowSet& events, const Row& event, bool after)
{
    const qint64 asset = event.integer(kAsset), id = event.integer(kId);
    int found = -1;
    for (int i = 0; i < events.size(); ++i) {
        const Row& r = events.at(i);
        const qint64 other = r.integer(kId);
        if (r.integer(kAsset) != asset || (after ? other <= id : other >= id))
            continue;
        if (found < 0 ||
            (after ? other < events.at(found).integer(kId) : other > events.at(found).integer(kId)))
            found = i;
    }
    return found;
}

// The highest ID of the asset, found by a full scan; -1 once no event of that asset remains in the
// set.
int NewestEvent(const RowSet& events, qint64 asset)
{
    int found = -1;
    for (int i = 0; i < events.size(); ++i)
        if (events.at(i).integer(kAsset) == asset &&
            (found < 0 || events.at(i).integer(kId) > events.at(found).integer(kId)))
            found = i;
    return found;
}

// Only the immediate neighbour in the rule's direction counts, so any event in between means there
// is no partner. Example: book write-off 40 dated March with tax write-off 41 of the same asset
// gives partner 41 when 41 is dated in March of the same year, and -1 when it is dated in April.
int EventPartner(const RowSet& events, const Row& event)
{
    const PairRule* rule = pairRule(typeOf(event));
    if (!rule)
        return -1;
    const int n = NeighbourEvent(events, event, rule->partnerAfter);
    if (n < 0 || typeOf(events.at(n)) != rule->partnerType)
        return -1;
    return !rule->sameMonth || sameMonth(event, events.at(n)) ? n : -1;
}

std::optional<PairRefusal> CheckEventPair(const RowSet& events, const Row& event, bool marked,
                                          const QSet<qint64>& marks)
{
    const int partner = EventPartner(events, event);
    if (partner < 0)
        return std::nullopt;
    // In marked mode a partner that is itself marked goes with the event, so there is nothing to
    // refuse.
    if (marked && marks.contains(events.at(partner).integer(kId)))
        return std::nullopt;
    const PairRule* rule = pairRule(typeOf(event));
    return PairRefusal{QString::fromUtf8(rule->message), QString::fromUtf8(rule->line)};
}

// Steps back by ID through the whole events table. Example: tax plan 52, book plan 51 and value
// change 50, all of one asset, with 50 dated inside the working year and not marked. The prior row
// is 51, a plan, so the query runs again from 51, finds 50 and returns 1.
int CheckPlanOrigin(Database& firm, const FiscalYearContext& year, const Row& event,
                    const QSet<qint64>& marks)
{
    const QString before =
        QStringLiteral("SELECT * FROM %1 WHERE ID < :id ORDER BY ID DESC").arg(tables::Events);
    std::optional<Row> prior = firm.firstRow(before, {{QStringLiteral("id"), event.integer(kId)}});
    const qint64 asset = event.integer(kAsset);
    const auto planOfAsset = [asset](const Row& r) {
        return r.integer(kAsset) == asset &&
               (typeOf(r) == EventType::BookPlan || typeOf(r) == EventType::TaxPlan);
    };
    // This single step skips the partner plan, so each plan of the book/tax pair looks past the
    // other to what came before them both.
    if (prior && planOfAsset(*prior))
        prior = firm.firstRow(before, {{QStringLiteral("id"), prior->integer(kId)}});
    // When there is no preceding row, or it belongs to another asset, there is no origin to
    // protect.
    if (!prior || prior->integer(kAsset) != asset)
        return 0;
    const int type = typeOf(*prior);
    const QDate d = prior->date(kData1);
    // Only an origin inside the working fiscal year that is not itself marked causes a refusal; a
    // marked origin would go in the same pass.
    if ((type != EventType::InitialValueChange && type != EventType::WriteDownReversal) ||
        d < year.StartDate || d > year.EndDate || marks.contains(prior->integer(kId)))
        return 0;
    return type == EventType::InitialValueChange ? 1 : 2;
}

// The text is the type's phrase, an opening quote, the asset name and a closing quote with a
// question mark. An unlisted type has an empty phrase, so only the quoted name remains.
DeletionQuestion DeletionQuestionOf(int type, const QString& name, bool marked, bool partnerMarked)
{
    QString caption = QStringLiteral("Potwierdzenie usunięcia");
    QString text;
    QString quote = QStringLiteral("\"");
    switch (type) {
    case EventType::Acceptance:
        text = QStringLiteral("Czy chcesz usunąć przyjęcie środka ");
        break;
    case EventType::BookPlan:
        text = QStringLiteral("Czy chcesz usunąć plan amortyzacji księgowej środka ");
        break;
    case EventType::TaxPlan:
        // When the tax plan and its book partner are both marked, one question covers both plans
        // under the other caption.
        if (marked && partnerMarked) {
            caption = QStringLiteral("Potwierdzenie skasowania");
            text = QStringLiteral("Czy chcesz usunąć oba plany amortyzacji dla środka ");
        } else {
            text = QStringLiteral("Czy chcesz usunąć plan amortyzacji podatkowej dla środka ");
            if (!marked)
                quote += QLatin1Char(' ');
        }
        break;
    case EventType::BookWriteOff:
        text = QStringLiteral("Czy chcesz usunąć księgowe umorzenie miesięczne dla ");
        break;
    case EventType::TaxWriteOff:
        text = marked && partnerMarked
                   ? QStringLiteral("Czy chcesz usunąć oba umorzenia dla środka ")
                   : QStringLiteral("Czy chcesz usunąć podatkowe umorzenie miesięczne dla ");
        break;
    case EventType::Revaluation:
        text = QStringLiteral("Czy chcesz usunąć aktualizację wartości początkowej ");
        break;
    case EventType::InitialValueChange:
        text = QStringLiteral("Czy chcesz usunąć zmianę wartości początkowej ");
        break;
    case EventType::Liquidation:
        text = QStringLiteral("Czy chcesz usunąć likwidację środka ");
        break;
    case EventType::Sale:
        text = QStringLiteral("Czy chcesz usunąć sprzedaż środka ");
        break;
    case EventType::PlaceChange:
        text = QStringLiteral("Czy chcesz usunąć zmianę miejsca użytkowania ");
        break;
    case EventType::TaxPlanCorrection:
        text = QStringLiteral("Czy chcesz usunąć korektę planu podatkowego dla ");
        break;
    case EventType::BookPlanCorrection:
        text = QStringLiteral("Czy chcesz usunąć korektę planu księgowego dla ");
        break;
    case EventType::WriteDown:
        text = QStringLiteral("Czy chcesz usunąć odpis aktualizujący dla ");
        break;
    case EventType::WriteDownReversal:
        text = QStringLiteral("Czy chcesz usunąć storno odpisu dla ");
        break;
    default:
        break;
    }
    return {caption, text + quote + name + QStringLiteral("\" ?")};
}

} // namespace vorn
