/*
 * Builds the data shown on an asset card: the stored depreciation plan of one kind for a working
 * year, and the lines of the card's event list. CardYearPlan reads the plan rows, turns each
 * period number into a calendar month through the fiscal years, and totals the planned and
 * written-off amounts. CardEventLines uses SlotsOf and slot to pick, for each event type, the
 * columns holding its book and tax amounts. For events tied to an accounting order, it also asks
 * the database whether that order is booked.
 */
#include "register/AssetCardViews.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/FiscalYear.h"
#include "common/Money.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace vorn {

QString FrequencyName(const QString& code)
{
    if (code == QString(kMonthly))
        return QStringLiteral("Miesięczne");
    if (code == QString(kQuarterly))
        return QStringLiteral("Kwartalne");
    if (code == QString(kYearly))
        return QStringLiteral("Roczne");
    return {};
}

CardPlan CardYearPlan(Database& firm, qint64 asset, Kind kind, int year,
                      const QList<FiscalYearRow>& fiscalYears)
{
    // Rows come in ID order, so periods keep their stored order; the kind is passed as the
    // one-character string made from the Kind value.
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT ID, MIESIAC, KWOTA, UMORZENIE FROM %1 WHERE ID_SRODKA = :ids AND "
                       "ROK = :irok AND RODZAJ_AMORT = :iramort ORDER BY ID")
            .arg(tables::PlanRows),
        {{QStringLiteral("ids"), asset},
         {QStringLiteral("irok"), year},
         {QStringLiteral("iramort"), QString(QLatin1Char(static_cast<char>(kind)))}});
    const FiscalYearList years(fiscalYears);
    CardPlan plan;
    // Sums are kept in long double and rounded to two places only once at the end, so per-period
    // rounding does not build up in the totals.
    long double total = 0, done = 0;
    for (const Row& r : rows) {
        CardPlanPeriod p;
        const QChar state = r.chr(QStringLiteral("UMORZENIE"));
        // Both the written-off and the posted state count as written off, so both add to the
        // "Umorzono" total.
        p.writtenOff = state == kPeriodWrittenOff || state == kPeriodPosted;
        p.amount = r.num(QStringLiteral("KWOTA"));
        // When PeriodMonth finds no calendar month for the period number, the month text stays
        // empty; otherwise e.g. month 3 of 2024 becomes "03.2024" through the two-digit zero
        // padding.
        if (const auto m =
                PeriodMonth(years, static_cast<int>(r.integer(QStringLiteral("MIESIAC"))), year))
            p.month = QStringLiteral("%1.%2").arg(m->month, 2, 10, QLatin1Char('0')).arg(m->year);
        total += p.amount;
        if (p.writtenOff)
            done += p.amount;
        plan.periods << p;
    }
    plan.yearTotal = RoundAmount(2, total);
    plan.writtenOff = RoundAmount(2, done);
    return plan;
}

namespace {

// A null slot means the event type moves no amount of that kind, so that column shows nothing.
struct AmountSlots
{
    const char* book;
    const char* tax;
};

// Which slot of an event holds the amount it moved, per kind: the value taken over, the
// year's plan, the write-off, the new value, the change, the value written out, the
// impairment write-down and its reversal.
std::optional<AmountSlots> SlotsOf(int type)
{
    switch (type) {
    case EventType::Acceptance:
        return AmountSlots{"KWOTA2", "KWOTA8"};
    case EventType::BookPlan:
        return AmountSlots{"KWOTA8", nullptr};
    case EventType::TaxPlan:
        return AmountSlots{nullptr, "KWOTA8"};
    case EventType::BookWriteOff:
        return AmountSlots{"KWOTA1", nullptr};
    case EventType::TaxWriteOff:
        return AmountSlots{nullptr, "KWOTA1"};
    case EventType::Revaluation:
        return AmountSlots{"KWOTA1", "KWOTA7"};
    case EventType::InitialValueChange:
        return AmountSlots{"KWOTA3", "KWOTA10"};
    case EventType::Liquidation:
    case EventType::Sale:
        return AmountSlots{"KWOTA1", "KWOTA3"};
    case EventType::WriteDown:
    case EventType::WriteDownReversal:
        return AmountSlots{"KWOTA1", "KWOTA13"};
    default:
        return std::nullopt;
    }
}

// Gives no value both when the type has no slot and when the slot column is null, so the line
// shows an empty cell rather than 0.
std::optional<double> slot(const Row& event, const char* column)
{
    if (!column || event.isNull(QString::fromLatin1(column)))
        return std::nullopt;
    return event.num(QString::fromLatin1(column));
}

} // namespace

QList<CardEventLine> CardEventLines(Database& firm, const QList<Row>& events)
{
    QList<CardEventLine> lines;
    for (const Row& e : events) {
        CardEventLine line;
        line.event = e;
        const int type = static_cast<int>(e.integer(QStringLiteral("TYP")));
        // Event types SlotsOf does not know leave both amounts empty.
        if (const auto s = SlotsOf(type)) {
            line.book = slot(e, s->book);
            line.tax = slot(e, s->tax);
        }
        // Plan and plan-correction events are never looked up, even with LONG2 set; for other
        // events LONG2 holds the order header ID.
        const bool planType = type == EventType::BookPlan || type == EventType::TaxPlan ||
                              type == EventType::TaxPlanCorrection ||
                              type == EventType::BookPlanCorrection;
        // Only the text "T" counts as booked; a missing header row gives an invalid value whose
        // text is empty, so the line stays unbooked.
        if (!planType && !e.isNull(QStringLiteral("LONG2")))
            line.booked = firm.scalar(QStringLiteral("SELECT ZAKSIEGOWANE FROM %1 WHERE ID = :id")
                                          .arg(tables::OrderHeaders),
                                      {{QStringLiteral("id"), e.integer(QStringLiteral("LONG2"))}})
                              .toString() == QLatin1String("T");
        lines << line;
    }
    return lines;
}

} // namespace vorn
