#pragma once

#include "depreciation/PlanInputs.h"
#include "depreciation/PlanSheet.h"
#include "operations/PlanAssets.h"
#include "store/BitSelect.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vorn {

class OperationRun;
class PlanWriter;

enum class PlanMode
{
    Determination, // "PLANY ROCZNE - [WYZNACZANIE]": plans computed, stored as they are
    Correction     // "PLANY ROCZNE - [KOREKTA]": stored plans, amounts of open months edited
};

inline const QString kNotSavable = QStringLiteral("Ta pozycja nie może zostać zapisana.");
inline const QString kPlanSaveCaption = QStringLiteral("Zapis planów amortyzacji");
inline const QString kPlansNotSaved =
    QStringLiteral("Niektóre plany amortyzacji nie mogły zostać zapisane do bazy.");
inline const QString kPlanSaveError = QStringLiteral("Błąd podczas zapisu danych.");

// The labels of the current asset on a page.
struct PlanLabels
{
    QString method;      // "Liniowa", "Degresywna", "Jednorazowa"
    QString coefficient; // "1,20"
    QString rate;        // "10,00 %"
    QString frequency;   // "Miesięczne", "Kwartalne", "Roczne"
};

// Which rows "Zapisz" writes: the rows marked in the book grid, or else the current row of
// the active page with the other page's current row when it is the same asset.
struct PlanSelection
{
    Kind active = Kind::Book;
    std::optional<qint64> current;      // the active grid's asset; none on the totals row
    std::optional<qint64> otherCurrent; // the other grid's asset
};

// A plan stored by a save.
struct SavedPlan
{
    qint64 asset = 0;
    Kind kind = Kind::Book;
    double total = 0; // SUMA
};

struct PlanSaveOutcome
{
    bool refused = false;  // nothing to save where the cursor stands: told, window stays
    bool failed = false;   // the save failed: told, nothing kept, the plans stay shown
    int written = 0;       // plans (asset and kind) stored
    int notWritten = 0;    // plans whose total exceeds the value left
    bool finished = false; // no plan left to save: the window closes
    QList<SavedPlan> saved;
};

// The annual plans of assets for one fiscal year, book and tax, as the window "PLANY
// ROCZNE" shows them in either mode, with their saving. Plans are computed (determination)
// or loaded (correction) once; then the user edits open months (correction only) and saves
// some or all of them: each plan whose total does not exceed the asset's value left is
// stored and leaves the window, the others are listed. Its operation's run holds the locks;
// each stored plan gives its lock back at once.
class AnnualPlans
{
public:
    AnnualPlans(OperationRun& run, PlanMode mode, PlanYear year);
    ~AnnualPlans();
    AnnualPlans(const AnnualPlans&) = delete;
    AnnualPlans& operator=(const AnnualPlans&) = delete;

    PlanMode mode() const { return m_mode; }
    QString caption() const;
    const PlanYear& year() const { return m_year; }
    OperationRun& run() { return m_run; }

    // The plans of the assets, in identifier order: each kind not excluded by the run
    // (planB, planP) is computed from the assets as stored. The opening adjustment of an
    // asset's plan is 0 unless given.
    void Determine(const QList<PlanAsset>& assets);
    void SetOpeningAdjustment(qint64 asset, Kind kind, double amount);
    // The stored plans of the working year of the assets, for each kind not excluded.
    void LoadStored(const QList<PlanAsset>& assets);

    PlanSheet& sheet(Kind kind) { return kind == Kind::Book ? m_book : m_tax; }
    const PlanSheet& sheet(Kind kind) const { return kind == Kind::Book ? m_book : m_tax; }
    // The rows marked in each grid (record numbers are asset identifiers).
    TBitSelect& marks(Kind kind) { return kind == Kind::Book ? m_bookMarks : m_taxMarks; }
    // A page with no plan is hidden: a kind excluded for every asset, or every plan saved.
    bool pageShown(Kind kind) const;
    const PlanAsset* asset(qint64 id) const;
    // Roman month and calendar year of a period: "I/2006" .. "XII/2006".
    QString periodTitle(int period) const;
    PlanLabels labels(Kind kind, qint64 asset) const;
    // The name the export proposes for a page.
    static QString exportFileName(Kind kind);

    // Whether the cell may be edited (correction only); the refusal is told.
    bool CanEdit(Kind kind, int row, const QString& field);
    // The amount typed in the editor; a refused text is told and changes nothing.
    bool EnterAmount(Kind kind, int row, int period, const QString& text);

    PlanSaveOutcome Save(const PlanSelection& selection);
    // Every plan shown, asset by asset (the command line).
    PlanSaveOutcome SaveAll();
    // The window closed without saving what is left: asked first (No keeps it open).
    bool Cancel();

    // Inside another operation (a change of value, a write-down) the plans go into its row
    // sets and its save commits them.
    void LeaveCommitToCaller(RowSet* events, RowSet* planRows);

private:
    struct Write
    {
        qint64 asset;
        bool book;
        bool tax;
    };
    PlanSaveOutcome write(const QList<Write>& writes);
    bool excluded(Kind kind, qint64 asset) const;
    double opening(qint64 asset, Kind kind) const;

    OperationRun& m_run;
    PlanMode m_mode;
    PlanYear m_year;
    PlanSheet m_book;
    PlanSheet m_tax;
    TBitSelect m_bookMarks;
    TBitSelect m_taxMarks;
    QList<PlanAsset> m_assets;
    QHash<qint64, int> m_assetIndex;
    QHash<QPair<qint64, char>, double> m_openings;
    RowSet* m_callerEvents = nullptr;
    RowSet* m_callerPlanRows = nullptr;
};

// The Roman numeral of a month 1 .. 12.
QString RomanMonth(int month);

} // namespace vorn
