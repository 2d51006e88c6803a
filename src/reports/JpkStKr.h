#pragma once

#include "common/FirmIdentity.h"
#include "common/FiscalYear.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

namespace vorn {

class Database;
struct RegisterAssetRows;

// One row ST_KR of the control file JPK_ST_KR: an asset of the register in the fiscal year.
// Amounts in zloty rounded to the grosz; optional elements are left out when empty.
struct JpkStKrRow
{
    qint64 id = 0;
    QString E_1; // inventory number
    bool intangible = false;
    QDate acquired; // E_2 for a tangible asset, E_3 for an intangible one
    QDate E_4;
    QString E_5;
    QString E_6;
    QString E_7;
    QString E_8;
    QStringList E_9; // the tax methods, one to three
    double E_10A = 0;
    double E_10B = 0;
    std::optional<double> E_11;
    double E_12 = 0;
    std::optional<double> E_13;
    std::optional<double> E_15;
    std::optional<double> E_16;
    QString E_17;
    std::optional<double> E_18;
    double E_19 = 0;
    double E_20 = 0;
    double E_21 = 0;
    std::optional<double> E_22;
    std::optional<double> E_24;
    double E_25A = 0;
    double E_25B = 0;
    double E_26 = 0;
    double E_27 = 0;
    QDate E_28; // set only for an asset removed within the year
    QString E_29;
    QString E_30;
    QString E_31;
    bool reclassified = false; // E_32
};

// The header of the file: the fiscal year, first filing or correction, the firm.
struct JpkStKrHeader
{
    FiscalYearRow year;
    bool correction = false;
    FirmIdentity firm;
};

// The row of one asset in the fiscal year, from what the register holds of it and beside it.
struct AssetTaxFileData;
JpkStKrRow JpkStKrRowOf(const FiscalYearRow& year, const RegisterAssetRows& rows,
                        const AssetTaxFileData& taxFile);

// The assets with a row in the year: accepted by its end and not removed before its start,
// in the order of their inventory numbers.
QList<qint64> JpkStKrAssets(Database& firm, const FiscalYearRow& year);

// Reads the rows of the assets a batch at a time and hands each on; `progress` (when given)
// hears how many assets are done.
void ForEachJpkStKrRow(Database& firm, const FiscalYearRow& year, const QList<qint64>& assets,
                       const std::function<void(const JpkStKrRow&)>& each,
                       const std::function<void(qsizetype done)>& progress = {});

} // namespace vorn
