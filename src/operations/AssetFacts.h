#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

namespace vorn {

class Database;

// What the checks of an operation know about one asset: its register row and, from its
// events and plan rows, whether it was accepted and which plans it has in the working year.
struct AssetFacts
{
    qint64 id = 0;
    Row row;
    bool accepted = false;        // a type 1 event
    bool bookPlanEver = false;    // a type 2 event at any date
    bool taxPlanEver = false;     // a type 3 event at any date
    bool bookPlanOfYear = false;  // a type 2 event dated within the working year
    bool taxPlanOfYear = false;   // a type 3 event dated within the working year
    bool bookPlannedLeft = false; // a book plan row of the working year still in state U
    bool taxPlannedLeft = false;

    QString name() const { return row.str(QStringLiteral("OKRESLENIE")); }
    QChar kod() const { return row.chr(QStringLiteral("KOD")); }
    bool sold() const;
    bool liquidated() const;
    // IDUZYT empty or 0.
    bool withoutPlace() const { return row.integer(QStringLiteral("IDUZYT")) == 0; }
    // POD_METODA_AMORT is not empty.
    bool hasTax() const;
    KindParameters kind(Kind k) const { return KindParameters::fromRow(row, k); }
    bool planOfYear(Kind k) const { return k == Kind::Book ? bookPlanOfYear : taxPlanOfYear; }
    bool plannedLeft(Kind k) const { return k == Kind::Book ? bookPlannedLeft : taxPlannedLeft; }
    bool anyPlanEver() const { return bookPlanEver || taxPlanEver; }
    // The value is covered by accumulated depreciation and write-downs, each to the grosz.
    bool fullyDepreciated(Kind k) const;
    // Fully depreciated, or a method other than one-off with no planned row left this year.
    bool yearDone(Kind k) const;
    QChar method(Kind k) const;
    QDate start(Kind k) const;
};

// The asset as stored now; nothing when it is not in the register.
std::optional<AssetFacts> ReadAssetFacts(Database& firm, const FiscalYearContext& year,
                                         qint64 asset);
// The same for many assets, read a batch of identifiers at a time: those in the register, by
// ID.
QHash<qint64, AssetFacts> ReadAssetFactsOf(Database& firm, const FiscalYearContext& year,
                                           const QList<qint64>& assets);

// The marked assets of a loop that goes over them in order, read a batch at a time as the loop
// reaches it:
//
//     AssetFactsInBatches facts(firm, year, ids);
//     for (qsizetype i = 0; i < ids.size(); ++i)
//         if (const AssetFacts* a = facts.at(i)) ...
class AssetFactsInBatches
{
public:
    AssetFactsInBatches(Database& firm, const FiscalYearContext& year, const QList<qint64>& ids);
    // The asset ids[i] as stored when its batch was read; null when it is not in the register.
    const AssetFacts* at(qsizetype i);

private:
    Database& m_firm;
    const FiscalYearContext& m_year;
    const QList<qint64>& m_ids;
    qsizetype m_first = -1; // the batch read: ids from m_first on
    QHash<qint64, AssetFacts> m_read;
};

} // namespace vorn
