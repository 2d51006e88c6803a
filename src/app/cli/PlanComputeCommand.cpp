/*
 * Computes one asset's depreciation plan for a year from a single JSON object and returns it as
 * JSON, without any database. ComputePlanJson refuses unknown top-level fields and checks each
 * part in turn (fiscal years, year number, kind, operation date, asset, optional stored asset,
 * events, optional opening adjustment), throwing ValidationError whose text starts with the path,
 * such as "fiscal_years[2].ROK". The checked rows become a PlanYear and an AssetKindInput,
 * ComputeYearPlan does the computation and planJson shapes the result. The "plan compute" command
 * reads all of stdin and writes the output to stdout.
 */
#include "app/cli/PlanComputeCommand.h"

#include "app/cli/JsonInput.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "depreciation/KindParameters.h"
#include "depreciation/YearPlan.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

namespace vorn::cli {

namespace {

using J = JsonInput;

// The check is by column name on the parsed row; the message carries the location prefix and the
// field name.
void requireValue(const Row& row, const char* column, const QString& where)
{
    if (row.isNull(QString::fromLatin1(column)))
        throw ValidationError(
            where + QStringLiteral(": brak wartości pola \"%1\"").arg(QString::fromLatin1(column)));
}

// The number is returned unchanged so the check can be used inline; zero and negative numbers are
// refused.
int yearNumber(int rok, const QString& where)
{
    if (rok <= 0)
        throw ValidationError(where + QStringLiteral(": numer roku musi być większy od zera"));
    return rok;
}

// Each fiscal year once: a number given twice or dates shared by two years would make the
// year of an event a matter of row order.
void requireDistinct(const FiscalYearRow& fy, const QList<FiscalYearRow>& earlier,
                     const QString& where)
{
    // Each year is compared only with the rows before it, so every pair is checked once. Two
    // closed ranges overlap when each starts on or before the other's end, so a year ending on the
    // day another starts shares that day and is refused.
    for (const FiscalYearRow& other : earlier) {
        if (other.rok == fy.rok)
            throw ValidationError(
                where + QStringLiteral(": rok obrotowy %1 podany dwukrotnie").arg(fy.rok));
        if (fy.dataPocz <= other.dataKonca && other.dataPocz <= fy.dataKonca)
            throw ValidationError(
                where + QStringLiteral(": daty nakładają się na rok obrotowy %1").arg(other.rok));
    }
}

QList<FiscalYearRow> fiscalYears(const QJsonValue& value)
{
    const QJsonArray rows = J::array(value, QStringLiteral("fiscal_years"));
    QList<FiscalYearRow> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString at = QStringLiteral("fiscal_years[%1]").arg(i);
        // ZAMKNIETYDO is read but not required, unlike the three columns checked next.
        const Row row = J::row(rows.at(i), tables::FiscalYears, at);
        for (const char* column : {"ROK", "DATA_POCZ", "DATA_KONCA"})
            requireValue(row, column, at);
        FiscalYearRow fy{static_cast<int>(row.integer(QStringLiteral("ROK"))),
                         row.date(QStringLiteral("DATA_POCZ")),
                         row.date(QStringLiteral("DATA_KONCA")),
                         row.date(QStringLiteral("ZAMKNIETYDO"))};
        // Checks run in order: end before start, then month count, then year number, then
        // distinctness against the earlier rows.
        if (fy.dataKonca < fy.dataPocz)
            throw ValidationError(at + QStringLiteral(": DATA_KONCA przed DATA_POCZ"));
        // The month count comes from the context built from the row and is bounded by MaxPeriods.
        if (FiscalYearContext::fromRow(fy).MonthCount > MaxPeriods)
            throw ValidationError(at + QStringLiteral(": rok obrotowy dłuższy niż 24 miesiące"));
        yearNumber(fy.rok, at + QStringLiteral(".ROK"));
        requireDistinct(fy, out, at);
        out.append(fy);
    }
    return out;
}

Kind kindOf(const QJsonValue& value)
{
    // Only the exact one-letter texts match; "b" or "Book" are refused.
    const QString k = J::text(value, QStringLiteral("kind"));
    if (k == QLatin1String("B"))
        return Kind::Book;
    if (k == QLatin1String("P"))
        return Kind::Tax;
    throw ValidationError(QStringLiteral("kind: oczekiwano \"B\" albo \"P\""));
}

// The columns a plan of the kind cannot do without.
void requireKindColumns(const QJsonObject& asset, Kind kind, const QString& where)
{
    // The seven columns are checked as keys of the raw JSON object, before requireKindValues
    // checks the parsed row's values.
    const KindColumns& c = KindColumns::of(kind);
    for (const QString* column :
         {&c.grossValue, &c.method, &c.rate, &c.coefficient, &c.frequency, &c.useMonths, &c.start})
        J::required(asset, *column, where);
}

// A code column of the kind: one of three codes the depreciation knows.
void requireCode(const Row& asset, const QString& column, std::array<QChar, 3> codes,
                 const QString& what, const QString& where)
{
    if (asset.isNull(column))
        throw ValidationError(where + QStringLiteral(": brak wartości pola \"%1\"").arg(column));
    const QString code = asset.str(column);
    // Exactly one character from the three is accepted: "" or "LL" are refused, and a null value
    // was refused above with its own message.
    if (code.size() == 1 && std::find(codes.begin(), codes.end(), code.front()) != codes.end())
        return;
    throw ValidationError(where + QLatin1Char('.') + column +
                          QStringLiteral(": %1 \"%2\" (oczekiwano %3, %4 albo %5)")
                              .arg(what, code, codes[0], codes[1], codes[2]));
}

// The kind's values a plan can be computed from: known method, frequency and one-off mode,
// a months-of-use mask of twelve months, no negative amount or rate. A partial row (the
// stored asset) is checked only in the columns it gives.
void requireKindValues(const Row& asset, Kind kind, const QString& where, bool complete)
{
    const KindColumns& c = KindColumns::of(kind);
    // With complete set every code is checked; for a partial row a code is checked only when
    // present.
    if (complete || !asset.isNull(c.method))
        requireCode(asset, c.method, {QLatin1Char('L'), QLatin1Char('D'), QLatin1Char('J')},
                    QStringLiteral("nieznana metoda amortyzacji"), where);
    if (complete || !asset.isNull(c.frequency))
        requireCode(asset, c.frequency, {QLatin1Char('M'), QLatin1Char('K'), QLatin1Char('R')},
                    QStringLiteral("nieznana częstotliwość odpisów"), where);
    // The six amount and rate columns and the mask and mode checks below run on every row, partial
    // or not; only the codes above depend on complete.
    for (const QString* column :
         {&c.grossValue, &c.accumulated, &c.writeDowns, &c.rate, &c.coefficient, &c.oneOffAmount}) {
        if (asset.num(*column) < 0)
            throw ValidationError(where + QLatin1Char('.') + *column +
                                  QStringLiteral(": wartość nie może być ujemna"));
    }
    const qint64 mask = asset.integer(c.useMonths);
    // 4095 is twelve bits all set, one bit per month, so any value outside 0 to 4095 cannot be
    // such a mask.
    if (mask < 0 || mask > 4095)
        throw ValidationError(where + QLatin1Char('.') + c.useMonths +
                              QStringLiteral(": oczekiwano maski miesięcy od 0 do 4095"));
    const qint64 mode = asset.integer(c.oneOffMode);
    // Only modes 0, 1 and 2 are accepted; the message also reports the value given.
    if (mode < 0 || mode > 2)
        throw ValidationError(
            where + QLatin1Char('.') + c.oneOffMode +
            QStringLiteral(": nieznany tryb odpisu jednorazowego %1 (oczekiwano 0, 1 albo 2)")
                .arg(mode));
}

QList<Row> events(const QJsonValue& value)
{
    const QJsonArray rows = J::array(value, QStringLiteral("events"));
    QList<Row> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString at = QStringLiteral("events[%1]").arg(i);
        const Row row = J::row(rows.at(i), tables::Events, at);
        // Each event must carry ID, TYP and DATA1; the other columns may be null.
        for (const char* column : {"ID", "TYP", "DATA1"})
            requireValue(row, column, at);
        out.append(row);
    }
    return out;
}

QJsonObject planJson(const YearPlan& plan)
{
    QJsonArray amounts;
    // Periods run from 1 to monthCount in order, so the array has one amount per month of the
    // year.
    for (int i = 1; i <= plan.monthCount; ++i)
        amounts.append(plan.amount(i));
    QJsonObject o;
    o.insert(QStringLiteral("ID_SRODKA"), static_cast<double>(plan.assetId));
    o.insert(QStringLiteral("ROK"), plan.rok);
    o.insert(QStringLiteral("KWOTA"), amounts);
    o.insert(QStringLiteral("SUMA"), plan.sum());
    o.insert(QStringLiteral("MIESAMORT"), plan.marksText());
    o.insert(QStringLiteral("DO_UMORZ"), plan.remaining);
    o.insert(QStringLiteral("WARTOSC_ZAKT"), plan.grossValue);
    o.insert(QStringLiteral("start_accumulated"), plan.startAccumulated);
    o.insert(QStringLiteral("year_total"), plan.yearTotal);
    o.insert(QStringLiteral("end_accumulated"), plan.endAccumulated);
    return o;
}

} // namespace

QByteArray ComputePlanJson(const QByteArray& input)
{
    const QJsonObject o = J::parseObject(input);
    const QString top;
    // Any top-level key outside these eight is refused.
    J::onlyFields(o,
                  {QStringLiteral("fiscal_years"), QStringLiteral("year"), QStringLiteral("kind"),
                   QStringLiteral("operation_date"), QStringLiteral("asset"),
                   QStringLiteral("stored_asset"), QStringLiteral("events"),
                   QStringLiteral("opening_adjustment")},
                  top);
    const QList<FiscalYearRow> years =
        fiscalYears(J::required(o, QStringLiteral("fiscal_years"), top));
    const int rok =
        yearNumber(J::integer(J::required(o, QStringLiteral("year"), top), QStringLiteral("year")),
                   QStringLiteral("year"));
    const Kind kind = kindOf(J::required(o, QStringLiteral("kind"), top));
    const QDate operationDate = J::date(J::required(o, QStringLiteral("operation_date"), top),
                                        QStringLiteral("operation_date"));
    const QJsonValue assetValue = J::required(o, QStringLiteral("asset"), top);
    const Row asset = J::row(assetValue, tables::Assets, QStringLiteral("asset"));
    // The raw object is passed here because the key check needs the JSON, while the value checks
    // work on the parsed row.
    requireKindColumns(assetValue.toObject(), kind, QStringLiteral("asset"));
    requireKindValues(asset, kind, QStringLiteral("asset"), true);
    // Without stored_asset the stored row is a copy of asset, so both inputs to the computation
    // are the same row.
    Row stored = asset;
    if (o.contains(QStringLiteral("stored_asset"))) {
        stored = J::row(o.value(QStringLiteral("stored_asset")), tables::Assets,
                        QStringLiteral("stored_asset"));
        requireKindValues(stored, kind, QStringLiteral("stored_asset"), false);
    }
    // The loop in events accepts an empty array, giving the computation no history.
    const QList<Row> history = events(J::required(o, QStringLiteral("events"), top));
    // Without opening_adjustment the adjustment is zero.
    double opening = 0.0;
    if (o.contains(QStringLiteral("opening_adjustment")))
        opening = J::number(o.value(QStringLiteral("opening_adjustment")),
                            QStringLiteral("opening_adjustment"));

    const PlanYear year = PlanYear::make(years, rok, operationDate);
    AssetKindInput in = AssetKindInput::fromRows(asset, stored, history, kind);
    in.openingAdjustment = opening;
    return QJsonDocument(planJson(ComputeYearPlan(year, in))).toJson(QJsonDocument::Indented);
}

cmdline::CommandGroup PlanCommands()
{
    return {{{QStringLiteral("plan"), QStringLiteral("compute")},
             QStringLiteral("< dane.json"),
             QStringLiteral("plan roczny środka z danych JSON podanych na wejściu"),
             {},
             [](const cmdline::Invocation& inv) {
                 // Any positional argument is refused; the only input is stdin.
                 if (!inv.arguments().isEmpty())
                     throw cmdline::UsageError(
                         QStringLiteral("plan compute nie przyjmuje argumentów"));
                 inv.out()->write(ComputePlanJson(inv.in()->readAll()));
                 return cmdline::ExitOk;
             }}};
}

} // namespace vorn::cli
