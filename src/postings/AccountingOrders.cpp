/*
 * Builds an accounting order (the PK document) from operation events that await one. It picks the
 * events whose template code the order posts, checks the dates, number and posting scheme, builds
 * the header and lines into row sets, and marks the posted events with the order's ID and dates.
 * OrderDraft holds the draft: its header and line sets, the header ID reserved at construction,
 * and each marked event's earlier slot values, which Discard uses to restore them.
 * AccountingOrderOffer decides whether to offer an order at all, creates a draft, and shows it
 * through the dialog face. On success it hands the draft's sets to the caller's save; otherwise it
 * discards the draft.
 */
#include "postings/AccountingOrders.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "postings/DocumentNumbering.h"
#include "postings/DocumentSymbols.h"
#include "postings/OrderLines.h"
#include "postings/PostingMasks.h"
#include "postings/TemplateCodes.h"
#include "store/CheckReport.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>

namespace vorn {

namespace {

// An event's order ID is kept in LONG2 and the order's issue and posting dates in DATA3 and DATA4.
const QString kId = QStringLiteral("ID");
const QString kOrder = QStringLiteral("LONG2");
const QString kIssued = QStringLiteral("DATA3");
const QString kPosted = QStringLiteral("DATA4");
// How many missing asset IDs go into one IN list.
constexpr int kBatch = 500;

// What the masks of a template line read of an asset (PostingAnalytics).
const QStringList kMaskColumns{QStringLiteral("IDRODZ"), QStringLiteral("IDUZYT"),
                               QStringLiteral("NR_ANALIT"), QStringLiteral("NUMER_EWID"),
                               QStringLiteral("OKRESLENIE")};

// An operation's row that lacks any mask column is read again from the database rather than used
// as it is.
bool holdsMaskColumns(const Row& asset)
{
    return std::all_of(kMaskColumns.cbegin(), kMaskColumns.cend(),
                       [&asset](const QString& column) { return asset.has(column); });
}

bool awaitsOrder(const Row& event)
{
    // An order ID of 0 means no order has been issued for the event yet.
    return event.integer(kOrder) == 0;
}

// The text of an event in the progress box: the comment, for a change of place without the
// two analytic numbers it starts with.
QString eventText(const Row& event)
{
    const QString comment = event.str(QStringLiteral("KOMENTARZ"));
    // For a place change the first 32 characters hold the analytic numbers; a shorter comment
    // leaves an empty text.
    return event.integer(QStringLiteral("TYP")) == EventType::PlaceChange ? comment.mid(32)
                                                                          : comment;
}

} // namespace

// Returns indexes into source.events, in order. An event qualifies only if its type maps to a
// template code the order posts, it has no order yet, it appears in `only` (when that list is
// given), and it is not an opening-balance acceptance.
QList<int> PostableEvents(const OrderSource& source)
{
    QList<int> out;
    // Without an event set nothing is postable.
    if (!source.events)
        return out;
    for (int i = 0; i < source.events->size(); ++i) {
        const Row& e = source.events->at(i);
        const int type = int(e.integer(QStringLiteral("TYP")));
        const std::optional<int> code = TemplateCodeOf(type);
        if (!code || !source.templateCodes.contains(*code) || !awaitsOrder(e))
            continue;
        if (!source.only.isEmpty() && !source.only.contains(e.integer(kId)))
            continue;
        // An asset taken over with the opening balance has no acceptance document and is
        // already in the books.
        if (type == EventType::Acceptance && e.integer(QStringLiteral("LONG4")) == 0)
            continue;
        out << i;
    }
    return out;
}

// --- the draft -------------------------------------------------------------------------

OrderDraft::OrderDraft(Workplace& place, OrderSource source, ProgressSink* progress)
    : m_place(place), m_source(std::move(source)), m_progress(progress),
      m_headers(tables::OrderHeaders), m_lines(tables::OrderLines)
{
    // The header ID is taken from the counter when the draft is created, so a discarded draft
    // still uses a number; missing numbering for the symbol means the number must be typed.
    m_schemes = PostingSchemes(place.firm).schemes();
    const std::optional<NumberingRecord> pk = FindNumberingBySymbol(place.firm, kOrderDocument);
    m_automatic = pk && pk->automatic();
    m_id = NextNumber(place.firm, Counter::OrderHeaders);
}

OrderDraft::~OrderDraft() = default;

bool OrderDraft::automaticNumbering() const
{
    return m_automatic;
}

OrderInput OrderDraft::proposal() const
{
    OrderInput in;
    // Proposes number "0", the event's date for both dates, and the first scheme when there is
    // one.
    in.number = QStringLiteral("0");
    in.issueDate = m_source.eventDate;
    in.postingDate = m_source.eventDate;
    if (!m_schemes.isEmpty())
        in.scheme = m_schemes.first().id;
    return in;
}

OrderDraft::ShownNumber OrderDraft::shownNumber(const QString& typed, const QDate& issueDate) const
{
    // An invalid issue date gives an empty text, which Confirm treats as no document number;
    // non-numeric typed text becomes 0.
    if (!issueDate.isValid())
        return {};
    const qint64 number = typed.trimmed().toLongLong();
    const DocumentNumber n =
        FormatDocumentNumber(m_place.firm, m_place.year, kOrderDocument, issueDate, number);
    return {n.text, n.number};
}

OrderField OrderDraft::refuse(const QString& text, OrderField field)
{
    // Reports the error and returns the field the dialog should focus.
    m_place.messages.error(text);
    return field;
}

OrderField OrderDraft::checkDates(const OrderInput& in)
{
    const FiscalYearContext& year = m_place.year;
    const auto outside = [&year](const QDate& d) {
        // With no working year set every date counts as outside, so every date is refused.
        return !year.isSet() || d < year.StartDate || d > year.EndDate;
    };
    const QString badDate = QStringLiteral("Błędna data.");
    const QString outOfYear = QStringLiteral("Data spoza bieżącego roku obrachunkowego.");
    if (!in.issueDate.isValid())
        return refuse(badDate, OrderField::IssueDate);
    if (outside(in.issueDate))
        return refuse(outOfYear, OrderField::IssueDate);
    // The closing date is inclusive: a date equal to ClosedTo is refused too.
    if (year.ClosedTo.isValid() && in.issueDate <= year.ClosedTo)
        return refuse(QStringLiteral("Data z zamkniętego miesiąca."), OrderField::IssueDate);
    // The issue date may not precede the date of the event it posts.
    if (m_source.eventDate.isValid() && in.issueDate < m_source.eventDate)
        return refuse(QStringLiteral("Data wystawienia PK poprzedza datę wydarzenia z nim "
                                     "związanego.\r\nData wydarzenia : ") +
                          FormatDate(m_source.eventDate),
                      OrderField::IssueDate);
    if (!in.postingDate.isValid())
        return refuse(badDate, OrderField::PostingDate);
    if (outside(in.postingDate))
        return refuse(outOfYear, OrderField::PostingDate);
    if (in.postingDate < in.issueDate)
        return refuse(QStringLiteral("Data księgowania PK poprzedza datę wystawienia PK."),
                      OrderField::PostingDate);
    return OrderField::None;
}

// The scheme's lines of the order's codes, and the events it can post (the others are left
// awaiting an order). False when it posts none of them.
bool OrderDraft::checkScheme(qint64 scheme, QList<TemplateLine>& lines, QList<Row>& events)
{
    // The progress loop only displays each candidate's asset name and text; the actual check is
    // CheckOrderScheme below.
    lines = PostingSchemes(m_place.firm).lines(scheme, m_source.templateCodes);
    QList<Row> candidates;
    for (int i : PostableEvents(m_source))
        candidates << m_source.events->at(i);
    if (m_progress) {
        const QHash<qint64, Row> assets = assetsOf(candidates);
        m_progress->start(kSchemeCheckCaption, QString(), int(candidates.size()));
        for (const Row& e : std::as_const(candidates)) {
            m_progress->setText(assets.value(e.integer(QStringLiteral("ID_SRODKA")))
                                    .str(QStringLiteral("OKRESLENIE")) +
                                QStringLiteral(" - ") + eventText(e));
            m_progress->step();
        }
    }
    const SchemeCheck check = CheckOrderScheme(lines, candidates);
    if (m_progress)
        m_progress->finish();
    // Refused events are dropped and stay awaiting an order; the result is check.ok even if few
    // events remain.
    events.clear();
    for (const Row& e : std::as_const(candidates))
        if (!check.refused.contains(e.integer(kId)))
            events << e;
    return check.ok;
}

// The asset rows of the events: as the operation leaves them when it holds them whole enough
// for the masks (a write-off holds only the depreciation fields), otherwise as stored (read a
// batch at a time).
QHash<qint64, Row> OrderDraft::assetsOf(const QList<Row>& events)
{
    // Each asset is looked up once; duplicates are skipped through both `out` and `missing`.
    QHash<qint64, Row> out;
    QList<qint64> missing;
    for (const Row& e : events) {
        const qint64 asset = e.integer(QStringLiteral("ID_SRODKA"));
        if (out.contains(asset) || missing.contains(asset))
            continue;
        const int i = m_source.assets ? m_source.assets->indexOfId(asset) : -1;
        if (i >= 0 && holdsMaskColumns(m_source.assets->at(i)))
            out.insert(asset, m_source.assets->at(i));
        else
            missing << asset;
    }
    // An asset ID not found in the database gets no entry, so later lookups through value() get an
    // empty Row.
    for (qsizetype from = 0; from < missing.size(); from += kBatch) {
        QStringList ids;
        for (qsizetype i = from; i < std::min(missing.size(), from + kBatch); ++i)
            ids << QString::number(missing.at(i));
        // Only numbers are placed in the statement.
        for (const Row& a : m_place.firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2)")
                                                  .arg(tables::Assets, ids.join(QLatin1Char(','))),
                                              {}, FindTable(tables::Assets)))
            out.insert(a.integer(kId), a);
    }
    return out;
}

// Stores each posted event's previous LONG2, DATA3 and DATA4 by index in m_touched before changing
// them; Discard restores them from there.
void OrderDraft::markEvents(const QSet<qint64>& posted, const OrderInput& input)
{
    RowSet& events = *m_source.events;
    for (int i = 0; i < events.size(); ++i) {
        const Row e = events.at(i);
        if (!posted.contains(e.integer(kId)))
            continue;
        Row before;
        for (const QString& c : {kOrder, kIssued, kPosted})
            before.set(c, e.value(c));
        m_touched.append({i, before});
        events.setValue(i, kOrder, m_id);
        // A change of initial value keeps in these slots the months its change acts from,
        // which its undo reads; the order's own dates are in its header.
        if (e.integer(QStringLiteral("TYP")) != EventType::InitialValueChange) {
            events.setValue(i, kIssued, input.issueDate);
            events.setValue(i, kPosted, input.postingDate);
        }
    }
}

OrderField OrderDraft::Confirm(const OrderInput& input)
{
    // A draft is confirmed once; later calls return None and change nothing.
    if (m_made)
        return OrderField::None;
    Database& firm = m_place.firm;
    const QString typed = input.number.trimmed();
    // A typed number is needed only without automatic numbering.
    if (!m_automatic && typed.isEmpty())
        return refuse(kNoDocumentNumber, OrderField::Number);
    if (const OrderField f = checkDates(input); f != OrderField::None)
        return f;
    const qint64 number = typed.toLongLong();
    const ShownNumber shown = shownNumber(typed, input.issueDate);
    if (shown.text.isEmpty())
        return refuse(kNoDocumentNumber, OrderField::Number);

    QList<TemplateLine> templates;
    QList<Row> events;
    // The scheme is checked for presence before running the scheme check.
    if (!input.scheme)
        return refuse(kBadOrderScheme, OrderField::Scheme);
    try {
        if (!checkScheme(*input.scheme, templates, events))
            return refuse(kBadOrderScheme, OrderField::Scheme);
    } catch (const VornError&) {
        // An error thrown inside checkScheme skips its own finish, so the progress box is closed
        // here.
        if (m_progress)
            m_progress->finish();
        return refuse(kSchemeCheckFailed, OrderField::Scheme);
    }
    // An automatic number is fixed by the save; a typed one must be new.
    if (!m_automatic && DocumentNumberExists(firm, kOrderDocument, shown.text))
        return refuse(kDocumentNumberNotUnique, OrderField::Number);

    PostingAnalytics analytics(firm);
    const QHash<qint64, Row> assets = assetsOf(events);
    // Each event's analytics come from its asset row, or an empty row when the asset was not
    // found.
    const QList<BuiltLine> built = BuildOrderLines(templates, events, [&](const Row& event) {
        return analytics.of(assets.value(event.integer(QStringLiteral("ID_SRODKA"))), event);
    });
    // A scheme that accepts events but yields no lines is refused as the scheme.
    if (built.isEmpty())
        return refuse(kNoOrderLines, OrderField::Scheme);

    NewDocument header;
    header.kind = kOrderDocument;
    header.issueDate = input.issueDate;
    // With automatic numbering the typed number is ignored and 0 is passed.
    header.typedNumber = m_automatic ? 0 : number;
    header.id = m_id;
    header.more.set(QStringLiteral("DATAKSIEG"), input.postingDate);
    header.more.set(QStringLiteral("IDUZYTK"), m_place.user.identifier);
    header.more.set(QStringLiteral("NAZWAOP"), m_place.user.name);
    header.more.set(QStringLiteral("ZAKSIEGOWANE"), QStringLiteral("N"));
    AppendNumberedDocument(firm, m_place.year, m_headers, header);

    QSet<qint64> posted;
    qint64 provisional = 0;
    for (const BuiltLine& l : built) {
        Row row;
        // Line IDs are provisional 1, 2, 3 and so on; numberNewRowsOnSave gives them real numbers
        // at save.
        row.set(kId, ++provisional);
        row.set(QStringLiteral("IDPK"), m_id);
        row.set(QStringLiteral("OPERACJA"), l.operation);
        if (!l.debit.isEmpty())
            row.set(QStringLiteral("KONTOWN"), l.debit);
        if (!l.credit.isEmpty())
            row.set(QStringLiteral("KONTOMA"), l.credit);
        row.set(QStringLiteral("KWOTA"), l.amount);
        row.set(QStringLiteral("IDWYD"), l.event);
        row.set(QStringLiteral("INFO1"),
                l.assetAnalytics ? QString(kAssetAnalyticsMark) : QString());
        m_lines.append(row);
        // Only events that got at least one line are marked; events the scheme accepted but left
        // without lines keep awaiting an order.
        posted.insert(l.event);
    }
    m_lines.numberNewRowsOnSave();
    markEvents(posted, input);
    m_print = input.print;
    m_made = true;
    return OrderField::None;
}

void OrderDraft::Discard()
{
    // Cancels the unsaved header and lines, then restores every marked event's slots, skipping
    // indexes past the set's current size.
    m_headers.cancel();
    m_lines.cancel();
    for (const auto& [i, before] : std::as_const(m_touched))
        if (i < m_source.events->size())
            for (const QString& c : before.columns())
                m_source.events->setValue(i, c, before.value(c));
    m_touched.clear();
    m_made = false;
}

std::optional<IssuedOrder> OrderDraft::issued() const
{
    const int i = m_headers.indexOfId(m_id);
    // Nothing is reported before Confirm or while the header row is still new in its set.
    if (!m_made || i < 0 || m_headers.isNew(i))
        return std::nullopt;
    return IssuedOrder{m_id, m_headers.at(i).str(QStringLiteral("NUMERDOK")), m_print};
}

// --- the offer -------------------------------------------------------------------------

AccountingOrderOffer::AccountingOrderOffer(Workplace& place) : m_place(place) {}

AccountingOrderOffer::~AccountingOrderOffer() = default;

AccountingOrderOffer::Outcome AccountingOrderOffer::Offer(const OrderAnswers& answers,
                                                          int templateCode, const QString& message,
                                                          OrderSource source)
{
    // Any draft from an earlier offer is dropped first.
    m_draft.reset();
    // The caller's template codes are replaced by this single code.
    source.templateCodes = {templateCode};
    if (PostableEvents(source).isEmpty())
        return Outcome::NoOrder;
    const OrderOfferFlags& flags = answers.flags;
    // Without "always" or "ask", or without a dialog face, no order is offered.
    if ((!flags.always && !flags.ask) || !answers.face)
        return Outcome::NoOrder;
    if (!m_place.rights.HasFirmRight(kRightIssueOrder, &m_place.messages))
        return Outcome::NoOrder;
    // The question is asked only when orders are not always issued.
    if (!flags.always && !answers.face->WantsOrder(
                             m_place.messages, message + QStringLiteral("\r\n") + kOrderQuestion))
        return Outcome::NoOrder;
    m_draft = std::make_unique<OrderDraft>(m_place, std::move(source));
    const OrderDialogResult result = answers.face->Show(*m_draft);
    // Made only when the dialog reports it and the draft was confirmed; every other result
    // discards the draft, and only Abandoned is reported apart from NoOrder.
    if (result == OrderDialogResult::Made && m_draft->made())
        return Outcome::Made;
    m_draft->Discard();
    m_draft.reset();
    return result == OrderDialogResult::Abandoned ? Outcome::Abandoned : Outcome::NoOrder;
}

QList<RowSet*> AccountingOrderOffer::sets()
{
    // Empty unless a confirmed draft exists, so the caller saves no order sets otherwise.
    if (!m_draft || !m_draft->made())
        return {};
    return {&m_draft->headers(), &m_draft->lines()};
}

std::optional<IssuedOrder> AccountingOrderOffer::issued() const
{
    // Nothing when no draft is held.
    return m_draft ? m_draft->issued() : std::nullopt;
}

} // namespace vorn
