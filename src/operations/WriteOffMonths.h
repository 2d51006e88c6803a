#pragma once

#include "common/FiscalYear.h"
#include "common/Row.h"
#include "depreciation/KindParameters.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

class Database;

// What the write-off list says of a month, per kind.
inline const QString kMonthCorrect = QStringLiteral("poprawny miesiąc");
inline const QString kMonthDone = QStringLiteral("umorzenie dokonane");
inline const QString kMonthWrong = QStringLiteral("błędny miesiąc");
inline const QString kPreviousMonthMissing = QStringLiteral("brak umorzenia za poprzedni miesiąc");
inline const QString kNotFirstMonth = QStringLiteral("nie pierwszy miesiąc amortyzacji");
inline const QString kDepreciationEnded = QStringLiteral("amortyzacja zakończona");
inline const QString kNoPlan = QStringLiteral("brak planu");
inline const QString kNoTaxDepreciation = QStringLiteral("brak amortyzacji podatkowej");
inline const QString kLaterOperations = QStringLiteral("Kolejne operacje dokonane");

// One stored plan period of an asset and kind.
struct PlanPeriod
{
    qint64 id = 0;
    int rok = 0;
    int month = 0; // MIESIAC: the period of the fiscal year
    double amount = 0;
    QChar state;
    qint64 asset = 0;
    QChar kind;
    QVariant event; // ID_WYDARZENIE: the plan's event, or null

    // The row as stored, every column: a period written off is saved against it.
    Row stored() const;
};

// What the write-off rules know of one asset: its register row, its events in ID order and
// its plan periods of both kinds over all years, in period order.
struct WriteOffAsset
{
    qint64 id = 0;
    Row row;
    QList<Row> events;
    QList<PlanPeriod> bookPlan;
    QList<PlanPeriod> taxPlan;

    QString name() const { return row.str(QStringLiteral("OKRESLENIE")); }
    bool hasTax() const;
    // A tax start of depreciation is there.
    bool hasTaxStart() const;
    // Tax depreciation is written only with a tax method and its start.
    bool taxDepreciated() const;
    KindParameters kind(Kind k) const { return KindParameters::fromRow(row, k); }
    bool oneOff(Kind k) const;
    const QList<PlanPeriod>& plan(Kind k) const { return k == Kind::Book ? bookPlan : taxPlan; }
    // The plan period of year `rok` and period `month`; null when there is none.
    const PlanPeriod* period(Kind k, int rok, int month) const;
    bool hasPlanOfYear(Kind k, int rok) const;
    // A write-off event of the kind dated in the calendar month of `d`; with a null date any.
    bool writtenOffIn(Kind k, const QDate& d) const;
    // The newest event dated after `d`; null when there is none.
    const Row* eventAfter(const QDate& d) const;
};

// The assets with their events and plan periods (of fiscal year `year`, and those still
// planned in any year), read in batches, in identifier order; an identifier not in the
// register is left out.
QList<WriteOffAsset> ReadWriteOffAssets(Database& firm, const QList<qint64>& ids, int year);

// The fiscal years the rules place dates and periods in.
struct WriteOffCalendar
{
    FiscalYearContext year; // the working year
    FiscalYearList years;
};

// The period of the working year a write-off date belongs to; a date of the first month
// (its first day included) is period 1.
int WriteOffPeriod(const FiscalYearContext& year, const QDate& d);

// One-off depreciation is written in the calendar month of the start of depreciation or
// the next one of the same calendar year.
bool OneOffMonth(const KindParameters& kind, const QDate& d);

// The amount a one-off write-off takes: all that is left of the value.
double OneOffAmount(const KindParameters& kind);

// The amount of the month for the list; `noPlan` when the kind has no plan of the year.
struct PlannedMonth
{
    double amount = 0;
    bool noPlan = false;
};
PlannedMonth PlannedAmount(const WriteOffAsset& asset, Kind kind, const QDate& d,
                           const WriteOffCalendar& calendar);

// The date proposed for the next write-off of the kind: one-off, the start of depreciation;
// otherwise the last day of the calendar month of the first planned period left; null when
// there is none.
QDate NextWriteOffDate(const WriteOffAsset& asset, Kind kind, const WriteOffCalendar& calendar);

struct MonthState
{
    QString text;
    bool writable = false;
};
// Whether the month of `d` may be written off for the kind, and why not.
MonthState MonthStatus(const WriteOffAsset& asset, Kind kind, const QDate& d,
                       const WriteOffCalendar& calendar);

// Whether a write-off of the kind may be made on `d`.
bool IsValidWriteOffDate(const WriteOffAsset& asset, Kind kind, const QDate& d,
                         const WriteOffCalendar& calendar);

// One row of the list "UMORZENIA ŚRODKÓW".
struct WriteOffRow
{
    qint64 id = 0;       // ID
    QString name;        // OKRESLENIE
    double book = 0;     // UMORZ_BILANS
    QString bookInfo;    // INFORMACJA_BIL
    double tax = 0;      // UMORZ_POD
    QString taxInfo;     // INFORMACJA_POD
    bool later = false;  // an event of the asset is dated after the write-off date
    bool bookOk = false; // the month's status lets it be written
    bool taxOk = false;
};

// The row of the list for the asset on the write-off date: the month's amounts and statuses
// of both kinds; an event dated after the date blocks both.
WriteOffRow ListRow(const WriteOffAsset& asset, const QDate& d, const WriteOffCalendar& calendar);

} // namespace vorn
