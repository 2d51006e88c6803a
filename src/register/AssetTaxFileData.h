#pragma once

#include "common/Row.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

class Database;
class RowSet;

// What the tax office's control file of the register (JPK_ST_KR) needs of an asset and its
// card does not hold, kept beside the card (tables::AssetTaxFileData) under the asset's ID.
// Its columns are given with the card's columns to `asset add` and `asset edit`:
//   WNIP            "T" an intangible (wartość niematerialna i prawna), "N" or empty a tangible
//   RODZAJ_NAB      the kind of the acquisition document: S umowa sprzedaży, D darowizna,
//                   N wkład niepieniężny, W wytworzenie, F faktura VAT, I inne
//   PRZYCZYNA_WYKR  the reason of the removal: A przekwalifikowanie, S sprzedaż, X niedobór,
//                   K kradzież, D darowizna, N wkład niepieniężny, I inne
//   NR_KSEF         the KSeF number of the sale invoice
//   NKUP_PROC       the share (%) of the year's tax write-offs that is not a tax cost
struct AssetTaxFileData
{
    bool intangible = false;
    QString acquisitionKind; // empty when not given
    QString removalReason;   // empty when not given
    QString ksefNumber;
    std::optional<double> nonCostShare;
};

const QStringList& AssetTaxFileColumns();

// A code of a column with its name, as the card's list offers it.
struct TaxFileChoice
{
    QString code; // empty: nothing chosen
    QString name;
};

// The card's list of WNIP, RODZAJ_NAB or PRZYCZYNA_WYKR: WNIP offers a tangible ("N") and an
// intangible ("T"); the others begin with nothing chosen. Empty for another column.
const QList<TaxFileChoice>& TaxFileChoices(const QString& column);

// The columns of `given` that belong here, taken out of it.
Row TakeTaxFileColumns(Row& given);

// Refuses (ValidationError, Polish, naming the column) a code out of its list, a KSeF number
// not written as KSeF writes it, a share outside 0..100.
void CheckTaxFileColumns(const Row& given);

AssetTaxFileData TaxFileDataOf(const Row& stored);
inline const QString kTaxFileTableMissing = QStringLiteral(
    "Baza firmy nie ma jeszcze tabeli danych środków do pliku JPK_ST_KR: należy uaktualnić "
    "układ tabel poleceniem vornst-admin upgrade.");

// The asset's stored row; nothing when it has none or the firm's tables predate them.
std::optional<Row> StoredTaxFileColumns(Database& firm, qint64 assetId);
// Empty (a tangible asset, nothing given) when nothing is stored.
AssetTaxFileData LoadTaxFileData(Database& firm, qint64 assetId);

// The given columns as they are kept: codes in capitals, the KSeF number trimmed, the share a
// number or nothing.
Row StoredFormOfTaxFileColumns(const Row& given);

// The asset's row in `rows` takes the given columns, for the caller's one save: adopted from
// `stored` as read (another's change since fails the save), or added when there is none.
void PutTaxFileColumns(RowSet& rows, qint64 assetId, const std::optional<Row>& stored,
                       const Row& given);

// Puts the given columns into the asset's row (added when it has none) in one write, after
// CheckTaxFileColumns. Refused with kTaxFileTableMissing when the firm's tables predate them.
void SaveTaxFileColumns(Database& firm, qint64 assetId, const Row& given);

} // namespace vorn
