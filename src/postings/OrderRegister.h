#pragma once

#include "common/Dates.h"
#include "common/Row.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

class Database;
struct Workplace;

inline const QString kOrderApprovedChar = QStringLiteral("T");
inline const QString kOrderIssuedChar = QStringLiteral("N");
// The SQL condition of an order header not approved (ZAKSIEGOWANE empty or not "T").
inline const QString kOrderNotApproved =
    QStringLiteral("(ZAKSIEGOWANE IS NULL OR ZAKSIEGOWANE <> '%1')").arg(kOrderApprovedChar);
inline const QString kOrderDeletedByOther =
    QStringLiteral("Rekord został usunięty przez innego użytkownika.");
inline const QString kOrderClosedMonth = QStringLiteral("Dokument z zamkniętego miesiąca.");
inline const QString kOrderPosted = QStringLiteral("Dokument zaksięgowany.");
inline const QString kOrderNotPosted = QStringLiteral("Dokument nie jest zatwierdzony.");
inline const QString kOrderEventsOutOfYear = QStringLiteral(
    "Data wydarzeń, których dotyczy PK pochodzi spoza bieżącego roku obrachunkowego.");

// Which orders a list shows: issued and posted within bounds, both inclusive; without a
// range, any date.
struct OrderFilter
{
    std::optional<DateRange> issued;
    std::optional<DateRange> posted;
    bool any() const { return issued || posted; }
};

// The filter dialog "FILTRY POLECEŃ KSIĘGOWANIA" as typed: per date, "Wszystkie" or two
// dates.
struct OrderFilterInput
{
    bool allIssued = true;
    QDate issuedFrom;
    QDate issuedTo;
    bool allPosted = true;
    QDate postedFrom;
    QDate postedTo;
};

enum class OrderFilterField
{
    None,
    IssuedFrom,
    IssuedTo,
    PostedFrom,
    PostedTo
};

struct OrderFilterRefusal
{
    QString message;
    OrderFilterField field = OrderFilterField::None;
};

// Each range that is not "Wszystkie" needs two dates ("Błędna data.") with the end not
// before the start ("Niepoprawny przedział dat wystawienia PK.", "... księgowania PK.",
// the focus on the end). The first refusal; none when the filter may be applied.
std::optional<OrderFilterRefusal> CheckOrderFilter(const OrderFilterInput& input);
OrderFilter FilterOf(const OrderFilterInput& input);

// The order headers (F00008ST) the filter lets through, in ID order.
QList<Row> ReadOrderHeaders(Database& firm, const OrderFilter& filter = {});
std::optional<Row> ReadOrderHeader(Database& firm, qint64 id);
// The lines of an order (F00009ST) in ID order.
QList<Row> ReadOrderLines(Database& firm, qint64 order);
// The sum of the lines' amounts, to the grosz.
double OrderLinesSum(const QList<Row>& lines);
bool IsApproved(const Row& header);

// The period of a fiscal year a day lies in: 1 for its first month (and for any earlier day).
int FiscalPeriodOf(const QDate& yearStart, const QDate& day);

// What the orders browser does to one order. Each checks its right (told when missing) and
// its refusals, asks, and writes everything in one transaction; a failure keeps nothing and
// is told as "Błąd podczas zapisu danych.". True when the order was changed.
class OrderActions
{
public:
    explicit OrderActions(Workplace& place) : m_place(place) {}

    // Right 63. Books the order: "T", and the plan periods of its write-offs "T" -> "Z".
    bool Approve(qint64 id);
    // Right 63, as booking needs: un-booking is no lesser a change. The order back to "N",
    // its plan periods "Z" -> "T"; not in a closed month.
    bool CancelApproval(qint64 id);
    // Right 62. An order not approved, of an open month: its lines go and its events await
    // an order again.
    bool Delete(qint64 id);

private:
    bool change(qint64 id, bool approve);
    std::optional<Row> header(qint64 id);
    bool write(const std::function<void()>& work);

    Workplace& m_place;
};

} // namespace vorn
