#pragma once

#include "common/Row.h"
#include "operations/AssetFacts.h"
#include "operations/OperationRun.h"
#include "postings/AccountingOrders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;
class EventWriter;
class ProgressSink;
class RowSet;
struct PlanYear;
struct Workplace;

namespace revaluation {
inline const QString kDone = QStringLiteral("Dokonano aktualizacji.");
inline const QString kBadTableName = QStringLiteral("Błędna nazwa tabeli.");
inline const QString kNoParameters = QStringLiteral("Brak parametrów aktualizacji.");
inline const QString kAfterFirstMonth =
    QStringLiteral("Data aktualizacji przekracza datę końca\r\npierwszego miesiąca wybranego "
                   "roku obrachunkowego.");
inline const QString kAfterFirstMonthLine =
    QStringLiteral(" - data aktualizacji przekracza datę końca pierwszego miesiąca wybranego "
                   "roku obrachunkowego.");
inline const QString kWriteOffInMonth =
    QStringLiteral("Nie można dokonać aktualizacji w miesiącu,\r\nw którym dokonano umorzenia.");
inline const QString kWriteOffInMonthLine =
    QStringLiteral(" - nie można dokonać aktualizacji w miesiącu, w którym dokonano umorzenia.");
inline const QString kNoTableCoefficient =
    QStringLiteral("KŚT lub data nabycia środka\r\nnie pasuje do wybranej tabeli");
inline const QString kNoTableCoefficientLine =
    QStringLiteral(" - KŚT lub data nabycia środka nie pasuje do wybranej tabeli");

// A coefficient that would wipe the value out, turn it negative or blow it up is refused:
// no index of the tables ever came near the bound.
constexpr double kMaxCoefficient = 1000.0;
inline const QString kCoefficientNotPositive =
    QStringLiteral("Współczynnik aktualizacji musi być większy od zera.");
inline const QString kCoefficientNotPositiveLine =
    QStringLiteral(" - współczynnik aktualizacji nie jest większy od zera");
inline const QString kCoefficientTooLarge =
    QStringLiteral("Współczynnik aktualizacji nie może przekraczać 1000.");
inline const QString kCoefficientTooLargeLine =
    QStringLiteral(" - współczynnik aktualizacji przekracza 1000");
inline const QString kNewValueNotPositive =
    QStringLiteral("Nowa wartość środka musi być większa od zera.");
inline const QString kNothingToScale =
    QStringLiteral("Wartość zaktualizowana środka wynosi 0,00: współczynnika nie można "
                   "wyznaczyć z nowej wartości.");
} // namespace revaluation

// What the dialog "Aktualizacja wartości" offers when it opens.
struct RevaluationForm
{
    QDate operationDate;            // the last operation date
    QDate revaluationDate;          // the same
    QList<Row> tables;              // ID, NAZWA of the index tables, by name
    bool single = true;             // the current asset, not marked ones
    bool taxEnabled = false;        // "Aktualizacja podatkowa": an asset with tax depreciation
    bool coefficientEnabled = true; // only when there are no index tables
    bool newValueEnabled = true;    // a single asset and no index tables
};

// Which fields the dialog enables while the user types: a coefficient typed disables the
// table and the new value, a new value typed disables the coefficient and the table.
struct RevaluationFields
{
    bool table = false;
    bool coefficient = false;
    bool newValue = false;
};
RevaluationFields RevaluationFieldsEnabled(const RevaluationForm& form, bool coefficientTyped,
                                           bool newValueTyped);

// What the user confirms. The coefficient comes from the table when one is named, else from
// the new value (a single asset only), else from the coefficient typed.
struct RevaluationInput
{
    QDate date;            // the operation date
    QDate revaluationDate; // the date the index applies to
    QString table;         // the index table's name; empty: none
    std::optional<double> coefficient;
    std::optional<double> newValue; // the new updated value of the single asset
    bool tax = false;               // "Aktualizacja podatkowa"
};

// Where the dialog puts the focus after a refusal.
enum class RevaluationFocus
{
    None,
    Date,
    Table,
    Coefficient,
    NewValue
};

struct RevaluationOutcome
{
    bool saved = false;
    RevaluationFocus focus = RevaluationFocus::None;
    QList<qint64> revalued; // the assets revalued, in ID order
    QList<qint64> events;   // their type 6 events, in the same order
    std::optional<IssuedOrder> order;
};

// The revaluation by index ("Aktualizacja wartości") of the current asset or of the marked
// ones: right 15, the shared check and lock "A"; on confirmation the parameters, the dates
// and the checks of each asset in their order. Each asset revalued gets its updated value and
// accumulated depreciation times the coefficient, a type 6 event and the plans of the year
// re-spread from the operation date, its corrections scaled by the coefficient. Refused
// marked assets are listed and the others go on; everything is saved once, with the
// accounting order offered.
class Revaluation
{
public:
    explicit Revaluation(Workplace& place, ProgressSink* progress = nullptr);

    // The current asset when nothing is marked, else the marked ones: the assets that passed
    // the shared check (locked), in ID order; empty when refused (told).
    QList<qint64> Begin(qint64 current, const QList<qint64>& marked);
    const RevaluationForm& form() const { return m_form; }
    const QList<qint64>& assets() const { return m_assets; }

    RevaluationOutcome Confirm(const RevaluationInput& input);
    // The accounting order saved with the revaluation.
    const std::optional<IssuedOrder>& order() const { return m_order; }

    OperationRun& run() { return m_run; }

private:
    // Where the coefficient comes from: the table's ID, or the one coefficient of every asset.
    struct Source
    {
        std::optional<qint64> table;
        std::optional<double> newValue;
        std::optional<double> coefficient;
    };

    void fillForm();
    std::optional<Source> source(const RevaluationInput& input, RevaluationFocus* focus);
    bool checkDate(const RevaluationInput& input, RevaluationFocus* focus);
    bool checkAsset(const AssetFacts& facts, const RevaluationInput& input);
    std::optional<double> coefficientFor(const AssetFacts& facts, const Source& source,
                                         RevaluationFocus* focus);
    bool refuse(const AssetFacts& facts, const QString& message, const QString& line);

    Workplace& m_place;
    OperationRun m_run;
    QList<qint64> m_assets;
    RevaluationForm m_form;
    std::optional<IssuedOrder> m_order;
};

// The operation's row sets a revaluation goes into: the assets and their new events shared
// by all the assets, the plans of each asset in sets of its own (the re-spread looks its rows
// up in them, which must not grow with the number of assets revalued).
struct RevaluationRows
{
    RowSet& assets;     // F00004ST
    RowSet& events;     // F00007ST: the new events
    RowSet& planEvents; // F00007ST: the asset's plan events of the year
    RowSet& planRows;   // F00006ST
    RowSet& snapshots;  // F00022ST
};

// One asset revalued by c into the operation's rows: its new values, its type 6 event, and,
// when it has a book plan of the year and is not fully depreciated after the change, the
// book plan rows of the year re-spread from the operation date with the corrections of the
// year scaled by c; with the tax values revalued, the tax plan the same way. Gives the event.
qint64 RevalueAsset(Database& firm, const PlanYear& year, EventWriter& writer,
                    RevaluationRows& rows, const AssetFacts& facts, double c,
                    const RevaluationInput& input);

// The asset's columns a revaluation by c sets: the updated value and the accumulated
// depreciation times c to the grosz, with `tax` their tax pair too; the initial value stays.
Row RevaluedValues(const Row& asset, double c, bool tax);

} // namespace vorn
