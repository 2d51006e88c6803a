#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace vorn {

class Database;
class ProgressSink;
struct Workplace;

// One entry of "EWIDENCJA ŚRODKÓW TRWAŁYCH": an asset in the working fiscal year, of one
// kind (for the tax kind every value of the kind is the tax one). Amounts are rounded to the
// grosz.
struct RegisterEntry
{
    qint64 id = 0;
    QString OKRESLENIE;
    QString NUMER_EWID;
    QString KRST;       // "B" when the asset has no symbol
    QString NUMER;      // number of the acceptance document, "BRAK" without one
    QDate DATA_N;       // date of purchase
    QDate DATA_P;       // date of acceptance for use; null without an acceptance
    QString MIEJSCE_UZ; // the place of use, "BRAK" without one
    QString MIESIAC_UMORZ;
    QString ROK_UMORZ;
    QString METODA; // "L", "D" or "J"
    double STAWKA = 0;
    double WSPOLCZYNNIK = 0;
    double WART_POCZ = 0;
    double AKTUAL = 0; // revaluations of the year
    double ULEPSZ = 0; // other changes of the initial value in the year
    double WART_ZAKT = 0;
    double ROCZNA_AM = 0; // depreciation of the year still to be written off
    double ZAKT_UMORZ_P = 0;
    double ZAKT_UMORZ_K = 0;
    QString ADNOT; // "Zlikwid.", "Sprzedany" or empty
};

// One entry of "EWIDENCJA FINANSOWA MAJĄTKU TRWAŁEGO ".
struct FinancialEntry
{
    qint64 id = 0;
    QString OKRESLENIE;
    QDate DATA;    // acceptance for use
    QString NUMER; // the acceptance document, empty when there is none
    double WART_ZAKT = 0;
    double ZWIEKSZ = 0;  // increases of the initial value in the year
    double ZMNIEJSZ = 0; // and its decreases
    double AKTUAL = 0;   // write-offs of the year
};

struct RegisterData
{
    Kind kind = Kind::Book;
    int year = 0;
    QList<RegisterEntry> entries;
};

struct FinancialRegisterData
{
    Kind kind = Kind::Book;
    int year = 0;
    QList<FinancialEntry> entries;
};

// "styczeń" .. "grudzień" for months 1 to 12, empty otherwise.
QString PolishMonthName(int month);

// What the entries of one asset are computed from: its register row, its events in identifier
// order, its plan rows of the kind in period order, and the sum of the kind's plan amounts of
// the working year not written off yet.
struct RegisterAssetRows
{
    Row asset;
    QList<Row> events;
    QList<Row> planRows;
    double planRest = 0;
    QString place;    // NAZWA of the place of use; empty when none
    QString document; // NUMERDOK of the acceptance document; empty when not found
};

// The working fiscal year and what the rules need of the firm.
struct RegisterYear
{
    Kind kind = Kind::Book;
    FiscalYearContext year;
    QList<FiscalYearRow> fiscalYears;
};

// The accumulated depreciation of an asset and kind at the start and at the end of the year
// and the depreciation of the year still to be written off, rounded to the grosz. Reads the
// asset row, its events and `planRest`; the plan rows, place and document are not needed.
struct RegisterYearFigures
{
    double start = 0;
    double end = 0;
    double rest = 0;
};

RegisterYearFigures RegisterYearFiguresOf(const RegisterYear& year, const RegisterAssetRows& rows);
RegisterEntry RegisterEntryOf(const RegisterYear& year, const RegisterAssetRows& rows);
FinancialEntry FinancialEntryOf(const RegisterYear& year, const RegisterAssetRows& rows);

// Reads the register for a batch of assets at a time, one statement per table and batch, and
// turns each batch into entries; the caller decides what to keep, so the rows of a large firm
// can be fed onwards batch by batch.
class RegisterRowBuilder
{
public:
    static constexpr qsizetype kBatch = 1000;
    // The first batch of a report read in batches: a page or two of entries.
    static constexpr qsizetype kFirstBatch = 50;

    RegisterRowBuilder(Database& db, Kind kind, const FiscalYearContext& year);

    // The asset identifiers in the order of the register's column `sortColumn` (see
    // RegisterSortColumn), else in identifier order.
    QList<qint64> ordered(const QList<qint64>& ids, const QString& sortColumn,
                          bool descending) const;
    // The rows of the batch's assets, in the batch's order; assets missing from the register
    // are left out.
    QList<RegisterAssetRows> read(const QList<qint64>& batch) const;
    const RegisterYear& year() const { return m_year; }

private:
    Database& m_db;
    RegisterYear m_year;
    QHash<qint64, QString> m_places;
};

// The rows of a report over the register, read a batch of assets at a time in the order of
// `orderedIds` (see RegisterRowBuilder::ordered); `rowOf` turns an asset's rows into the
// report's row. Each pass reads the firm's places and fiscal years anew.
using RegisterRowOf = std::function<QVariantList(const RegisterYear&, const RegisterAssetRows&)>;
ReportRowSource RegisterRowSource(Database& db, Kind kind, const FiscalYearContext& year,
                                  const QList<qint64>& orderedIds, RegisterRowOf rowOf);

// The register of the assets (already past the report check) for the working fiscal year, in
// the order of the browser's sort column or of their identifiers. Throws DataError when the
// register cannot be read.
RegisterData BuildRegister(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                           const QString& sortColumn = {}, bool sortDescending = false,
                           ProgressSink* progress = nullptr);
FinancialRegisterData BuildFinancialRegister(Workplace& workplace, Kind kind,
                                             const QList<qint64>& assets,
                                             const QString& sortColumn = {},
                                             bool sortDescending = false,
                                             ProgressSink* progress = nullptr);

} // namespace vorn
