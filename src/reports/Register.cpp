/*
 * Works out one asset's figures for the depreciation register and the financial statement in a
 * working year, for either the book or the tax kind. Each public function builds a Look over the
 * year, the asset's rows and events, and the kind's column names, and the helpers read everything
 * through it. yearFigures chooses how the accumulated depreciation at the start and end of the
 * year, and the year's remaining amount, are found. It uses the opening value when that equals the
 * initial value, the plan when plan events fall in the year, and otherwise write-off events,
 * stored amounts or a computed year plan. RegisterEntryOf adds revaluations, value changes, the
 * net value, a disposal note and the date of full depreciation; FinancialEntryOf reuses the value
 * changes.
 */
#include "reports/Register.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "depreciation/EventSums.h"
#include "depreciation/GlobalPlan.h"
#include "depreciation/YearPlan.h"
#include "operations/GlobalPlanInputs.h"

namespace vorn {

namespace {

// Put in the document and place columns when the asset has none.
const QString kNone = QStringLiteral("BRAK");

// Rounds to two decimals. Every figure stored in an entry passes through here.
double R(long double value)
{
    return RoundAmount(2, value);
}

// The columns of one kind that only the register reads.
struct RegisterColumns
{
    // The initial value, the opening accumulated depreciation and the relief columns of the asset
    // row, and the flag column tested for "T".
    QString initial;
    QString opening;
    QString relief;
    QString openingFlag;
    // The event types of the kind's plan and of its write-off.
    int planType;
    int writeOffType;
    QString valueChange; // the slot of an initial-value change holding the kind's amount
    QString impairment;  // the slot of a write-down or reversal holding the kind's amount
};

// The book columns for Kind::Book; any other kind gets the tax columns.
const RegisterColumns& columnsOf(Kind kind)
{
    static const RegisterColumns book{
        QStringLiteral("WARTOSC_POCZ"), QStringLiteral("KWOTABOB"), QStringLiteral("ULGA"),
        QStringLiteral("BOB"),          EventType::BookPlan,        EventType::BookWriteOff,
        QStringLiteral("KWOTA3"),       QStringLiteral("KWOTA1")};
    static const RegisterColumns tax{QStringLiteral("POD_WARTOSC_POCZ"),
                                     QStringLiteral("KWOTABOP"),
                                     QStringLiteral("POD_ULGA"),
                                     QStringLiteral("BOP"),
                                     EventType::TaxPlan,
                                     EventType::TaxWriteOff,
                                     QStringLiteral("KWOTA10"),
                                     QStringLiteral("KWOTA13")};
    return kind == Kind::Book ? book : tax;
}

int typeOf(const Row& e)
{
    return int(e.integer(QStringLiteral("TYP")));
}

QDate data1(const Row& e)
{
    return e.date(QStringLiteral("DATA1"));
}

// Both bounds are inclusive, and an invalid date is never within the range.
bool within(const QDate& d, const QDate& from, const QDate& to)
{
    return d.isValid() && d >= from && d <= to;
}

QList<Row> ofType(const QList<Row>& events, int type)
{
    QList<Row> out;
    for (const Row& e : events)
        if (typeOf(e) == type)
            out << e;
    return out;
}

QList<Row> ofTypeWithin(const QList<Row>& events, int type, const QDate& from, const QDate& to)
{
    QList<Row> out;
    for (const Row& e : events)
        if (typeOf(e) == type && within(data1(e), from, to))
            out << e;
    return out;
}

// What one asset is looked at through: its row, its events and the year.
struct Look
{
    // The members are references, so a Look must not outlive the year and rows it was built from.
    const RegisterYear& y;
    const RegisterAssetRows& rows;
    const KindColumns& k;
    const RegisterColumns& c;

    const Row& asset() const { return rows.asset; }
    const QList<Row>& events() const { return rows.events; }
    QDate s() const { return y.year.StartDate; }
    QDate e() const { return y.year.EndDate; }
    QChar kod() const { return asset().chr(QStringLiteral("KOD")); }
    bool oneOff() const { return asset().chr(k.method) == kMethodOneOff; }
    double opening() const { return asset().num(c.opening); }
    // The asset's liquidation, or without one its sale: the first event of the type.
    const Row* disposal() const
    {
        // A liquidation is chosen over a sale whatever their dates. Within a type, the first event
        // in the list is chosen.
        for (int type : {EventType::Liquidation, EventType::Sale})
            for (const Row& ev : events())
                if (typeOf(ev) == type)
                    return &ev;
        return nullptr;
    }
    bool disposed() const
    {
        const Row* d = disposal();
        // A disposal counts only when it is dated on or before the year's end.
        return d && data1(*d).isValid() && data1(*d) <= e();
    }
    bool goneWithCode() const
    {
        // Needs the asset's KOD to match the disposal as well.
        return disposed() && (kod() == kAssetLiquidated || kod() == kAssetSold);
    }
};

// A plan of the kind determined in the year: the stored accumulated depreciation less the
// write-offs made since the year began, and the plan amounts not yet written off.
RegisterYearFigures withPlan(const Look& l)
{
    // The latest end date among the fiscal years, so that write-offs in later years are found too.
    QDate lastEnd = l.e();
    for (const FiscalYearRow& fy : l.y.fiscalYears)
        lastEnd = std::max(lastEnd, fy.dataKonca);
    long double w = 0, v = 0;
    bool any = false;
    for (const Row& ev : ofTypeWithin(l.events(), l.c.writeOffType, l.s(), lastEnd)) {
        any = true;
        (data1(ev) <= l.e() ? w : v) += ev.num(QStringLiteral("KWOTA1"));
    }
    RegisterYearFigures f;
    f.rest = R(l.rows.planRest);
    // For example, with accumulated depreciation of 5000, write-offs of 300 this year and 200
    // later, and a rest of 100, the start is 4500 and the end is 4900. Without any write-off, the
    // start is the stored amount.
    f.start = R(l.asset().num(l.k.accumulated) - (any ? w + v : 0));
    f.end = R(static_cast<long double>(f.start) + (any ? w : 0) + f.rest);
    return f;
}

RegisterYearFigures oneOffWithoutPlan(const Look& l)
{
    const QList<Row> writeOffs = ofType(l.events(), l.c.writeOffType);
    const double gross = l.asset().num(l.k.grossValue);
    const double opening = R(static_cast<long double>(l.opening()) + l.asset().num(l.c.relief));
    RegisterYearFigures f;
    bool before = false;
    for (const Row& ev : writeOffs)
        before = before || (data1(ev).isValid() && data1(ev) < l.s());
    const QDate start = l.asset().date(l.k.start);
    // In that case, both ends equal the gross value.
    if (before) {
        f.start = f.end = R(gross);
    } else if (start.isValid() && (start < l.s() || start > l.e())) {
        f.start = f.end = opening;
    } else {
        f.start = opening;
        f.end = R(gross);
        // The rest is the gap from opening to gross, but only when no write-off exists at all.
        if (writeOffs.isEmpty())
            f.rest = R(static_cast<long double>(f.end) - f.start);
    }
    return f;
}

bool anyEventAfter(const QList<Row>& events, const QDate& day)
{
    for (const Row& ev : events)
        if (data1(ev).isValid() && data1(ev) > day)
            return true;
    // Only events dated strictly after the day count.
    return false;
}

RegisterYearFigures withoutPlan(const Look& l)
{
    if (l.oneOff())
        return oneOffWithoutPlan(l);
    RegisterYearFigures f;
    const QList<Row> writeOffs = ofTypeWithin(l.events(), l.c.writeOffType, l.s(), l.e());
    const QDate start = l.asset().date(l.k.start);
    if (!writeOffs.isEmpty()) {
        // The start is the first write-off's KWOTA4 less its KWOTA1, and the end is the last
        // write-off's KWOTA4. For example, 1200 less 200 gives a start of 1000.
        f.start = R(static_cast<long double>(writeOffs.first().num(QStringLiteral("KWOTA4"))) -
                    writeOffs.first().num(QStringLiteral("KWOTA1")));
        f.end = R(writeOffs.last().num(QStringLiteral("KWOTA4")));
    } else if (start.isValid() && start > l.e()) {
        f.start = f.end = R(l.opening());
    } else if (anyEventAfter(l.events(), l.e().addDays(1))) {
        const QList<Row> plans =
            ofTypeWithin(l.events(), l.c.planType, QDate(1, 1, 1), l.s().addDays(-1));
        if (!plans.isEmpty())
            f.start = f.end = R(plans.last().num(QStringLiteral("KWOTA12")));
    } else {
        // Otherwise the year plan is computed, and the end is the start plus the year's total.
        const PlanYear year = PlanYear::make(l.y.fiscalYears, l.y.year.Year, l.s());
        const YearPlan plan = ComputeYearPlan(
            year, AssetKindInput::fromRows(l.asset(), l.asset(), l.events(), l.y.kind));
        f.start = R(plan.startAccumulated);
        f.rest = R(plan.yearTotal);
        f.end = R(static_cast<long double>(f.start) + f.rest);
    }
    return f;
}

RegisterYearFigures yearFigures(const Look& l)
{
    // A rounded opening equal to the initial value means the asset was fully depreciated at the
    // opening. The end is 0 only when the asset is disposed with a matching code.
    if (R(l.opening()) == l.asset().num(l.c.initial)) {
        RegisterYearFigures f;
        f.start = R(l.opening());
        f.end = l.goneWithCode() ? 0.0 : f.start;
        return f;
    }
    const bool planned = !ofTypeWithin(l.events(), l.c.planType, l.s(), l.e()).isEmpty();
    RegisterYearFigures f = planned ? withPlan(l) : withoutPlan(l);
    const bool liquidated =
        l.kod() == kAssetLiquidated &&
        !ofTypeWithin(l.events(), EventType::Liquidation, l.s(), l.e()).isEmpty();
    const bool sold =
        l.kod() == kAssetSold && !ofTypeWithin(l.events(), EventType::Sale, l.s(), l.e()).isEmpty();
    // A liquidation or sale within the year, with the matching code, clears the end and the rest.
    // The start is kept.
    if (liquidated || sold)
        f.end = f.rest = 0.0;
    return f;
}

double revaluations(const Look& l)
{
    const QList<Row> events = ofTypeWithin(l.events(), EventType::Revaluation, l.s(), l.e());
    const bool tax = l.y.kind == Kind::Tax;
    // For the tax kind, a null KWOTA7 on the first revaluation gives 0 for all revaluations.
    if (events.isEmpty() || (tax && events.first().isNull(QStringLiteral("KWOTA7"))))
        return 0.0;
    const QString to = tax ? QStringLiteral("KWOTA7") : QStringLiteral("KWOTA1");
    const QString from = tax ? QStringLiteral("KWOTA8") : QStringLiteral("KWOTA2");
    long double sum = 0;
    for (const Row& ev : events)
        sum += static_cast<long double>(ev.num(to)) - ev.num(from);
    return R(sum);
}

struct ValueChanges
{
    double increases = 0;
    double decreases = 0;
};

// Signed initial-value changes go to increases or decreases by their sign. A disposal within the
// year decreases by the gross value, write-downs decrease by their absolute amount, and reversals
// increase by their signed amount. For example, changes of +500 and -200 and a write-down of 100
// give 500 up and 300 down.
ValueChanges valueChanges(const Look& l)
{
    long double up = 0, down = 0;
    for (const Row& ev : ofTypeWithin(l.events(), EventType::InitialValueChange, l.s(), l.e())) {
        const double v = ev.num(l.c.valueChange);
        (v >= 0 ? up : down) += std::abs(v);
    }
    const Row* gone = l.disposal();
    if (gone && within(data1(*gone), l.s(), l.e()))
        down += std::abs(l.asset().num(l.k.grossValue));
    for (const Row& ev : ofTypeWithin(l.events(), EventType::WriteDown, l.s(), l.e()))
        down += std::abs(ev.num(l.c.impairment));
    for (const Row& ev : ofTypeWithin(l.events(), EventType::WriteDownReversal, l.s(), l.e()))
        up += ev.num(l.c.impairment);
    return {R(up), R(down)};
}

void fullDepreciationDate(const Look& l, RegisterEntry& entry)
{
    // A rate that is zero, negative or not a number leaves the date blank.
    if (!(l.asset().num(l.k.rate) > 0))
        return;
    if (l.oneOff()) {
        const QList<Row> writeOffs = ofType(l.events(), l.c.writeOffType);
        if (!writeOffs.isEmpty()) {
            const QDate d = data1(writeOffs.first());
            // QDate::month() is 0 for an invalid date, which gives an empty month name.
            entry.MIESIAC_UMORZ = PolishMonthName(d.month());
            entry.ROK_UMORZ = d.isValid() ? QString::number(d.year()) : QString();
        } else if (l.asset().str(l.c.openingFlag) != QLatin1String("T")) {
            const QDate d = l.asset().date(QStringLiteral("DATA_PRZYJ"));
            entry.MIESIAC_UMORZ = PolishMonthName(d.month());
            entry.ROK_UMORZ = d.isValid() ? QString::number(d.year()) : QString();
        }
        return;
    }
    const GlobalPlan plan = ComputeGlobalPlan(
        GlobalPlanInputFromRows(l.asset(), l.events(), l.rows.planRows, l.y.fiscalYears, l.y.kind));
    // Searches from the last planned month back to the latest one whose rounded amount is not
    // zero.
    for (qsizetype i = plan.months.size() - 1; i >= 0; --i) {
        const GlobalPlanMonth& m = plan.months.at(i);
        if (R(m.kwota) != 0.0) {
            entry.MIESIAC_UMORZ = PolishMonthName(m.miesiac);
            entry.ROK_UMORZ = QString::number(m.rok);
            return;
        }
    }
    // With no such month, the book kind takes the year of the first write-down and leaves the
    // month blank.
    if (l.y.kind == Kind::Book) {
        const QList<Row> writeDowns = ofType(l.events(), EventType::WriteDown);
        if (!writeDowns.isEmpty() && data1(writeDowns.first()).isValid())
            entry.ROK_UMORZ = QString::number(data1(writeDowns.first()).year());
    }
}

QDate acceptanceDate(const QList<Row>& events)
{
    // DATA2 of the first acceptance event, or an invalid date when there is none.
    for (const Row& ev : events)
        if (typeOf(ev) == EventType::Acceptance)
            return ev.date(QStringLiteral("DATA2"));
    return {};
}

} // namespace

QString PolishMonthName(int month)
{
    static const QStringList names{
        QStringLiteral("styczeń"),     QStringLiteral("luty"),     QStringLiteral("marzec"),
        QStringLiteral("kwiecień"),    QStringLiteral("maj"),      QStringLiteral("czerwiec"),
        QStringLiteral("lipiec"),      QStringLiteral("sierpień"), QStringLiteral("wrzesień"),
        QStringLiteral("październik"), QStringLiteral("listopad"), QStringLiteral("grudzień")};
    // Months outside 1 to 12, such as 0 from an invalid date, give an empty text.
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

RegisterYearFigures RegisterYearFiguresOf(const RegisterYear& year, const RegisterAssetRows& rows)
{
    return yearFigures(Look{year, rows, KindColumns::of(year.kind), columnsOf(year.kind)});
}

RegisterEntry RegisterEntryOf(const RegisterYear& year, const RegisterAssetRows& rows)
{
    const Look l{year, rows, KindColumns::of(year.kind), columnsOf(year.kind)};
    const Row& a = rows.asset;
    RegisterEntry r;
    r.id = a.integer(QStringLiteral("ID"));
    r.OKRESLENIE = a.str(QStringLiteral("OKRESLENIE"));
    r.NUMER_EWID = a.str(QStringLiteral("NUMER_EWID"));
    // A blank KRST becomes "B".
    r.KRST = a.str(QStringLiteral("KRST")).trimmed();
    if (r.KRST.isEmpty())
        r.KRST = QStringLiteral("B");
    r.NUMER = rows.document.isEmpty() ? kNone : rows.document;
    r.DATA_N = a.date(QStringLiteral("DATA_NABYCIA"));
    r.DATA_P = acceptanceDate(rows.events);
    r.MIEJSCE_UZ = rows.place.isEmpty() ? kNone : rows.place;
    // Only the first character of the method is kept.
    r.METODA = a.str(l.k.method).left(1);
    r.STAWKA = a.num(l.k.rate);
    r.WSPOLCZYNNIK = a.num(l.k.coefficient);
    r.WART_POCZ = R(a.num(l.c.initial));

    const RegisterYearFigures f = yearFigures(l);
    r.ZAKT_UMORZ_P = f.start;
    r.ZAKT_UMORZ_K = f.end;
    r.ROCZNA_AM = f.rest;

    r.AKTUAL = revaluations(l);
    const ValueChanges changes = valueChanges(l);
    // The net of increases and decreases, rounded again after the subtraction.
    r.ULEPSZ = R(static_cast<long double>(changes.increases) - changes.decreases);
    // 0 for an asset disposed with a matching code; otherwise the gross value less its
    // write-downs.
    r.WART_ZAKT = l.goneWithCode()
                      ? 0.0
                      : R(static_cast<long double>(a.num(l.k.grossValue)) - a.num(l.k.writeDowns));
    if (l.goneWithCode())
        r.ADNOT =
            l.kod() == kAssetLiquidated ? QStringLiteral("Zlikwid.") : QStringLiteral("Sprzedany");
    fullDepreciationDate(l, r);
    return r;
}

FinancialEntry FinancialEntryOf(const RegisterYear& year, const RegisterAssetRows& rows)
{
    const Look l{year, rows, KindColumns::of(year.kind), columnsOf(year.kind)};
    const Row& a = rows.asset;
    FinancialEntry f;
    f.id = a.integer(QStringLiteral("ID"));
    f.OKRESLENIE = a.str(QStringLiteral("OKRESLENIE"));
    f.DATA = acceptanceDate(rows.events);
    // An empty document stays empty here, unlike in the register, which shows "BRAK".
    f.NUMER = rows.document;
    f.WART_ZAKT = R(a.num(l.k.grossValue));
    const ValueChanges changes = valueChanges(l);
    f.ZWIEKSZ = changes.increases;
    f.ZMNIEJSZ = changes.decreases;
    // Here AKTUAL holds the year's write-offs from YearWriteOffs, rounded, rather than the
    // revaluations that RegisterEntryOf stores under the same name.
    f.AKTUAL = R(YearWriteOffs(year.kind, AssetEvents::fromRows(rows.events), year.fiscalYears,
                               year.year.Year));
    return f;
}

} // namespace vorn
