#pragma once

#include "common/Row.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace vorn {

class Database;
class UserMessages;

inline const QString kNoRevaluationTableNameText =
    QStringLiteral("Należy podać nazwę tabeli aktualizacji.");
inline const QString kRevaluationTableNameTakenText =
    QStringLiteral("Tabela aktualizacji o tej nazwie już istnieje.");
inline const QString kRevaluationTableNameTooLongText =
    QStringLiteral("Nazwa tabeli aktualizacji może mieć najwyżej 20 znaków.");
inline const QString kRevaluationTableNameControlText =
    QStringLiteral("Nazwa tabeli aktualizacji nie może zawierać znaków sterujących (podziałów "
                   "wiersza, tabulacji, znaków zmiany kierunku pisma).");
inline const QString kPeriodBadDateText = QStringLiteral("Błędna data.");
inline const QString kPeriodEndBeforeStartText =
    QStringLiteral("Data końca przedziału poprzedza datę początku przedziału.");
inline const QString kPeriodStartInOtherText =
    QStringLiteral("Data początku przedziału aktualizacji należy do innego przedziału.");
inline const QString kNoCoefficientSymbolText = QStringLiteral("Brak symbolu KŚT.");
inline const QString kCoefficientSymbolTooLongText =
    QStringLiteral("Symbol KŚT może mieć najwyżej 4 znaki.");
inline const QString kCoefficientSymbolControlText =
    QStringLiteral("Symbol KŚT nie może zawierać znaków sterujących.");
inline const QString kNoCoefficientText = QStringLiteral("Brak współczynnika aktualizacji.");
inline const QString kBadCoefficientText = QStringLiteral("Błędna wartość.");
// The text as the users have always seen it.
inline const QString kCoefficientSymbolTakenText =
    QStringLiteral("Pozycja o takim symbolu KŚT już isnieje.");
inline const QString kDeleteRevaluationTableQuestion =
    QStringLiteral("Czy chcesz usunąć wybraną tabelę ?");
inline const QString kDeletePeriodQuestion =
    QStringLiteral("Czy chcesz usunąć wybrany przedział ?");
inline const QString kDeletePeriodsQuestion =
    QStringLiteral("Czy chcesz usunąć wybrane przedziały ?");
inline const QString kDeleteCoefficientQuestion =
    QStringLiteral("Czy chcesz usunąć wybrany współczynnik ?");
inline const QString kDeleteCoefficientsQuestion =
    QStringLiteral("Czy chcesz usunąć wybrane współczynniki ?");
inline const QString kRevaluationRecordGoneText =
    QStringLiteral("Rekord został usunięty przez innego użytkownika.");

// The field a refusal sends the focus back to.
enum class RevaluationField
{
    Name,
    Start,
    End,
    Symbol,
    Coefficient
};

struct RevaluationRefusal
{
    QString message;
    RevaluationField field;
    bool operator==(const RevaluationRefusal&) const = default;
};

// A purchase-date period of a table as its editor holds it; id 0 is a new one.
struct PeriodDraft
{
    qint64 id = 0;
    qint64 table = 0;
    QDate start; // null: no day typed
    QDate end;
};

// A coefficient row as its editor holds it; id 0 is a new one. The coefficient is the text
// typed (a decimal comma or point); empty is none.
struct CoefficientDraft
{
    qint64 id = 0;
    qint64 period = 0;
    QString symbol;
    QString coefficient;
};

// The saved record's ID, or the refusal; 0 after a failed write (told as "Błąd podczas
// zapisu danych.", nothing kept).
using RevaluationSave = std::variant<RevaluationRefusal, qint64>;

// The dictionary of revaluation index tables shared by every firm: named tables, each with
// purchase-date periods, each period with coefficients per classification symbol prefix.
// Every check whose answer decides a write (a name, a period's start, a symbol within its
// period) is made again inside the save's transaction, with the table held against other
// workstations; new rows take the table's highest ID + 1 there.
class RevaluationTables
{
public:
    RevaluationTables(Database& dictionaries, UserMessages& messages);

    // ID, NAZWA, by name.
    QList<Row> tables() const;
    std::optional<Row> table(qint64 id) const;
    std::optional<Row> tableNamed(const QString& name) const;
    // ID, ID_NAZWY, DATA_POCZ, DATA_KONCA of a table, by start.
    QList<Row> periods(qint64 table) const;
    std::optional<PeriodDraft> period(qint64 id) const;
    // ID, ID_PRZEDZIALU, KRST, WSPOLCZ of a period, by symbol.
    QList<Row> coefficients(qint64 period) const;
    std::optional<CoefficientDraft> coefficient(qint64 id) const;

    std::optional<RevaluationRefusal> CheckTable(qint64 id, const QString& name) const;
    // Both days given, the end not before the start, the start in no other period of the table.
    std::optional<RevaluationRefusal> CheckPeriod(const PeriodDraft& draft) const;
    // A symbol of at most four characters, a coefficient, the symbol not yet in the period.
    std::optional<RevaluationRefusal> CheckCoefficient(const CoefficientDraft& draft) const;

    // A new period of the table: for an empty table from the oldest purchase date of the
    // firm's register (today when it has none) to today; otherwise the one day after the
    // latest end.
    PeriodDraft ProposePeriod(qint64 table, Database* firm, const QDate& today) const;

    // id 0: a new table.
    RevaluationSave SaveTable(qint64 id, const QString& name);
    RevaluationSave SavePeriod(const PeriodDraft& draft);
    RevaluationSave SaveCoefficient(const CoefficientDraft& draft);

    // Each asks first (No by default); true when deleted. A table goes with its periods and
    // their coefficients, periods with their coefficients, in one save.
    bool DeleteTable(qint64 id);
    bool DeletePeriods(const QList<qint64>& ids);
    bool DeleteCoefficients(const QList<qint64>& ids);

private:
    bool startInOtherPeriod(Database& db, const PeriodDraft& draft) const;
    bool symbolInPeriod(Database& db, const CoefficientDraft& draft) const;
    bool nameTaken(Database& db, qint64 id, const QString& name) const;
    RevaluationSave write(const QString& table, Row values, qint64 id,
                          const std::function<std::optional<RevaluationRefusal>(Database&)>& again);
    bool remove(const QString& question, const std::function<void()>& work);

    Database& m_db;
    UserMessages& m_messages;
};

// A coefficient typed with a decimal comma or point; none for an empty text, and false in ok
// for a text that is not a number.
std::optional<double> ParseCoefficient(const QString& text, bool* ok);
// A coefficient as the lists show it: two decimals, a decimal comma ("1,25").
QString CoefficientText(const QVariant& coefficient);

// The coefficient of an index table for an asset bought on the day with the classification
// symbol: from a period of the table holding the day, the row whose symbol begins the asset's
// symbol, the longest such; -1 when there is none. A row's symbol matches as it is written,
// "%" and "_" included.
double IndexCoefficient(Database& dictionaries, qint64 table, const QDate& purchaseDate,
                        const QString& krst);

} // namespace vorn
