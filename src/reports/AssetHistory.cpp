/*
 * Turns each asset's event rows into dated history entries with readable detail lines.
 * BuildAssetHistory reads the asset rows and their events of every type from Acceptance to
 * LastEventType, then orders the assets by the sort column. It sorts each asset's events by DATA1
 * and converts each one through HistoryDetailLines. HistoryDetailLines picks one formatter per
 * event family by TYP, and each formatter reads fixed KWOTAn slots whose meaning depends on the
 * type. A progress sink, when given, is started once, stepped once per asset and finished at the
 * end.
 */
#include "reports/AssetHistory.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Money.h"
#include "operations/EventQueries.h"
#include "operations/EventTypes.h"
#include "reports/AssetCard.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// Events carry the amount slots KWOTA1 to KWOTA24; the same count bounds the sum of a plan
// correction.
constexpr int kCorrectionMonths = 24;

// The select list is the fixed columns followed by every KWOTA slot, so any formatter can read any
// slot whatever the event's type.
QString eventColumns()
{
    QString columns = QStringLiteral("ID, ID_SRODKA, TYP, DATA1, DATA2, LONG3, LONG4, KOMENTARZ");
    for (int i = 1; i <= kCorrectionMonths; ++i)
        columns += QStringLiteral(", KWOTA%1").arg(i);
    return columns;
}

// The formatted amount of slot KWOTAn.
QString amount(const Row& e, int slot)
{
    // The slot number becomes part of the column name, so slot 7 reads KWOTA7.
    return FormatAmount(e.num(QStringLiteral("KWOTA%1").arg(slot)));
}

QString year(const Row& e)
{
    // A null LONG3 gives an empty string rather than "0", so "Rok: " is then followed by nothing.
    return e.isNull(QStringLiteral("LONG3")) ? QString()
                                             : QString::number(e.integer(QStringLiteral("LONG3")));
}

// Four lines with the book values in slots 1 to 4 and the matching tax values six slots higher, in
// 7 to 10.
QStringList acceptanceLines(const Row& e)
{
    return {QStringLiteral("Data przyjęcia: ") + FormatDate(e.date(QStringLiteral("DATA2"))) +
                QStringLiteral("; Wartość początkowa księgowa: ") + amount(e, 1) +
                QStringLiteral("; podatkowa: ") + amount(e, 7),
            QStringLiteral("Zaktualizowana wartość początkowa księgowa: ") + amount(e, 2) +
                QStringLiteral("; podatkowa: ") + amount(e, 8),
            QStringLiteral("Umorzenie księgowe: ") + amount(e, 3) +
                QStringLiteral("; podatkowe: ") + amount(e, 9),
            QStringLiteral("Zaktualizowane umorzenie księgowe: ") + amount(e, 4) +
                QStringLiteral("; podatkowe: ") + amount(e, 10)};
}

QStringList planLines(const Row& e)
{
    // For plans, slot 7 holds the method code, which CardMethodName turns into a name; a null slot
    // leaves the method blank. Slot 8 holds the sum of write-offs.
    const QString method = e.isNull(QStringLiteral("KWOTA7"))
                               ? QString()
                               : CardMethodName(e.num(QStringLiteral("KWOTA7")));
    return {QStringLiteral("Rok: ") + year(e) + QStringLiteral("; Metoda amortyzacji: ") + method +
            QStringLiteral("; Stawka: ") + amount(e, 1) + QStringLiteral("%") +
            QStringLiteral("; Współczynnik: ") + amount(e, 2) + QStringLiteral("; Suma odpisów: ") +
            amount(e, 8)};
}

// The values before revaluation sit in slots 2/8 and 4/10, the values after it in 1/7 and 3/9, as
// book/tax pairs.
QStringList revaluationLines(const Row& e)
{
    return {QStringLiteral("Wartość zakt. przed aktualizacją: księgowa: ") + amount(e, 2) +
                QStringLiteral("; podatkowa: ") + amount(e, 8),
            QStringLiteral("Wartość zakt. po aktualizacji: księgowa") + amount(e, 1) +
                QStringLiteral("; podatkowa: ") + amount(e, 7),
            QStringLiteral("Umorzenie zakt. przed aktualizacją: księgowe: ") + amount(e, 4) +
                QStringLiteral("; podatkowe: ") + amount(e, 10),
            QStringLiteral("Umorzenie zakt. po aktualizacji: księgowe: ") + amount(e, 3) +
                QStringLiteral("; podatkowe: ") + amount(e, 9)};
}

// The book values sit in slots 2 to 7 and their tax counterparts seven slots higher, in 9 to 14.
QStringList valueChangeLines(const Row& e)
{
    return {QStringLiteral("Wartość przed zmianą: księgowa: ") + amount(e, 2) +
                QStringLiteral("; podatkowa: ") + amount(e, 9) +
                QStringLiteral("; Kwota zmiany: księgowa: ") + amount(e, 3) +
                QStringLiteral("; podatkowa: ") + amount(e, 10),
            QStringLiteral("Stawka przed zmianą: księgowa: ") + amount(e, 4) +
                QStringLiteral("%; podatkowa: ") + amount(e, 11) +
                QStringLiteral("%; Stawka po zmianie: księgowa: ") + amount(e, 5) +
                QStringLiteral("%; podatkowa: ") + amount(e, 12) + QStringLiteral("%"),
            QStringLiteral("Wsp. przed zmianą: księgowy: ") + amount(e, 6) +
                QStringLiteral("; podatkowy: ") + amount(e, 13) +
                QStringLiteral("; Wsp. po zmianie: księgowy: ") + amount(e, 7) +
                QStringLiteral("; podatkowy: ") + amount(e, 14)};
}

// Liquidation and sale; the sale spells its second line without the Polish letter.
QStringList disposalLines(const Row& e, const QString& accumulated)
{
    // Book values sit in slots 1 and 2 and tax values in 3 and 4; the caller passes the label of
    // the second line.
    return {QStringLiteral("Wartość zaktualizowana księgowa: ") + amount(e, 1) +
                QStringLiteral("; podatkowa: ") + amount(e, 3),
            accumulated + amount(e, 2) + QStringLiteral("; podatkowe: ") + amount(e, 4)};
}

QStringList correctionLines(const Row& e)
{
    // The running sum is rounded to two decimals after each addition, so the total is built one
    // grosz-rounded step at a time rather than as one exact sum of all 24 amounts.
    long double sum = 0;
    for (int i = 1; i <= kCorrectionMonths; ++i)
        sum = RoundAmount(2, sum + e.num(QStringLiteral("KWOTA%1").arg(i)));
    return {QStringLiteral("Rok: ") + year(e) + QStringLiteral("; Suma korekty: ") +
            FormatAmount(double(sum))};
}

int typeOf(const Row& e)
{
    // TYP is narrowed to int so that it compares with the EventType constants.
    return int(e.integer(QStringLiteral("TYP")));
}

} // namespace

QStringList HistoryDetailLines(const Row& e)
{
    // Both plan types share one formatter, as do both write-off types, both correction types and
    // both write-down types.
    switch (typeOf(e)) {
    case EventType::Acceptance:
        return acceptanceLines(e);
    case EventType::BookPlan:
    case EventType::TaxPlan:
        return planLines(e);
    case EventType::BookWriteOff:
    case EventType::TaxWriteOff:
        // A write-off carries its single amount in KWOTA1.
        return {QStringLiteral("Kwota: ") + amount(e, 1)};
    case EventType::Revaluation:
        return revaluationLines(e);
    case EventType::InitialValueChange:
        return valueChangeLines(e);
    case EventType::Liquidation:
        return disposalLines(e, QStringLiteral("Umorzenie zaktualizowane księgowe: "));
    case EventType::Sale:
        return disposalLines(e, QStringLiteral("Umorzenie zaktualizowane ksiegowe: "));
    case EventType::PlaceChange:
        // The text of a change of place comes from EventText, which is given the row's address.
        return {EventText(&e)};
    case EventType::TaxPlanCorrection:
    case EventType::BookPlanCorrection:
        return correctionLines(e);
    case EventType::WriteDown:
    case EventType::WriteDownReversal:
        // A write-down keeps its book amount in slot 1 and its tax amount in slot 13.
        return {QStringLiteral("Kwota księgowa: ") + amount(e, 1) +
                QStringLiteral("; Kwota podatkowa: ") + amount(e, 13)};
    default:
        // An event of any other type still gets its date and type name, only with no detail lines.
        return {};
    }
}

AssetHistoryData BuildAssetHistory(Workplace& workplace, const QList<qint64>& assets,
                                   const QString& sortColumn, bool sortDescending,
                                   ProgressSink* progress)
{
    Database& db = workplace.firm;
    // The mapped sort column is added to the select list, so OrderedAssetRows can order the rows
    // by it.
    const QString sort = RegisterSortColumn(sortColumn);
    const QString columns = WithSortColumn(QStringLiteral("ID, OKRESLENIE, NUMER_EWID"), sort);
    const QHash<qint64, Row> rows = ReadAssets(db, assets, columns);
    QList<int> types;
    // Every type number from Acceptance to LastEventType is requested, not only the types the
    // switch formats.
    for (int t = EventType::Acceptance; t <= LastEventType; ++t)
        types << t;
    const QHash<qint64, QList<Row>> events = ReadEvents(db, assets, types, eventColumns());

    const QList<Row> ordered = OrderedAssetRows(rows, sort, sortDescending);

    AssetHistoryData data;
    if (progress)
        progress->start(QStringLiteral("Historia środka trwałego"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    for (const Row& a : ordered) {
        HistoryAsset entry;
        entry.id = a.integer(QStringLiteral("ID"));
        entry.okreslenie = a.str(QStringLiteral("OKRESLENIE"));
        entry.numerEwid = a.str(QStringLiteral("NUMER_EWID"));
        if (progress) {
            progress->setText(entry.okreslenie);
            progress->step();
        }
        // An asset with no events gets an empty list and still appears with no event rows.
        QList<Row> own = events.value(entry.id); // identifier order
        // The sort compares DATA1 only, and because it is stable, events with the same date keep
        // their identifier order.
        std::stable_sort(own.begin(), own.end(), [](const Row& x, const Row& y) {
            return x.date(QStringLiteral("DATA1")) < y.date(QStringLiteral("DATA1"));
        });
        // The type number is stored and also turned into its name through EventTypeName.
        for (const Row& e : own)
            entry.events << HistoryEvent{e.integer(QStringLiteral("ID")),
                                         e.date(QStringLiteral("DATA1")), typeOf(e),
                                         EventTypeName(typeOf(e)), HistoryDetailLines(e)};
        data.assets << entry;
    }
    if (progress)
        progress->finish();
    return data;
}

} // namespace vorn
