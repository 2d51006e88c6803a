/*
 * Handles the five columns an asset keeps for the tax control file, in a table beside the card
 * keyed by the asset's ID. Input flows in this order: TakeTaxFileColumns splits them out of the
 * card's given row, and CheckTaxFileColumns refuses bad values. StoredFormOfTaxFileColumns then
 * normalises them, and PutTaxFileColumns or SaveTaxFileColumns write them, updating the row
 * StoredTaxFileColumns read or appending a new one. TaxFileDataOf and LoadTaxFileData turn a
 * stored row back into the struct, with defaults when there is no row or no table.
 */
#include "register/AssetTaxFileData.h"

#include "common/Errors.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"

#include <QRegularExpression>

namespace vorn {

namespace {

const QString kIntangible = QStringLiteral("WNIP");
const QString kAcquisition = QStringLiteral("RODZAJ_NAB");
const QString kRemoval = QStringLiteral("PRZYCZYNA_WYKR");
const QString kKsef = QStringLiteral("NR_KSEF");
const QString kNonCost = QStringLiteral("NKUP_PROC");

// An absent column or a blank value passes. Otherwise the trimmed, upper-cased value must be one
// character of `allowed`: " f " passes for RODZAJ_NAB, "FV" is refused. Splitting on an empty
// string lists the codes one by one, so "TN" reads "T, N".
void checkCode(const Row& given, const QString& column, const QString& allowed)
{
    if (!given.has(column))
        return;
    const QString code = given.str(column).trimmed().toUpper();
    if (!code.isEmpty() && (code.size() != 1 || !allowed.contains(code)))
        throw ValidationError(
            QStringLiteral("Pole %1 przyjmuje jeden z kodów %2, a nie \"%3\".")
                .arg(column,
                     allowed.split(QString(), Qt::SkipEmptyParts).join(QStringLiteral(", ")),
                     given.str(column)));
}

void checkKsef(const Row& given)
{
    // Seller's NIP, the day of issue and the hexadecimal identifier, as KSeF numbers them.
    static const QRegularExpression pattern(QStringLiteral(
        "^([1-9]((\\d[1-9])|([1-9]\\d))\\d{7}|M\\d{9}|[A-Z]{3}\\d{7})-"
        "(20[2-9][0-9]|2[1-9][0-9]{2}|[3-9][0-9]{3})(0[1-9]|1[0-2])(0[1-9]|[1-2][0-9]|3[0-1])-"
        "([0-9A-F]{6})-?([0-9A-F]{6})-([0-9A-F]{2})$"));
    // An absent or blank number passes. Only the trimmed text is matched, while the error quotes
    // the value as given.
    if (!given.has(kKsef) || given.str(kKsef).trimmed().isEmpty())
        return;
    if (!pattern.match(given.str(kKsef).trimmed()).hasMatch())
        throw ValidationError(
            QStringLiteral("Pole %1: \"%2\" nie jest numerem KSeF (NIP-RRRRMMDD-XXXXXX-XXXXXX-XX).")
                .arg(kKsef, given.str(kKsef)));
}

} // namespace

const QStringList& AssetTaxFileColumns()
{
    static const QStringList columns{kIntangible, kAcquisition, kRemoval, kKsef, kNonCost};
    return columns;
}

const QList<TaxFileChoice>& TaxFileChoices(const QString& column)
{
    static const QList<TaxFileChoice> kinds{
        {QStringLiteral("N"), QStringLiteral("Środek trwały")},
        {QStringLiteral("T"), QStringLiteral("Wartość niematerialna i prawna")}};
    static const QList<TaxFileChoice> acquisitions{
        {QString(), QStringLiteral("(nie podano)")},
        {QStringLiteral("F"), QStringLiteral("F - faktura VAT")},
        {QStringLiteral("S"), QStringLiteral("S - umowa sprzedaży")},
        {QStringLiteral("D"), QStringLiteral("D - darowizna")},
        {QStringLiteral("N"), QStringLiteral("N - wkład niepieniężny")},
        {QStringLiteral("W"), QStringLiteral("W - wytworzenie we własnym zakresie")},
        {QStringLiteral("I"), QStringLiteral("I - inny dokument")}};
    static const QList<TaxFileChoice> removals{
        {QString(), QStringLiteral("(nie podano)")},
        {QStringLiteral("S"), QStringLiteral("S - sprzedaż")},
        {QStringLiteral("I"), QStringLiteral("I - inna przyczyna (np. likwidacja)")},
        {QStringLiteral("X"), QStringLiteral("X - stwierdzenie niedoboru")},
        {QStringLiteral("K"), QStringLiteral("K - kradzież")},
        {QStringLiteral("D"), QStringLiteral("D - darowizna")},
        {QStringLiteral("N"), QStringLiteral("N - wkład niepieniężny")},
        {QStringLiteral("A"), QStringLiteral("A - przekwalifikowanie do innej grupy aktywów")}};
    static const QList<TaxFileChoice> none;
    // These are exact, case-sensitive comparisons, so "wnip" gets the empty list.
    if (column == kIntangible)
        return kinds;
    if (column == kAcquisition)
        return acquisitions;
    if (column == kRemoval)
        return removals;
    return none;
}

Row TakeTaxFileColumns(Row& given)
{
    Row taken;
    Row rest;
    // Columns are matched regardless of case and taken out in upper case, while the rest keep
    // their names. `given` is replaced by the rest, so the card's own save no longer sees these
    // columns.
    for (const QString& column : given.columns()) {
        if (AssetTaxFileColumns().contains(column.toUpper()))
            taken.set(column.toUpper(), given.value(column));
        else
            rest.set(column, given.value(column));
    }
    given = rest;
    return taken;
}

void CheckTaxFileColumns(const Row& given)
{
    checkCode(given, kIntangible, QStringLiteral("TN"));
    checkCode(given, kAcquisition, QStringLiteral("SDNWFI"));
    checkCode(given, kRemoval, QStringLiteral("ASXKDNI"));
    checkKsef(given);
    // A null share is not checked. The text is parsed as a number, so "12.5" passes and "150" or
    // "abc" is refused.
    if (given.has(kNonCost) && !given.isNull(kNonCost)) {
        bool ok = false;
        const double share = given.value(kNonCost).toString().toDouble(&ok);
        if (!ok || share < 0 || share > 100)
            throw ValidationError(
                QStringLiteral("Pole %1 przyjmuje procent od 0 do 100.").arg(kNonCost));
    }
}

AssetTaxFileData TaxFileDataOf(const Row& stored)
{
    AssetTaxFileData data;
    // Only "T" marks an intangible. "N", empty or any other text reads as tangible.
    data.intangible = stored.str(kIntangible).trimmed().toUpper() == QLatin1String("T");
    data.acquisitionKind = stored.str(kAcquisition).trimmed().toUpper();
    data.removalReason = stored.str(kRemoval).trimmed().toUpper();
    data.ksefNumber = stored.str(kKsef).trimmed();
    // A null share leaves nonCostShare unset rather than zero.
    if (!stored.isNull(kNonCost))
        data.nonCostShare = stored.num(kNonCost);
    return data;
}

std::optional<Row> StoredTaxFileColumns(Database& firm, qint64 assetId)
{
    // A firm whose tables predate this one gets nothing here instead of a failing statement.
    if (!firm.hasTable(tables::AssetTaxFileData))
        return std::nullopt;
    return firm.firstRow(
        QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::AssetTaxFileData),
        {{QStringLiteral("id"), assetId}}, FindTable(tables::AssetTaxFileData));
}

AssetTaxFileData LoadTaxFileData(Database& firm, qint64 assetId)
{
    const auto stored = StoredTaxFileColumns(firm, assetId);
    return stored ? TaxFileDataOf(*stored) : AssetTaxFileData{};
}

Row StoredFormOfTaxFileColumns(const Row& given)
{
    Row stored;
    for (const QString& column : given.columns()) {
        const QVariant value = given.value(column);
        // The column names are compared exactly, so the given columns must already be upper case,
        // as TakeTaxFileColumns leaves them. A null or empty share is stored as null, and "25" is
        // stored as 25.0.
        if (column == kNonCost)
            stored.set(column, value.isNull() || value.toString().isEmpty()
                                   ? QVariant()
                                   : QVariant(value.toString().toDouble()));
        else
            stored.set(column, column == kKsef ? value.toString().trimmed()
                                               : value.toString().trimmed().toUpper());
    }
    return stored;
}

void PutTaxFileColumns(RowSet& rows, qint64 assetId, const std::optional<Row>& stored,
                       const Row& given)
{
    // With nothing given, no row is added even when the asset has none.
    if (given.columns().isEmpty())
        return;
    Row changed = StoredFormOfTaxFileColumns(given);
    if (stored) {
        rows.update(rows.adopt(*stored), changed);
        return;
    }
    // A new row takes the asset's ID, the key under which this table keeps it.
    changed.set(QStringLiteral("ID"), assetId);
    rows.append(changed);
}

void SaveTaxFileColumns(Database& firm, qint64 assetId, const Row& given)
{
    CheckTaxFileColumns(given);
    if (given.columns().isEmpty())
        return;
    // The table is checked only when something was given, so an edit without these columns still
    // works on older firms.
    if (!firm.hasTable(tables::AssetTaxFileData))
        throw ValidationError(kTaxFileTableMissing);
    RowSet rows(tables::AssetTaxFileData);
    PutTaxFileColumns(rows, assetId, StoredTaxFileColumns(firm, assetId), given);
    ApplyChanges(firm, {&rows});
}

} // namespace vorn
