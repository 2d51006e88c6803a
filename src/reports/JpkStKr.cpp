/*
 * Computes the rows of the JPK_ST_KR fixed-asset file for one fiscal year. JpkStKrAssets selects
 * the assets with state P, L or S that were accepted by the year's end and not removed before its
 * start. ForEachJpkStKrRow reads them in builder batches together with their tax-file records.
 * JpkStKrRowOf then fills each row from the asset record, its events and the tax-file data, with
 * separate helpers for the tax side, the book side and the removal. Amounts are rounded to two
 * places, and rates are clamped to 0..100 after rounding.
 */
#include "reports/JpkStKr.h"

#include "common/Domain.h"
#include "common/Money.h"
#include "register/AssetTaxFileData.h"
#include "reports/Register.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"

#include <algorithm>

namespace vorn {

namespace {

// This is written into E_5 and E_30 when no document is recorded.
const QString kNone = QStringLiteral("BRAK");

double R(long double value)
{
    // Callers sum in long double and round once at the end, so a total carries no per-item
    // rounding.
    return RoundAmount(2, value);
}

int typeOf(const Row& e)
{
    return int(e.integer(QStringLiteral("TYP")));
}

bool within(const QDate& d, const FiscalYearRow& y)
{
    // An invalid date is never within a year, so events or removals without a date count for no
    // year.
    return d.isValid() && d >= y.dataPocz && d <= y.dataKonca;
}

// The write-offs of one type: those of the year, and all of them up to its end.
struct WriteOffSums
{
    double year = 0;
    double toYearEnd = 0;
};

WriteOffSums writeOffs(const QList<Row>& events, int type, const FiscalYearRow& y)
{
    long double inYear = 0, upToEnd = 0;
    for (const Row& e : events) {
        const QDate d = e.date(QStringLiteral("DATA1"));
        // Events after the year's end are skipped, but those before its start still add to the
        // running total. For example, 100 in the previous year and 40 in this one give year 40 and
        // toYearEnd 140.
        if (typeOf(e) != type || !d.isValid() || d > y.dataKonca)
            continue;
        upToEnd += e.num(QStringLiteral("KWOTA1"));
        if (d >= y.dataPocz)
            inYear += e.num(QStringLiteral("KWOTA1"));
    }
    return {R(inYear), R(upToEnd)};
}

// The signed sum of the changes of the initial value made in the year, in the kind's slot;
// nothing when there were none.
std::optional<double> valueChanges(const QList<Row>& events, const QString& slot,
                                   const FiscalYearRow& y)
{
    long double sum = 0;
    bool any = false;
    for (const Row& e : events)
        if (typeOf(e) == EventType::InitialValueChange &&
            within(e.date(QStringLiteral("DATA1")), y)) {
            // The flag separates a year whose changes sum to zero, reported as 0, from a year with
            // no changes, which is left empty.
            any = true;
            sum += e.num(slot);
        }
    return any ? std::optional<double>(R(sum)) : std::nullopt;
}

// The initial value after the last revaluation of the year, in the kind's slot; nothing when
// the year had none or it left the kind alone.
std::optional<double> revaluedValue(const QList<Row>& events, const QString& slot,
                                    const FiscalYearRow& y)
{
    std::optional<double> out;
    // Each matching event overwrites the value before it, so the last one in the list's order
    // wins.
    for (const Row& e : events)
        if (typeOf(e) == EventType::Revaluation && within(e.date(QStringLiteral("DATA1")), y) &&
            !e.isNull(slot))
            out = R(e.num(slot));
    return out;
}

double percent(double rate)
{
    // The rate is rounded before clamping, so 150 becomes 100 and a negative rate becomes 0.
    return std::clamp(R(rate), 0.0, 100.0);
}

double opening(const Row& a, const QString& flag, const QString& amount)
{
    // The opening amount counts only when its flag is T; otherwise it is zero.
    return a.str(flag) == QLatin1String("T") ? a.num(amount) : 0.0;
}

// The tax side: method, rates, values and write-offs (E_9 .. E_20).
void fillTax(JpkStKrRow& r, const Row& a, const QList<Row>& events, const FiscalYearRow& y,
             const AssetTaxFileData& taxFile)
{
    // An empty tax method means the asset is not depreciated for tax. E_9 and E_17 become X, E_12
    // falls back to the book initial value, and the rest of the tax side is left as it is.
    const QString method = a.str(QStringLiteral("POD_METODA_AMORT")).left(1).toUpper();
    const bool taxOn = !method.isEmpty();
    r.E_9 = {taxOn ? method : QStringLiteral("X")};
    r.E_12 = R(a.num(taxOn ? QStringLiteral("POD_WARTOSC_POCZ") : QStringLiteral("WARTOSC_POCZ")));
    const double updated = taxOn ? a.num(QStringLiteral("POD_WARTOSC_ZAKT")) : 0.0;
    if (!taxOn) {
        r.E_17 = QStringLiteral("X");
        return;
    }
    // For a one-off write-off the rate is 100 and the yearly amount is the whole updated tax
    // value.
    if (method == QString(kMethodOneOff)) {
        r.E_10A = 100.0;
        r.E_10B = R(updated);
        r.E_17 = QStringLiteral("J");
    } else {
        r.E_10A = percent(a.num(QStringLiteral("POD_STAWKA")));
        // For example, an updated value of 12000 at 20% gives E_10B of 2400.
        r.E_10B = R(static_cast<long double>(updated) * r.E_10A / 100.0L);
        const double coefficient = a.num(QStringLiteral("POD_WSPOLCZYNNIK"));
        // A coefficient of zero or less counts as 1. E_11 is set only when the coefficient changes
        // the rate: 20% with coefficient 2 gives 40, and 20% with 0.5 gives 10.
        const double applied =
            percent(static_cast<long double>(r.E_10A) * (coefficient > 0 ? coefficient : 1.0));
        if (applied != r.E_10A)
            r.E_11 = applied;
        // The first letter of the stored frequency is used; any letter other than the quarterly or
        // yearly code, or none at all, becomes monthly.
        r.E_17 = a.str(QStringLiteral("POD_CZEST_ODPISOW")).left(1).toUpper();
        if (r.E_17 != QString(kQuarterly) && r.E_17 != QString(kYearly))
            r.E_17 = QString(kMonthly);
    }
    r.E_13 = revaluedValue(events, QStringLiteral("KWOTA7"), y);
    r.E_15 = valueChanges(events, QStringLiteral("KWOTA10"), y);
    const double brought = opening(a, QStringLiteral("BOP"), QStringLiteral("KWOTABOP"));
    // E_16 is filled only for a positive opening amount, but that amount still adds to E_20 below.
    if (brought > 0)
        r.E_16 = R(brought);
    const WriteOffSums sums = writeOffs(events, EventType::TaxWriteOff, y);
    r.E_19 = sums.year;
    // For example, 500 brought forward and 1200 of tax write-offs up to the year's end give E_20
    // of 1700.
    r.E_20 = R(static_cast<long double>(brought) + sums.toYearEnd);
    // The non-cost share is a percentage of this year's write-off; 30 on 2400 gives E_18 of 720.
    if (taxFile.nonCostShare && *taxFile.nonCostShare > 0)
        r.E_18 = R(static_cast<long double>(r.E_19) * *taxFile.nonCostShare / 100.0L);
}

// The book side (E_21 .. E_27).
void fillBook(JpkStKrRow& r, const Row& a, const QList<Row>& events, const FiscalYearRow& y)
{
    r.E_21 = R(a.num(QStringLiteral("WARTOSC_POCZ")));
    r.E_22 = revaluedValue(events, QStringLiteral("KWOTA1"), y);
    r.E_24 = valueChanges(events, QStringLiteral("KWOTA3"), y);
    const double updated = a.num(QStringLiteral("WART_ZAKT"));
    // Unlike the tax side, the book side has no X case: any method other than one-off, including
    // an empty one, takes the rate branch.
    if (a.str(QStringLiteral("METODA_AMORT")).left(1).toUpper() == QString(kMethodOneOff)) {
        r.E_25A = 100.0;
        r.E_25B = R(updated);
    } else {
        const double coefficient = a.num(QStringLiteral("WSPOLCZYNNIK"));
        // Here the coefficient is folded into E_25A itself, with no separate field for the applied
        // rate.
        r.E_25A = percent(static_cast<long double>(a.num(QStringLiteral("STAWKA"))) *
                          (coefficient > 0 ? coefficient : 1.0));
        r.E_25B = R(static_cast<long double>(updated) * r.E_25A / 100.0L);
    }
    const WriteOffSums sums = writeOffs(events, EventType::BookWriteOff, y);
    r.E_26 = sums.year;
    r.E_27 =
        R(static_cast<long double>(opening(a, QStringLiteral("BOB"), QStringLiteral("KWOTABOB"))) +
          sums.toYearEnd);
}

// The removal within the year (E_28 .. E_31): the liquidation or the sale and its document.
void fillRemoval(JpkStKrRow& r, const Row& a, const QList<Row>& events, const FiscalYearRow& y,
                 const AssetTaxFileData& taxFile)
{
    const QChar kod = a.chr(QStringLiteral("KOD"));
    const bool sold = kod == kAssetSold;
    // Only sold or liquidated assets whose removal date falls inside the year get E_28..E_31;
    // every other asset leaves those fields untouched.
    if (!sold && kod != kAssetLiquidated)
        return;
    const QDate day =
        a.date(sold ? QStringLiteral("DATA_SPRZEDAZY") : QStringLiteral("DATA_LIKWIDACJI"));
    if (!within(day, y))
        return;
    r.E_28 = day;
    r.E_29 = !taxFile.removalReason.isEmpty() ? taxFile.removalReason
                                              : (sold ? QStringLiteral("S") : QStringLiteral("I"));
    const int type = sold ? EventType::Sale : EventType::Liquidation;
    r.E_30 = kNone;
    // The document comes from the last event of the removal's type with a non-blank document.
    // Events from any year are considered, not only this one.
    for (const Row& e : events)
        if (typeOf(e) == type && !e.str(QStringLiteral("DOKUMENT")).trimmed().isEmpty())
            r.E_30 = e.str(QStringLiteral("DOKUMENT")).trimmed();
    if (sold)
        r.E_31 = taxFile.ksefNumber;
}

} // namespace

JpkStKrRow JpkStKrRowOf(const FiscalYearRow& year, const RegisterAssetRows& rows,
                        const AssetTaxFileData& taxFile)
{
    const Row& a = rows.asset;
    JpkStKrRow r;
    r.id = a.integer(QStringLiteral("ID"));
    r.E_1 = a.str(QStringLiteral("NUMER_EWID")).trimmed();
    r.intangible = taxFile.intangible;
    r.E_4 = a.date(QStringLiteral("DATA_PRZYJ"));
    r.acquired = a.date(QStringLiteral("DATA_NABYCIA"));
    // Without an acquisition date the acceptance date is used.
    if (!r.acquired.isValid())
        r.acquired = r.E_4;
    // The document falls back from the builder's document to the asset's acquisition proof, then
    // to kNone.
    r.E_5 = rows.document.trimmed();
    if (r.E_5.isEmpty())
        r.E_5 = a.str(QStringLiteral("DOWOD_NABYCIA")).trimmed();
    if (r.E_5.isEmpty())
        r.E_5 = kNone;
    // An empty acquisition kind defaults to I.
    r.E_6 = taxFile.acquisitionKind.isEmpty() ? QStringLiteral("I") : taxFile.acquisitionKind;
    r.E_7 = a.str(QStringLiteral("OKRESLENIE")).trimmed();
    r.E_8 = a.str(QStringLiteral("KRST")).trimmed();
    // The three helpers write disjoint fields, so their order does not change the row.
    fillTax(r, a, rows.events, year, taxFile);
    fillBook(r, a, rows.events, year);
    fillRemoval(r, a, rows.events, year, taxFile);
    return r;
}

QList<qint64> JpkStKrAssets(Database& firm, const FiscalYearRow& year)
{
    QList<qint64> out;
    // An asset removed inside the year is still selected, so its removal can be reported. Rows are
    // ordered by inventory number, with ID breaking ties.
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT ID FROM %1 WHERE KOD IN ('P', 'L', 'S') AND DATA_PRZYJ <= :end "
                       "AND (DATA_LIKWIDACJI IS NULL OR DATA_LIKWIDACJI >= :start) "
                       "AND (DATA_SPRZEDAZY IS NULL OR DATA_SPRZEDAZY >= :start) "
                       "ORDER BY NUMER_EWID, ID")
            .arg(tables::Assets),
        {{QStringLiteral("start"), year.dataPocz}, {QStringLiteral("end"), year.dataKonca}});
    out.reserve(rows.size());
    for (const Row& r : rows)
        out << r.integer(QStringLiteral("ID"));
    return out;
}

void ForEachJpkStKrRow(Database& firm, const FiscalYearRow& year, const QList<qint64>& assets,
                       const std::function<void(const JpkStKrRow&)>& each,
                       const std::function<void(qsizetype done)>& progress)
{
    FiscalYearContext context;
    context.Year = year.rok;
    context.StartDate = year.dataPocz;
    context.EndDate = year.dataKonca;
    // One builder is set up for the year and reused for every batch.
    RegisterRowBuilder builder(firm, Kind::Book, context);
    // When the firm has no tax-file table, every row gets default-constructed tax-file data from
    // the empty hash.
    const bool taxFileKept = firm.hasTable(tables::AssetTaxFileData);
    for (qsizetype from = 0; from < assets.size(); from += RegisterRowBuilder::kBatch) {
        const QList<qint64> batch = assets.mid(from, RegisterRowBuilder::kBatch);
        QHash<qint64, AssetTaxFileData> taxFiles;
        if (taxFileKept) {
            // The ids go into the IN list as plain numbers, one query per batch.
            QStringList ids;
            for (qint64 id : batch)
                ids << QString::number(id);
            for (const Row& stored :
                 firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2)")
                               .arg(tables::AssetTaxFileData, ids.join(QLatin1Char(','))),
                           {}, FindTable(tables::AssetTaxFileData)))
                taxFiles.insert(stored.integer(QStringLiteral("ID")), TaxFileDataOf(stored));
        }
        // An asset with no stored tax-file record also gets default tax-file data from
        // QHash::value.
        for (const RegisterAssetRows& rows : builder.read(batch))
            each(
                JpkStKrRowOf(year, rows, taxFiles.value(rows.asset.integer(QStringLiteral("ID")))));
        // Progress reports the count done, capped at the total for the last short batch. For
        // example, with a kBatch of 100, 250 assets report 100, 200 and 250.
        if (progress)
            progress(std::min(from + RegisterRowBuilder::kBatch, assets.size()));
    }
}

} // namespace vorn
