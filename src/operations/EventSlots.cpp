/*
 * Fills the value slots of a new event (DATA, LONG, KWOTA, DOKUMENT, KOMENTARZ) for the operation
 * being carried out. FillSlots picks a filler by event type. Each filler reads from the
 * SlotContext: the dialog, the asset before the operation (oldAsset) and after it (newAsset), the
 * asset's parsed events and the working year. Write-offs and write-downs also record new asset
 * column values in c.assetChanges, and a plan-based write-off ticks its plan row in the writtenOff
 * selection. Slot values pass through slotValue and names through col, which cache per thread the
 * last date's midnight and the key strings, so that filling thousands of events stays cheap.
 */
#include "operations/EventSlots.h"

#include "common/Errors.h"
#include "common/Money.h"
#include "depreciation/DepreciationRules.h"
#include "depreciation/EventSums.h"
#include "operations/EventTypes.h"
#include "store/BitSelect.h"

#include <QHash>

namespace vorn {

namespace {

// A slot's or column's name as rows key it, made once per name: the thousands of events of
// one operation share their keys instead of each making its own.
QString col(const char* name)
{
    // The cache is keyed by pointer, so a string literal used repeatedly hits the same entry; the
    // text comparison catches a different name at an address already seen and replaces that entry.
    thread_local QHash<const char*, QString> made;
    const QLatin1String text(name);
    auto it = made.find(name);
    if (it == made.end() || *it != text)
        it = made.insert(name, QString(text));
    return *it;
}

// A slot holds what the event's columns hold: whole numbers as 64-bit ones and dates as the
// midnight of their day, so the row is stored as it is, without converting it again.
QVariant slotValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        // An Int becomes a qint64 so the slot matches a 64-bit column.
        return qint64(value.toInt());
    case QMetaType::QDate: {
        // An operation fills the slots of many events with the same date: its midnight is
        // made once, as making a local time is far slower than copying it.
        thread_local QDate lastDate;
        thread_local QDateTime lastMidnight;
        const QDate d = value.toDate();
        // An invalid date is stored as a null value, not as an invalid date-time.
        if (!d.isValid())
            return QVariant();
        if (d != lastDate) {
            // Consecutive events with the same date reuse the cached midnight; a different date
            // rebuilds it once.
            lastMidnight = QDateTime(d, QTime(0, 0));
            lastDate = d;
        }
        return lastMidnight;
    }
    default:
        return value;
    }
}

void put(Row& event, const char* slot, const QVariant& value)
{
    event.set(col(slot), slotValue(value));
}

double num(const Row& row, const char* column)
{
    return row.num(col(column));
}

// Copies asset columns into consecutive slots: {"KWOTA1", "WART_ZAKT"}, ...
void copy(Row& event, const Row& asset,
          std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // Each asset value passes through slotValue, as with put, so ints and dates are normalised the
    // same way.
    for (const auto& [slot, column] : pairs)
        event.set(col(slot), slotValue(asset.value(col(column))));
}

double yearWriteOffs(const SlotContext& c, Kind kind)
{
    // Uses the events and fiscal years already in the context, not the database, for the working
    // year.
    return YearWriteOffs(kind, c.events, c.year.fiscalYears, c.year.context.Year);
}

// Sum of KWOTA1 of the asset's events of `type` dated in the month (or the calendar year)
// of the operation date; nothing when there is no such event.
std::optional<double> sumOfType(const SlotContext& c, int type, bool wholeYear)
{
    const QDate& d = c.dialog.operationDate;
    std::optional<double> sum;
    // Accumulates in long double and returns nullopt when no event matched, so callers can tell no
    // write-off from a zero sum. Two write-offs of 100.10 and 200.20 dated in March give 300.30
    // for a March operation date.
    long double s = 0.0L;
    for (const AssetEvent& e : c.events.all()) {
        if (e.type != type || e.data1.year() != d.year())
            continue;
        if (!wholeYear && e.data1.month() != d.month())
            continue;
        s += e.kwota1;
        sum = static_cast<double>(s);
    }
    return sum;
}

bool hasTax(const SlotContext& c)
{
    return HasTaxDepreciation(c.newAsset);
}

void fillAcceptance(SlotContext& c, Row& e)
{
    const Row& a = c.newAsset;
    put(e, "DATA1", c.dialog.operationDate);
    put(e, "DATA2", a.value(col("DATA_PRZYJ")));
    // LONG3 takes the working year; LONG4 takes the issued acceptance document's ID, or null when
    // none was issued.
    put(e, "LONG3", c.year.context.Year);
    put(e, "LONG4",
        c.dialog.acceptanceDocument ? QVariant(*c.dialog.acceptanceDocument) : QVariant());
    copy(e, a,
         {{"KWOTA1", "WARTOSC_POCZ"},
          {"KWOTA2", "WART_ZAKT"},
          {"KWOTA3", "DOTYCHCZAS_UMORZ"},
          {"KWOTA4", "ZAKTUAL_UMORZ"},
          {"KWOTA5", "STAWKA"},
          {"KWOTA6", "WSPOLCZYNNIK"}});
    put(e, "KWOTA13", MethodCode(a.str(col("METODA_AMORT"))));
    // Without tax depreciation, the tax slots KWOTA7–KWOTA12 and KWOTA14 are left unset.
    if (!hasTax(c))
        return;
    copy(e, a,
         {{"KWOTA7", "POD_WARTOSC_POCZ"},
          {"KWOTA8", "POD_WARTOSC_ZAKT"},
          {"KWOTA9", "POD_DOT_UMORZ"},
          {"KWOTA10", "POD_ZAKTUAL_UMORZ"},
          {"KWOTA11", "POD_STAWKA"},
          {"KWOTA12", "POD_WSPOLCZYNNIK"}});
    put(e, "KWOTA14", MethodCode(a.str(col("POD_METODA_AMORT"))));
}

double planAmount(SlotContext& c, Kind kind)
{
    // The operation date's period in the working year selects the plan row: period 3 reads
    // planRows.at(2), relying on planRows holding one row per period in ID order. A period outside
    // 1..MonthCount or beyond the rows throws ValidationError naming the kind, the period and the
    // year.
    const int period = c.year.context.periodOf(c.dialog.operationDate);
    if (period < 1 || period > c.year.context.MonthCount || period > c.sources.planRows.size())
        throw ValidationError(
            QStringLiteral("Brak planu amortyzacji %1 środka na okres %2 roku %3.")
                .arg(kind == Kind::Book ? QStringLiteral("księgowej")
                                        : QStringLiteral("podatkowej"))
                .arg(period)
                .arg(c.year.context.Year));
    const Row& planRow = c.sources.planRows.at(period - 1);
    // The plan row used is marked as written off in this run, when the caller supplied that
    // selection.
    if (c.selections.writtenOff)
        c.selections.writtenOff->Set(static_cast<int>(planRow.integer(col("ID"))), 1);
    // The plan's KWOTA is rounded to 2 decimals before use.
    return RoundAmount(2, planRow.num(col("KWOTA")));
}

void fillWriteOff(SlotContext& c, Row& e, Kind kind)
{
    const bool book = kind == Kind::Book;
    const Row& a = c.newAsset;
    const char* dot = book ? "DOTYCHCZAS_UMORZ" : "POD_DOT_UMORZ";
    const char* zakt = book ? "ZAKTUAL_UMORZ" : "POD_ZAKTUAL_UMORZ";
    double amount;
    // wholeRest bypasses the plan, so it neither checks the period nor marks a plan row.
    if (c.dialog.wholeRest) {
        // Everything that is left: the accumulated depreciation is part of what is gone.
        amount = RemainingToDepreciate(KindParameters::fromRow(a, kind));
    } else {
        amount = planAmount(c, kind);
    }
    // Stored amounts are whole grosze: a sum of doubles would carry its noise into the
    // register month after month.
    const double newDot = RoundAmount(2, static_cast<long double>(num(a, dot)) + amount);
    const double newZakt = RoundAmount(2, static_cast<long double>(num(a, zakt)) + amount);
    // The same new totals are recorded as asset changes and in KWOTA3/KWOTA4: DOTYCHCZAS_UMORZ
    // 1000.00 plus 250.00 gives 1250.00.
    c.assetChanges.set(col(dot), newDot);
    c.assetChanges.set(col(zakt), newZakt);
    put(e, "DATA1", c.dialog.operationDate);
    put(e, "KWOTA1", amount);
    // KWOTA2 flags the kind: 1 for book, 0 for tax.
    put(e, "KWOTA2", book ? 1.0 : 0.0);
    put(e, "KWOTA3", newDot);
    put(e, "KWOTA4", newZakt);
    // Book fills KWOTA5 and tax fills KWOTA6, each with the year's write-offs taken from the
    // events plus this amount.
    put(e, book ? "KWOTA5" : "KWOTA6",
        RoundAmount(2, static_cast<long double>(yearWriteOffs(c, kind)) + amount));
}

// New / old value: the revaluation index. A value of 0 has no index; it scales nothing.
double revaluationIndex(double newValue, double oldValue)
{
    // A new value of 12000 against an old value of 10000 gives 1.2; an old value of 0 gives 1.
    return oldValue == 0.0 ? 1.0
                           : static_cast<double>(static_cast<long double>(newValue) / oldValue);
}

void fillRevaluation(SlotContext& c, Row& e)
{
    const Row& o = c.oldAsset;
    const Row& n = c.newAsset;
    put(e, "DATA1", c.dialog.operationDate);
    put(e, "DATA2", c.dialog.revaluationDate);
    // Old values come from the stored asset and new ones from the edited asset, so the index
    // compares the values before and after the revaluation.
    const double wNew = num(n, "WART_ZAKT"), wOld = num(o, "WART_ZAKT");
    const double zNew = num(n, "ZAKTUAL_UMORZ"), zOld = num(o, "ZAKTUAL_UMORZ");
    const double index = revaluationIndex(wNew, wOld);
    const double yw = yearWriteOffs(c, Kind::Book);
    put(e, "KWOTA1", wNew);
    put(e, "KWOTA2", wOld);
    put(e, "KWOTA3", zNew);
    put(e, "KWOTA4", zOld);
    put(e, "KWOTA5", index);
    // KWOTA6 is the old accumulated depreciation less this year's write-offs, and KWOTA17 is those
    // write-offs scaled by the index: with ZAKTUAL_UMORZ 3000, write-offs 500 and index 1.2, they
    // are 2500 and 600. KWOTA20 is the new net value.
    put(e, "KWOTA6", RoundAmount(2, static_cast<long double>(zOld) - yw));
    put(e, "KWOTA17", RoundAmount(2, static_cast<long double>(index) * yw));
    put(e, "KWOTA20", wNew - zNew);
    // Tax slots are filled only when the dialog asked for a tax revaluation and the asset has tax
    // depreciation.
    if (!c.dialog.taxRevalued || !hasTax(c))
        return;
    const double pwNew = num(n, "POD_WARTOSC_ZAKT"), pwOld = num(o, "POD_WARTOSC_ZAKT");
    const double pzNew = num(n, "POD_ZAKTUAL_UMORZ"), pzOld = num(o, "POD_ZAKTUAL_UMORZ");
    const double taxIndex = revaluationIndex(pwNew, pwOld);
    const double pyw = yearWriteOffs(c, Kind::Tax);
    put(e, "KWOTA7", pwNew);
    put(e, "KWOTA8", pwOld);
    put(e, "KWOTA9", pzNew);
    put(e, "KWOTA10", pzOld);
    put(e, "KWOTA11", taxIndex);
    put(e, "KWOTA12", RoundAmount(2, static_cast<long double>(pzOld) - pyw));
    put(e, "KWOTA18", RoundAmount(2, static_cast<long double>(taxIndex) * pyw));
    put(e, "KWOTA19", pwNew - pzNew);
}

// The first day from which a change of initial value acts for one kind, and whether it is
// the next month.
std::pair<int, QDate> changeStart(const SlotContext& c, bool chosen, int writeOffType,
                                  const char* startColumn)
{
    const QDate& d = c.dialog.operationDate;
    // The change acts from the next month when the user chose so, or when a write-off of this kind
    // already exists in the operation's month. For 15 March 2024 that gives 1 April 2024;
    // otherwise the change acts from 15 March itself.
    const bool nextMonth = chosen || sumOfType(c, writeOffType, false).has_value();
    QDate from = nextMonth ? QDate(d.year(), d.month(), 1).addMonths(1) : d;
    const QDate start = c.newAsset.date(col(startColumn));
    // The result is raised to the asset's own depreciation start in startColumn when that is a
    // valid, later date (1 June turns 1 April into 1 June), and is then capped at the working
    // year's EndDate.
    if (start.isValid() && from < start)
        from = start;
    if (from > c.year.context.EndDate)
        from = c.year.context.EndDate;
    // The first value is 1 for the next month and 0 otherwise; it is stored in LONG1 or LONG3.
    return {nextMonth ? 1 : 0, from};
}

// Write-offs of the operation's month that the change leaves in place; not for a one-off
// method (code 2).
double monthWriteOffs(const SlotContext& c, int writeOffType, const QVariant& methodCode)
{
    const auto m = sumOfType(c, writeOffType, false);
    // No write-off in the month, or method code 2, gives 0.
    if (!m || (methodCode.isValid() && methodCode.toDouble() == 2.0))
        return 0.0;
    return *m;
}

void fillValueChange(SlotContext& c, Row& e)
{
    const Row& o = c.oldAsset;
    const Row& n = c.newAsset;
    const QDate& d = c.dialog.operationDate;
    put(e, "DATA1", d);
    put(e, "DATA2", d);
    const auto [bookNext, bookFrom] =
        changeStart(c, c.dialog.bookFromNextMonth, EventType::BookWriteOff, "POCZ_AMORTYZACJI");
    // The book start flag goes to LONG1 and the start day to DATA3; LONG4 is 4 when the
    // change-effect flag is set, else 0.
    put(e, "LONG1", bookNext);
    put(e, "DATA3", bookFrom);
    put(e, "LONG4", c.dialog.changeEffect ? 4 : 0);
    const double yw = yearWriteOffs(c, Kind::Book);
    const QVariant method = MethodCode(o.str(col("METODA_AMORT")));
    // KWOTA1 is the old accumulated depreciation less this year's write-offs, while KWOTA17 keeps
    // those write-offs.
    put(e, "KWOTA1", RoundAmount(2, static_cast<long double>(num(o, "ZAKTUAL_UMORZ")) - yw));
    put(e, "KWOTA2", num(o, "WART_ZAKT"));
    put(e, "KWOTA21", num(o, "WARTOSC_POCZ"));
    put(e, "KWOTA3", c.dialog.bookChange);
    put(e, "KWOTA4", num(o, "STAWKA"));
    put(e, "KWOTA5", num(n, "STAWKA"));
    put(e, "KWOTA6", num(o, "WSPOLCZYNNIK"));
    put(e, "KWOTA7", num(n, "WSPOLCZYNNIK"));
    put(e, "KWOTA15", num(n, "ZAKTUAL_UMORZ"));
    put(e, "KWOTA17", yw);
    put(e, "KWOTA23", method);
    // KWOTA20 is the net value after the change plus the month's write-offs that stay. With old
    // WART_ZAKT 10000, a change of 2000, new ZAKTUAL_UMORZ 3000 and 100 written off in the month,
    // it is 9100.
    put(e, "KWOTA20",
        num(o, "WART_ZAKT") + c.dialog.bookChange - num(n, "ZAKTUAL_UMORZ") +
            monthWriteOffs(c, EventType::BookWriteOff, method));
    // The tax half mirrors the book half with its own columns and slots, and runs only for an
    // asset with tax depreciation.
    if (!hasTax(c))
        return;
    const auto [taxNext, taxFrom] =
        changeStart(c, c.dialog.taxFromNextMonth, EventType::TaxWriteOff, "POD_POCZ_AMORT");
    put(e, "LONG3", taxNext);
    put(e, "DATA4", taxFrom);
    const double pyw = yearWriteOffs(c, Kind::Tax);
    const QVariant taxMethod = MethodCode(o.str(col("POD_METODA_AMORT")));
    put(e, "KWOTA8", RoundAmount(2, static_cast<long double>(num(o, "POD_ZAKTUAL_UMORZ")) - pyw));
    put(e, "KWOTA18", pyw);
    put(e, "KWOTA9", num(o, "POD_WARTOSC_ZAKT"));
    put(e, "KWOTA22", num(o, "POD_WARTOSC_POCZ"));
    put(e, "KWOTA10", c.dialog.taxChange);
    put(e, "KWOTA11", num(o, "POD_STAWKA"));
    put(e, "KWOTA12", num(n, "POD_STAWKA"));
    put(e, "KWOTA13", num(o, "POD_WSPOLCZYNNIK"));
    put(e, "KWOTA14", num(n, "POD_WSPOLCZYNNIK"));
    put(e, "KWOTA16", num(n, "POD_ZAKTUAL_UMORZ"));
    put(e, "KWOTA24", taxMethod);
    put(e, "KWOTA19",
        num(o, "POD_WARTOSC_ZAKT") + c.dialog.taxChange - num(n, "POD_ZAKTUAL_UMORZ") +
            monthWriteOffs(c, EventType::TaxWriteOff, taxMethod));
}

void fillDisposal(SlotContext& c, Row& e, int type)
{
    const Row& a = c.newAsset;
    put(e, "DATA1", c.dialog.operationDate);
    put(e, "DOKUMENT", c.dialog.document);
    // Only a liquidation stores a document ID in LONG4; a sale leaves it unset.
    if (type == EventType::Liquidation)
        put(e, "LONG4",
            c.dialog.liquidationDocument ? QVariant(*c.dialog.liquidationDocument) : QVariant());
    copy(e, a, {{"KWOTA1", "WART_ZAKT"}, {"KWOTA2", "ZAKTUAL_UMORZ"}, {"KWOTA5", "WARTOSC_POCZ"}});
    // Tax values are copied only for an asset with tax depreciation.
    if (hasTax(c))
        copy(e, a,
             {{"KWOTA3", "POD_WARTOSC_ZAKT"},
              {"KWOTA4", "POD_ZAKTUAL_UMORZ"},
              {"KWOTA6", "POD_WARTOSC_POCZ"}});
}

const Row* placeById(const QList<Row>& places, qint64 id)
{
    for (const Row& p : places) {
        // Rows without an ID are skipped; the first place with a matching ID is returned, and no
        // match gives nullptr.
        if (!p.isNull(col("ID")) && p.integer(col("ID")) == id)
            return &p;
    }
    return nullptr;
}

// Left-aligned in exactly 16 characters: the posting templates read the analytic numbers
// from fixed positions.
QString analytic(const Row* place)
{
    // Truncation is on, so a longer number is cut to 16 characters and a missing place gives 16
    // spaces; the two fields together take exactly the 32 characters that EventText strips.
    return (place ? place->str(col("NRANALIT")) : QString())
        .leftJustified(16, QLatin1Char(' '), true);
}

void fillPlaceChange(SlotContext& c, Row& e)
{
    const Row& a = c.newAsset;
    put(e, "DATA1", c.dialog.operationDate);
    copy(e, a, {{"KWOTA1", "WART_ZAKT"}, {"KWOTA2", "ZAKTUAL_UMORZ"}});
    // LONG1 keeps the old IDUZYT as stored, null included; LONG3 takes the new place's ID.
    put(e, "LONG1", c.oldAsset.value(col("IDUZYT")));
    put(e, "LONG3", c.dialog.newPlace);
    const Row* oldPlace = c.oldAsset.isNull(col("IDUZYT"))
                              ? nullptr
                              : placeById(c.sources.places, c.oldAsset.integer(col("IDUZYT")));
    // When no old place is found, KOMENTARZ is empty and no analytic prefix is written.
    if (!oldPlace) {
        put(e, "KOMENTARZ", QString());
        return;
    }
    const Row* newPlace = placeById(c.sources.places, c.dialog.newPlace);
    // The comment is the old place's analytic field, then the new place's, then the sentence; an
    // unknown new place contributes 16 spaces and an empty name.
    put(e, "KOMENTARZ",
        analytic(oldPlace) + analytic(newPlace) + QStringLiteral("Zmiana miejsca użytkowania z ") +
            oldPlace->str(col("NAZWA")) + QStringLiteral(" na ") +
            (newPlace ? newPlace->str(col("NAZWA")) : QString()));
}

// One kind's slots of a write-down (sign -1) or its reversal (+1).
struct WriteDownSlots
{
    // The asset columns read for this kind: gross value, accumulated depreciation, write-downs so
    // far and the write-down frequency.
    const char* gross;
    const char* accumulated;
    const char* writeDowns;
    const char* frequency;
    // The write-off type whose year and month sums enter the year and month slots.
    int writeOffType;
    // The event slots that receive the amount, the gross value, the net value, the year and month
    // values, and the frequency code.
    const char* amountSlot;
    const char* grossSlot;
    const char* netSlot; // type 14 only
    const char* yearSlot;
    const char* monthSlot;
    const char* frequencySlot;
};

void fillWriteDownKind(SlotContext& c, Row& e, const WriteDownSlots& s, double amount, int sign)
{
    const Row& a = c.oldAsset;
    // Values come from the asset before the operation; y and m are the kind's write-offs in the
    // year and in the month, 0 when there are none.
    const double w = num(a, s.gross), z = num(a, s.accumulated), o = num(a, s.writeDowns);
    const double y = sumOfType(c, s.writeOffType, true).value_or(0.0);
    const double m = sumOfType(c, s.writeOffType, false).value_or(0.0);
    put(e, s.amountSlot, amount);
    put(e, s.grossSlot, w);
    if (sign < 0) {
        // The net value after a write-down is built from parts rounded to 2 decimals: gross 10000,
        // accumulated 4000, amount 1000 and earlier write-downs 500 give 4500. The year slot adds
        // the year's write-offs to it.
        const double net =
            static_cast<double>(static_cast<long double>(RoundAmount(2, w)) - RoundAmount(2, z) -
                                RoundAmount(2, amount) - RoundAmount(2, o));
        put(e, s.netSlot, net);
        put(e, s.yearSlot, net + y);
        put(e, s.monthSlot, w - z + m - amount - o);
    } else {
        // A reversal adds the amount back instead of subtracting it, and its netSlot stays unset.
        put(e, s.yearSlot, w - z + amount - o + y);
        put(e, s.monthSlot, w - z + m + amount - o);
    }
    const QVariant code = FrequencyCode(a.str(col(s.frequency)));
    // For a tax reversal, an absent frequency code is stored as 0; in every other case it is
    // stored as FrequencyCode gives it.
    const bool zeroWhenNull = sign > 0 && s.writeOffType == EventType::TaxWriteOff;
    put(e, s.frequencySlot, code.isValid() || !zeroWhenNull ? code : QVariant(0.0));
    // A write-down (sign −1) raises the asset's write-downs by the amount and a reversal lowers
    // them: 500 with an amount of 200 becomes 700 or 300.
    c.assetChanges.set(col(s.writeDowns), o - sign * amount);
}

void fillWriteDown(SlotContext& c, Row& e, int type)
{
    // Name tables per kind: the book kind uses slots among KWOTA1–KWOTA7 and the tax kind among
    // KWOTA13–KWOTA19.
    static const WriteDownSlots book{
        "WART_ZAKT", "ZAKTUAL_UMORZ", "ODPISY_AKT", "CZESTOTL_ODPISOW", EventType::BookWriteOff,
        "KWOTA1",    "KWOTA2",        "KWOTA7",     "KWOTA3",           "KWOTA5",
        "KWOTA4"};
    static const WriteDownSlots tax{"POD_WARTOSC_ZAKT",
                                    "POD_ZAKTUAL_UMORZ",
                                    "POD_ODPISY_AKT",
                                    "POD_CZEST_ODPISOW",
                                    EventType::TaxWriteOff,
                                    "KWOTA13",
                                    "KWOTA14",
                                    "KWOTA19",
                                    "KWOTA15",
                                    "KWOTA17",
                                    "KWOTA16"};
    // Only WriteDown subtracts; WriteDownReversal, the only other type routed here, adds.
    const int sign = type == EventType::WriteDown ? -1 : 1;
    put(e, "DATA1", c.dialog.operationDate);
    put(e, "LONG1", c.year.context.Year);
    fillWriteDownKind(c, e, book, c.dialog.bookAmount, sign);
    // The book kind is always filled; the tax kind needs a tax amount from the dialog and tax
    // depreciation on the asset.
    if (c.dialog.taxAmount && hasTax(c))
        fillWriteDownKind(c, e, tax, *c.dialog.taxAmount, sign);
}

} // namespace

void FillSlots(int type, SlotContext& c, Row& event)
{
    // Types without a filler here, such as plans and their corrections, leave the event's slots
    // untouched.
    switch (type) {
    case EventType::Acceptance:
        fillAcceptance(c, event);
        break;
    case EventType::BookWriteOff:
        fillWriteOff(c, event, Kind::Book);
        break;
    case EventType::TaxWriteOff:
        fillWriteOff(c, event, Kind::Tax);
        break;
    case EventType::Revaluation:
        fillRevaluation(c, event);
        break;
    case EventType::InitialValueChange:
        fillValueChange(c, event);
        break;
    case EventType::Liquidation:
    case EventType::Sale:
        fillDisposal(c, event, type);
        break;
    case EventType::PlaceChange:
        fillPlaceChange(c, event);
        break;
    case EventType::WriteDown:
    case EventType::WriteDownReversal:
        fillWriteDown(c, event, type);
        break;
    default:
        break;
    }
}

} // namespace vorn
