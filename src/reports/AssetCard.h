#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

class ProgressSink;
struct Workplace;

// One row of the asset card: a fiscal year of the asset with the values at its beginning and
// end. Amounts are rounded to the grosz.
struct AssetCardRow
{
    qint64 ID = 0; // running number within the card
    qint64 ID_SRODKA = 0;
    int ROK = 0;
    std::optional<double> METODA; // 0 "Liniowa", 1 "Degresywna", 2 "Jednorazowa"
    double STAWKA = 0;
    double WSPOLCZYNNIK = 0;
    double ROCZNA_AM = 0;
    double W_B_P = 0; // gross value at the beginning of the year
    double W_B_K = 0; // and at its end
    double U_P = 0;   // accumulated depreciation at the beginning
    double U_K = 0;   // and at the end
    double W_N_P = 0; // net value at the beginning
    double W_N_K = 0; // and at the end
};

// An asset of the card: its identification as the block header prints it, and its rows.
struct AssetCardAsset
{
    qint64 id = 0;
    QString okreslenie;
    QString numerEwid;
    QString krst;
    QDate dataNabycia;
    QString dowodNabycia;
    QString miejsce;          // the place's NAZWA, "BRAK" without one
    double wartoscPocz = 0;   // initial value of the kind
    QVariant dataPrzyjecia;   // DATA2 of the acceptance event, or "BRAK"
    QString numerPrzyjecia;   // NUMERDOK of the acceptance document, or "BRAK"
    double wartoscPoZm = 0;   // value after changes less impairment write-downs, of the kind
    double umorzenieZakt = 0; // updated accumulated depreciation of the kind
    QList<AssetCardRow> rows;
};

struct AssetCardData
{
    Kind kind = Kind::Book;
    int year = 0; // the working fiscal year
    QList<AssetCardAsset> assets;
};

// The name printed for a method code of the card: "Liniowa", "Degresywna", "Jednorazowa".
QString CardMethodName(std::optional<double> code);

// The card's rows of one asset and kind. A one-off asset has one row for the working year;
// any other asset one row per plan determined for the kind (its plan events in identifier
// order), the impairment write-downs net of their reversals taken off the gross and net values
// as they stood before the plan's calendar year and at its end. An asset liquidated or sold
// within a plan's fiscal year ends that year at zero. `events` are the asset's events in
// identifier order; `yearWriteOffs` is the kind's YearWriteOffs of the working year (read only
// for a one-off asset that is liquidated or sold).
QList<AssetCardRow> AssetCardRows(const Row& asset, const QList<Row>& events, Kind kind,
                                  const FiscalYearTable& years, int workingYear,
                                  double yearWriteOffs);

// The card of the assets (already past the report check), in the order of the browser's sort
// column or of their identifiers. Throws DataError when the register cannot be read.
AssetCardData BuildAssetCard(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                             const QString& sortColumn = {}, bool sortDescending = false,
                             ProgressSink* progress = nullptr);

} // namespace vorn
