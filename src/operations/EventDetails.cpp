/*
 * Builds the lines of an event's detail panel: the asset name first, then lines chosen by the
 * event's TYP. Most types read the amounts stored in the event's KWOTAn slots through Slot tables,
 * which pair a label with a book slot and a tax slot. Plans and plan corrections also read the
 * plan's month rows from the database, and acceptance and liquidation read a document number.
 * Amounts are rounded to two places and shown in PLN, and an empty slot shows an empty value.
 */
#include "operations/EventDetails.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "depreciation/AssetEvents.h"
#include "operations/AnnualPlans.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <algorithm>
#include <functional>

namespace vorn {

namespace {

using Line = EventDetailLine;
using Lines = QList<EventDetailLine>;

const QString kBook = QStringLiteral("Amortyzacja księgowa");
const QString kTax = QStringLiteral("Amortyzacja podatkowa");
// The panels of acceptance, liquidation and sale have always read so.
const QString kTaxOfDocuments = QStringLiteral("Amortzacja podatkowa");
// Caps both the month lines shown for a plan and the periods shown for a correction.
constexpr int kMostPlanRows = 24;

QString slot(int n)
{
    return QStringLiteral("KWOTA%1").arg(n);
}

QString amount(double value)
{
    // Rounded to two decimals before formatting; the rates and factors in groups skip this
    // rounding.
    return FormatAmount(RoundAmount(2, value)) + QStringLiteral(" PLN");
}

Line field(const QString& label, const QString& value)
{
    return {Line::Kind::Field, label, value, {}, false};
}

// A slot the operation left empty (the tax part of an asset without tax depreciation) shows
// nothing rather than a zero.
Line money(const Row& e, const QString& label, int n)
{
    return field(label, e.isNull(slot(n)) ? QString() : amount(e.num(slot(n))));
}

Line heading(const QString& title)
{
    return {Line::Kind::Heading, title, {}, {}, false};
}

// Labels over consecutive slots, the same for the book and the tax group.
struct Slot
{
    const char* label;
    int book;
    int tax;
    // How the column is shown: Money as a PLN amount, Rate as a number followed by " %", Factor as
    // a bare number.
    enum
    {
        Money,
        Rate,
        Factor
    } shape = Money;
};

// The book heading and each slot's book column come first, then taxTitle and each slot's tax
// column, so both groups list the same labels in the same order.
Lines groups(const Row& e, const QList<Slot>& fields, const QString& taxTitle)
{
    const auto value = [&e](const Slot& s, int n) {
        if (e.isNull(slot(n)))
            return QString();
        const double v = e.num(slot(n));
        switch (s.shape) {
        case Slot::Rate:
            return FormatAmount(v) + QStringLiteral(" %");
        case Slot::Factor:
            return FormatAmount(v);
        case Slot::Money:
            break;
        }
        return amount(v);
    };
    Lines out{heading(kBook)};
    for (const Slot& s : fields)
        out << field(QString::fromUtf8(s.label), value(s, s.book));
    out << heading(taxTitle);
    for (const Slot& s : fields)
        out << field(QString::fromUtf8(s.label), value(s, s.tax));
    return out;
}

QString documentNumber(Database& firm, const QString& table, const Row& e)
{
    // LONG4 holds the document's row ID. A value of 0, or a null number, gives "BRAK".
    const qint64 id = e.integer(QStringLiteral("LONG4"));
    if (id != 0) {
        const QVariant n =
            firm.scalar(QStringLiteral("SELECT NUMERDOK FROM %1 WHERE ID = :id").arg(table),
                        {{QStringLiteral("id"), id}});
        if (!n.isNull())
            return n.toString();
    }
    return QStringLiteral("BRAK");
}

QList<Row> planRows(Database& firm, qint64 planEvent)
{
    return firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID_WYDARZENIE = :id ORDER BY MIESIAC")
                         .arg(tables::PlanRows),
                     {{QStringLiteral("id"), planEvent}}, FindTable(tables::PlanRows));
}

bool writtenOff(const Row& planRow)
{
    const QString state = planRow.str(QStringLiteral("UMORZENIE"));
    // Both "T" and "Z" count as written off, both for the flag on a month line and for the
    // UMORZENIE sum.
    return state == QStringLiteral("T") || state == QStringLiteral("Z");
}

// Sums are kept as long double and converted to double only for display. The second column is
// filled only when both is true.
Line sum(const QString& label, long double value, long double second = 0, bool both = false)
{
    return {Line::Kind::Sum, label, amount(double(value)),
            both ? amount(double(second)) : QString(), false};
}

// Book slots 1 to 6 and tax slots 7 to 12; for example, the tax depreciation rate is KWOTA11.
const QList<Slot> kValues{{"Wartość początkowa:", 1, 7},
                          {"Wartość zaktualizowana:", 2, 8},
                          {"Dotychczasowe umorzenie:", 3, 9},
                          {"Zaktualizowane umorzenie:", 4, 10},
                          {"Stawka amortyzacji:", 5, 11, Slot::Rate},
                          {"Współczynnik korygujący:", 6, 12, Slot::Factor}};
// The initial value sits after the updated amounts, in KWOTA5 for book and KWOTA6 for tax.
const QList<Slot> kDisposal{{"Wartość początkowa:", 5, 6},
                            {"Wartość zaktualizowana:", 1, 3},
                            {"Zaktualizowane umorzenie:", 2, 4}};
const QList<Slot> kRevaluation{{"Wartość przed aktualizacją:", 2, 8},
                               {"Wartość po aktualizacji:", 1, 7},
                               {"Umorzenie przed aktualizacją:", 4, 10},
                               {"Umorzenie po aktualizacji:", 3, 9}};
// Book slots 2 to 7 and tax slots 9 to 14; slots 1 and 8 are not shown.
const QList<Slot> kValueChange{{"Wartość zakt. przed zmianą:", 2, 9},
                               {"Kwota zmiany:", 3, 10},
                               {"Stawka przed zmianą:", 4, 11, Slot::Rate},
                               {"Stawka po zmianie:", 5, 12, Slot::Rate},
                               {"Współczynnik przed zmianą:", 6, 13, Slot::Factor},
                               {"Współczynnik po zmianie:", 7, 14, Slot::Factor}};

Lines acceptance(Database& firm, const Row& e)
{
    Lines out{field(QStringLiteral("Data przyjęcia do użytkowania:"),
                    FormatDate(e.date(QStringLiteral("DATA2")))),
              field(QStringLiteral("Numer dokumentu przyjęcia:"),
                    documentNumber(firm, tables::AcceptanceDocuments, e))};
    return out + groups(e, kValues, kTaxOfDocuments);
}

Lines plan(Database& firm, const Row& e)
{
    const QDate start = e.date(QStringLiteral("DATA2"));
    Lines out{field(QStringLiteral("Plan od ") + FormatDate(start) + QStringLiteral(" do"),
                    FormatDate(e.date(QStringLiteral("DATA3"))))};
    long double all = 0, done = 0;
    const QList<Row> rows = planRows(firm, e.integer(QStringLiteral("ID")));
    // Every row is summed but only the first 24 get a line. Example: a 30-month plan shows 24
    // month lines, while SUMA and UMORZENIE cover all 30 months.
    for (int i = 0; i < rows.size(); ++i) {
        const double kwota = rows.at(i).num(QStringLiteral("KWOTA"));
        all += kwota;
        if (writtenOff(rows.at(i)))
            done += kwota;
        // Row i is labelled i months after the plan's DATA2.
        if (i < kMostPlanRows)
            out << Line{Line::Kind::Period,
                        PlanMonthLabel(start, i),
                        amount(kwota),
                        {},
                        writtenOff(rows.at(i))};
    }
    out << sum(QStringLiteral("SUMA :"), all) << sum(QStringLiteral("UMORZENIE :"), done);
    return out;
}

Lines writeOff(const Row& e)
{
    return {field(QStringLiteral("Data dokonania umorzenia:"),
                  FormatDate(e.date(QStringLiteral("DATA1")))),
            money(e, QStringLiteral("Kwota odpisu:"), 1),
            money(e, QStringLiteral("Dotychczasowe umorzenie:"), 3),
            money(e, QStringLiteral("Umorzenie zaktualizowane:"), 4)};
}

Lines revaluation(const Row& e)
{
    Lines out{
        field(QStringLiteral("Data aktualizacji:"), FormatDate(e.date(QStringLiteral("DATA2"))))};
    return out + groups(e, kRevaluation, kTax);
}

Lines disposal(Database& firm, const Row& e)
{
    Lines out;
    // A sale shows the invoice text stored in DOKUMENT; a liquidation looks up its document
    // number.
    if (e.integer(QStringLiteral("TYP")) == EventType::Sale)
        out << field(QStringLiteral("Numer faktury sprzedaży:"), e.str(QStringLiteral("DOKUMENT")));
    else
        out << field(QStringLiteral("Numer dokumentu likwidacji:"),
                     documentNumber(firm, tables::LiquidationDocuments, e));
    return out + groups(e, kDisposal, kTaxOfDocuments);
}

Lines correction(Database& firm, const Row& e)
{
    // LONG1 names the corrected plan event and LONG2 the number of periods. The plan's DATA2 gives
    // the month labels, which stay empty when that plan row is not found.
    const qint64 planEvent = e.integer(QStringLiteral("LONG1"));
    const std::optional<Row> plan =
        firm.firstRow(QStringLiteral("SELECT DATA2 FROM %1 WHERE ID = :id").arg(tables::Events),
                      {{QStringLiteral("id"), planEvent}});
    const QDate start = plan ? plan->date(QStringLiteral("DATA2")) : QDate();
    const QList<Row> rows = planRows(firm, planEvent);
    Lines out{{Line::Kind::Heading, {}, QStringLiteral("Plan"), QStringLiteral("Korekta"), false}};
    long double plans = 0, corrections = 0;
    // Periods are capped at 24, and so are both sums. A LONG2 of 0 or less gives only the heading
    // and zero sums.
    const int periods = int(std::min<qint64>(e.integer(QStringLiteral("LONG2")), kMostPlanRows));
    for (int n = 1; n <= periods; ++n) {
        const auto row = std::find_if(rows.begin(), rows.end(), [n](const Row& r) {
            return r.integer(QStringLiteral("MIESIAC")) == n;
        });
        // A month with no plan row counts as 0 in the plan column. Example: LONG2 = 3 lists months
        // 1 to 3, with plan amounts from MIESIAC 1 to 3 and corrections from KWOTA1 to KWOTA3.
        const double kwota = row != rows.end() ? row->num(QStringLiteral("KWOTA")) : 0.0;
        const double change = e.num(slot(n));
        plans += kwota;
        corrections += change;
        out << Line{Line::Kind::Period, start.isValid() ? PlanMonthLabel(start, n - 1) : QString(),
                    amount(kwota), amount(change), row != rows.end() && writtenOff(*row)};
    }
    out << sum(QStringLiteral("SUMA :"), plans, corrections, true);
    return out;
}

Lines writeDown(const Row& e, const QString& label)
{
    // The book amount is read from KWOTA1 and the tax amount from KWOTA13.
    return {heading(kBook), money(e, label, 1), heading(kTax), money(e, label, 13)};
}

// A plan's rows that cannot be read are told as the panel's own failure.
Lines told(const QString& failure, const std::function<Lines()>& fill)
{
    try {
        return fill();
    } catch (const VornError&) {
        throw VornError(failure);
    }
}

Lines ofType(Database& firm, const Row& e)
{
    switch (int(e.integer(QStringLiteral("TYP")))) {
    case EventType::Acceptance:
        return acceptance(firm, e);
    case EventType::BookPlan:
    case EventType::TaxPlan:
        return told(kPlanAmountsFailed, [&] { return plan(firm, e); });
    case EventType::BookWriteOff:
    case EventType::TaxWriteOff:
        return writeOff(e);
    case EventType::Revaluation:
        return revaluation(e);
    case EventType::InitialValueChange:
        return groups(e, kValueChange, kTax);
    case EventType::Liquidation:
    case EventType::Sale:
        return disposal(firm, e);
    case EventType::TaxPlanCorrection:
    case EventType::BookPlanCorrection:
        return told(kPlanMonthsFailed, [&] { return correction(firm, e); });
    case EventType::WriteDown:
        return writeDown(e, QStringLiteral("Kwota odpisu:"));
    case EventType::WriteDownReversal:
        return writeDown(e, QStringLiteral("Kwota storna:"));
    // An unknown type shows only the asset name.
    default:
        return {};
    }
}

} // namespace

QString PlanMonthLabel(const QDate& start, int n)
{
    // Counts from the first day of the start month, so the start day does not matter. Example: a
    // start in November with n = 2 gives January of the following year.
    const QDate month = QDate(start.year(), start.month(), 1).addMonths(n);
    return RomanMonth(month.month()) + QLatin1Char('/') + QString::number(month.year());
}

QList<EventDetailLine> EventDetailLines(Database& firm, const Row& event, const QString& asset)
{
    // The asset name always comes first, even when TYP has no panel of its own.
    return Lines{field(QStringLiteral("Nazwa środka:"), asset)} + ofType(firm, event);
}

} // namespace vorn
