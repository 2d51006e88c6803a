/*
 * Reads accounting orders and changes them one at a time. The filter dialog's input is checked by
 * CheckOrderFilter, turned into an OrderFilter by FilterOf and applied by ReadOrderHeaders as
 * bound date conditions. Every OrderActions change runs the same way: the right, the header (told
 * when gone), the refusals, a question, then the writes inside write(), whose transaction commits
 * only when all of them succeed. Each set of writes first updates or deletes the header under a
 * condition on its state, so a change made by another workstation meanwhile throws ConflictError
 * and nothing is kept. Approving and its cancellation also move the plan rows of the order's
 * write-offs between two UMORZENIE states.
 */
#include "postings/OrderRegister.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "postings/AccountingOrders.h"
#include "postings/NumberingParameters.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"
#include "store/WriteTransaction.h"

#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// Column of the plan rows whose values are collected for the batched update.
const QString kId = QStringLiteral("ID");
// Most ids placed in one IN list: 1200 plan rows are updated by three statements, for ids 0-499,
// 500-999 and 1000-1199.
constexpr int kBatch = 500;

// The events an order posts: those its lines name that still point at it.
const QString kOrderEvents =
    QStringLiteral("ID IN (SELECT IDWYD FROM %1 WHERE IDPK = :id) AND LONG2 = :id")
        .arg(tables::OrderLines);

// Comma-joined ids from index `from`, at most kBatch of them; a `from` at or past the end gives an
// empty string.
QString numbers(const QList<qint64>& ids, qsizetype from)
{
    QStringList out;
    for (qsizetype i = from; i < std::min(ids.size(), from + kBatch); ++i)
        out << QString::number(ids.at(i));
    return out.join(QLatin1Char(','));
}

// The document number in double quotes, as the questions show it.
QString quoted(const Row& header)
{
    return QLatin1Char('"') + header.str(QStringLiteral("NUMERDOK")) + QLatin1Char('"');
}

// A year that is not set, or a date that is not valid, counts as outside, so a missing context
// refuses rather than lets through; both year bounds are inclusive.
bool outsideYear(const FiscalYearContext& year, const QDate& d)
{
    return !year.isSet() || !d.isValid() || d < year.StartDate || d > year.EndDate;
}

} // namespace

// The issued range is checked first, and its refusal is returned without looking at the posted
// one. Within a range an invalid start is reported on the start field before an invalid end, and
// equal dates pass, since only an end strictly before the start is refused.
std::optional<OrderFilterRefusal> CheckOrderFilter(const OrderFilterInput& in)
{
    const auto range = [](bool all, const QDate& from, const QDate& to, OrderFilterField fromField,
                          OrderFilterField toField,
                          const QString& wrong) -> std::optional<OrderFilterRefusal> {
        if (all)
            return std::nullopt;
        const QString bad = QStringLiteral("Błędna data.");
        if (!from.isValid())
            return OrderFilterRefusal{bad, fromField};
        if (!to.isValid())
            return OrderFilterRefusal{bad, toField};
        if (to < from)
            return OrderFilterRefusal{wrong, toField};
        return std::nullopt;
    };
    if (auto r = range(in.allIssued, in.issuedFrom, in.issuedTo, OrderFilterField::IssuedFrom,
                       OrderFilterField::IssuedTo,
                       QStringLiteral("Niepoprawny przedział dat wystawienia PK.")))
        return r;
    return range(in.allPosted, in.postedFrom, in.postedTo, OrderFilterField::PostedFrom,
                 OrderFilterField::PostedTo,
                 QStringLiteral("Niepoprawny przedział dat księgowania PK."));
}

// Copies the typed dates unchecked: only a "Wszystkie" range is left unset, so invalid dates reach
// the filter unless CheckOrderFilter has refused them first.
OrderFilter FilterOf(const OrderFilterInput& in)
{
    OrderFilter f;
    if (!in.allIssued)
        f.issued = DateRange{in.issuedFrom, in.issuedTo};
    if (!in.allPosted)
        f.posted = DateRange{in.postedFrom, in.postedTo};
    return f;
}

// Each set range adds an inclusive pair of bound parameters named after its third argument; an
// issued range alone gives "WHERE DATAWYST >= :wyst_od AND DATAWYST <= :wyst_do", and an empty
// filter reads every header.
QList<Row> ReadOrderHeaders(Database& firm, const OrderFilter& filter)
{
    QStringList where;
    QVariantMap params;
    const auto bound = [&](const char* column, const std::optional<DateRange>& range,
                           const char* name) {
        if (!range)
            return;
        const QString n = QString::fromLatin1(name);
        where << QStringLiteral("%1 >= :%2_od AND %1 <= :%2_do").arg(QLatin1String(column), n);
        params.insert(n + QStringLiteral("_od"), range->first);
        params.insert(n + QStringLiteral("_do"), range->last);
    };
    bound("DATAWYST", filter.issued, "wyst");
    bound("DATAKSIEG", filter.posted, "ksieg");
    QString sql = QStringLiteral("SELECT * FROM %1").arg(tables::OrderHeaders);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return firm.rows(sql + QStringLiteral(" ORDER BY ID"), params, FindTable(tables::OrderHeaders));
}

// Empty when no header has this id, which the actions take as deleted by another user.
std::optional<Row> ReadOrderHeader(Database& firm, qint64 id)
{
    return firm.firstRow(
        QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::OrderHeaders),
        {{QStringLiteral("id"), id}}, FindTable(tables::OrderHeaders));
}

QList<Row> ReadOrderLines(Database& firm, qint64 order)
{
    return firm.rows(
        QStringLiteral("SELECT * FROM %1 WHERE IDPK = :id ORDER BY ID").arg(tables::OrderLines),
        {{QStringLiteral("id"), order}}, FindTable(tables::OrderLines));
}

// Amounts are added as long double and rounded to two places once at the end, so the rounding of
// single lines does not add up; no lines give 0.
double OrderLinesSum(const QList<Row>& lines)
{
    long double sum = 0;
    for (const Row& l : lines)
        sum += l.num(QStringLiteral("KWOTA"));
    return RoundAmount(2, sum);
}

// Only exactly "T" counts; NULL or any other value is not approved, the same split
// kOrderNotApproved makes in SQL.
bool IsApproved(const Row& header)
{
    return header.str(QStringLiteral("ZAKSIEGOWANE")) == kOrderApprovedChar;
}

// Whatever MonthSpan gives below 1, including for a day before the year's start, becomes period 1;
// the result is compared with MIESIAC of plan rows.
int FiscalPeriodOf(const QDate& yearStart, const QDate& day)
{
    return std::max(1, MonthSpan(yearStart, day));
}

// Tells the user when the order is gone, so callers only return false.
std::optional<Row> OrderActions::header(qint64 id)
{
    std::optional<Row> h = ReadOrderHeader(m_place.firm, id);
    if (!h)
        m_place.messages.error(kOrderDeletedByOther);
    return h;
}

// Commits only when work returns. A VornError leaves the transaction uncommitted and is shown in
// an error window with its message as detail, and false is returned; exceptions of other types are
// not caught here.
bool OrderActions::write(const std::function<void()>& work)
{
    try {
        WriteTransaction tx(m_place.firm);
        work();
        tx.commit();
        return true;
    } catch (const VornError& failure) {
        InfoWindowRequest w;
        w.caption = kCaptionError;
        w.text = kDataSaveError;
        w.info = QStringList{failure.message()};
        w.iconType = IconType::itError;
        m_place.messages.infoWindow(w);
    }
    return false;
}

bool OrderActions::Approve(qint64 id)
{
    return change(id, true);
}

bool OrderActions::CancelApproval(qint64 id)
{
    return change(id, false);
}

// Approving and its cancellation: the order's state and the states of the plan periods of
// its write-offs, together.
bool OrderActions::change(qint64 id, bool approve)
{
    // Nothing is asked or written until these checks pass: the right, the header, the state the
    // change needs, the closed month (for cancellation only), then the year of the order's events.
    Database& firm = m_place.firm;
    UserMessages& m = m_place.messages;
    if (!m_place.rights.HasFirmRight(kRightApproveOrder, &m))
        return false;
    const std::optional<Row> h = header(id);
    if (!h)
        return false;
    const FiscalYearContext& year = m_place.year;
    if (approve && IsApproved(*h)) {
        m.error(kOrderPosted);
        return false;
    }
    if (!approve) {
        if (!IsApproved(*h)) {
            m.error(kOrderNotPosted);
            return false;
        }
        const QDate issued = h->date(QStringLiteral("DATAWYST"));
        // An order issued on or before the last closed day cannot lose its approval; with no
        // closed date set, nothing is refused here.
        if (year.ClosedTo.isValid() && issued <= year.ClosedTo) {
            m.error(kOrderClosedMonth);
            return false;
        }
    }
    const QVariantMap byId{{QStringLiteral("id"), id}};
    // Only the first of the order's events by ID is checked against the fiscal year; an order
    // whose lines name no event still pointing at it skips the check.
    const std::optional<Row> first =
        firm.firstRow(QStringLiteral("SELECT DATA1 FROM %1 WHERE %2 ORDER BY ID")
                          .arg(tables::Events, kOrderEvents),
                      byId);
    if (first && outsideYear(year, first->date(QStringLiteral("DATA1")))) {
        m.error(kOrderEventsOutOfYear);
        return false;
    }
    const QString question = approve ? QStringLiteral("Czy chcesz zatwierdzić dokument %1 ?")
                                     : QStringLiteral("Czy chcesz anulować zatwierdzenie "
                                                      "dokumentu %1 ?");
    if (!m.question(question.arg(quoted(*h))))
        return false;

    // Approving moves plan rows from the written-off state to the posted one, and cancelling moves
    // them back; only rows still in `from` are touched.
    const QString from = approve ? QString(kPeriodWrittenOff) : QString(kPeriodPosted);
    const QString to = approve ? QString(kPeriodPosted) : QString(kPeriodWrittenOff);
    return write([&] {
        // The order must still be as the user saw it: another workstation may have booked,
        // cancelled or deleted it meanwhile.
        QSqlQuery q =
            firm.exec(QStringLiteral("UPDATE %1 SET ZAKSIEGOWANE = :to WHERE ID = :id AND %2")
                          .arg(tables::OrderHeaders,
                               approve ? kOrderNotApproved : QStringLiteral("ZAKSIEGOWANE = 'T'")),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("to"), approve ? kOrderApprovedChar : kOrderIssuedChar}});
        // Zero rows means the header is gone or is no longer in the expected state; throwing makes
        // write() drop the whole transaction.
        if (q.numRowsAffected() != 1)
            throw ConflictError(kSaveConflictText);

        // The plan period of each write-off: its asset, its kind and the period of its date.
        QSet<QString> periods;
        // Keys join asset, kind and period, such as "12|<kind>|3" for asset 12 in period 3, so a
        // plan row matches only a write-off of its own asset, kind and month.
        const auto key = [](qint64 asset, const QString& kind, qint64 period) {
            return QStringLiteral("%1|%2|%3").arg(asset).arg(kind).arg(period);
        };
        for (const Row& e : firm.rows(QStringLiteral("SELECT ID_SRODKA, TYP, DATA1 FROM %1 WHERE "
                                                     "%2 AND TYP IN (%3, %4)")
                                          .arg(tables::Events, kOrderEvents)
                                          .arg(EventType::BookWriteOff)
                                          .arg(EventType::TaxWriteOff),
                                      byId)) {
            // Book write-offs map to kBookKind and tax ones to kTaxKind, the values compared with
            // RODZAJ_AMORT of the plan rows.
            const bool book = e.integer(QStringLiteral("TYP")) == EventType::BookWriteOff;
            periods.insert(key(e.integer(QStringLiteral("ID_SRODKA")),
                               QString(book ? kBookKind : kTaxKind),
                               FiscalPeriodOf(year.StartDate, e.date(QStringLiteral("DATA1")))));
        }
        // An order without write-offs changes only its header.
        if (periods.isEmpty())
            return;
        QList<qint64> rows;
        // Candidates are this year's plan rows in the `from` state for any asset of the order's
        // events. The key test then keeps only the periods this order wrote off, and their ids are
        // updated in batches, with `from` repeated so that a row changed meanwhile is left as it
        // is.
        for (const Row& p : firm.rows(
                 QStringLiteral("SELECT ID, ID_SRODKA, RODZAJ_AMORT, MIESIAC FROM %1 WHERE ROK = "
                                ":rok AND UMORZENIE = :from AND ID_SRODKA IN (SELECT ID_SRODKA "
                                "FROM %2 WHERE %3)")
                     .arg(tables::PlanRows, tables::Events, kOrderEvents),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("rok"), year.Year},
                  {QStringLiteral("from"), from}}))
            if (periods.contains(key(p.integer(QStringLiteral("ID_SRODKA")),
                                     p.str(QStringLiteral("RODZAJ_AMORT")),
                                     p.integer(QStringLiteral("MIESIAC")))))
                rows << p.integer(kId);
        // Only numbers are placed in the statement.
        for (qsizetype i = 0; i < rows.size(); i += kBatch)
            firm.exec(QStringLiteral("UPDATE %1 SET UMORZENIE = :to WHERE UMORZENIE = :from AND "
                                     "ID IN (%2)")
                          .arg(tables::PlanRows, numbers(rows, i)),
                      {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}});
    });
}

// Checks in order: the right, the header, a closed month (only when the issue date is valid),
// approval, then a question whose default answer is No.
bool OrderActions::Delete(qint64 id)
{
    Database& firm = m_place.firm;
    UserMessages& m = m_place.messages;
    if (!m_place.rights.HasFirmRight(kRightDeleteOrder, &m))
        return false;
    const std::optional<Row> h = header(id);
    if (!h)
        return false;
    const QDate issued = h->date(QStringLiteral("DATAWYST"));
    const FiscalYearContext& year = m_place.year;
    if (year.ClosedTo.isValid() && issued.isValid() && issued <= year.ClosedTo) {
        m.error(kOrderClosedMonth);
        return false;
    }
    if (IsApproved(*h)) {
        m.error(kOrderPosted);
        return false;
    }
    if (!m.question(QStringLiteral("Czy chcesz usunąć dokument %1 ?").arg(quoted(*h)),
                    DefaultAnswer::No))
        return false;
    const QVariantMap byId{{QStringLiteral("id"), id}};
    return write([&] {
        // Still not approved: another workstation may have booked it meanwhile.
        QSqlQuery q = firm.exec(QStringLiteral("DELETE FROM %1 WHERE ID = :id AND %2")
                                    .arg(tables::OrderHeaders, kOrderNotApproved),
                                byId);
        // Zero rows means the order was approved or deleted meanwhile, so the transaction is
        // dropped.
        if (q.numRowsAffected() != 1)
            throw ConflictError(kSaveConflictText);
        // Lines are counted after the header is gone but before they are deleted, because both the
        // count and kOrderEvents read them.
        const bool lines = firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPK = :id")
                                           .arg(tables::OrderLines),
                                       byId)
                               .toLongLong() > 0;
        // The events of its lines await an order again; an order without lines frees every
        // event that names it.
        firm.exec(QStringLiteral("UPDATE %1 SET LONG2 = NULL WHERE %2")
                      .arg(tables::Events, lines ? kOrderEvents : QStringLiteral("LONG2 = :id")),
                  byId);
        // Deleted last because the event update above finds its events through these lines.
        firm.exec(QStringLiteral("DELETE FROM %1 WHERE IDPK = :id").arg(tables::OrderLines), byId);
    });
}

} // namespace vorn
