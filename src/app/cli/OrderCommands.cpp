/*
 * Provides two things: CliOrderFace, which answers an operation's accounting-order dialog from
 * command-line options, and the "order" command group (list, make, show, approve, unapprove,
 * delete, print). Each handler checks its arguments and options first, then opens a CliSession.
 * The handlers that change data (approve, unapprove, delete, make) open it with true and work
 * through the workplace. The handlers that only read (list, show, print) open it with false and
 * use the firm database directly. Named orders are always checked with requireOrders before they
 * are acted on or shown.
 */
#include "app/cli/OrderCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "operations/EventsOrder.h"
#include "postings/AccountingOrders.h"
#include "postings/OrderRegister.h"
#include "postings/PostingSchemes.h"
#include "reports/AccountingOrderReport.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRender.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;
using cmdline::UsageError;

namespace {

// An absent option gives an invalid QDate, which callers test with isValid. A present option whose
// text ParseDate rejects throws a UsageError naming the option and the text.
QDate dateOf(const Invocation& inv, const QString& option)
{
    const std::optional<QString> text = inv.value(option);
    if (!text)
        return {};
    const QDate d = ParseDate(*text);
    if (!d.isValid())
        throw UsageError(
            QStringLiteral("--%1: niepoprawna data \"%2\" (dd-mm-rrrr)").arg(option, *text));
    return d;
}

} // namespace

// --- the offer -------------------------------------------------------------------------

CliOrderFace::CliOrderFace(const Invocation& inv, bool datesNeedScheme)
    : m_schemeName(inv.value(QStringLiteral("order-scheme"))),
      m_issue(dateOf(inv, QStringLiteral("order-date"))),
      m_posting(dateOf(inv, QStringLiteral("posting-date"))),
      m_number(inv.number(QStringLiteral("order-number"), 0, std::numeric_limits<int>::max()))
{
    // The dates and the number count only as a group. Any one of them given without --order-scheme
    // is refused when datesNeedScheme is true; makeOrder passes false, because there the first
    // scheme is used.
    if (datesNeedScheme && !m_schemeName && (m_issue.isValid() || m_posting.isValid() || m_number))
        throw UsageError(QStringLiteral("--order-date, --posting-date i --order-number wymagają "
                                        "--order-scheme"));
}

// Without a name, m_scheme stays empty and named() stays false. A name that PostingSchemes does
// not find throws ValidationError. Each call repeats the lookup.
void CliOrderFace::Resolve(Database& firm)
{
    if (!m_schemeName)
        return;
    const std::optional<PostingScheme> s = PostingSchemes(firm).schemeNamed(*m_schemeName);
    if (!s)
        throw ValidationError(QStringLiteral("Brak schematu \"%1\".").arg(*m_schemeName));
    m_scheme = s->id;
}

OrderAnswers CliOrderFace::Answers(Database& firm)
{
    Resolve(firm);
    // The firm's offer flags are paired with this face, which then answers the offer and the
    // dialog.
    return {ReadOrderOfferFlags(firm), this};
}

// The question text is ignored: the offer is answered Yes exactly when a scheme was resolved.
bool CliOrderFace::WantsOrder(UserMessages&, const QString&)
{
    return named();
}

// Starts from the draft's proposal with printing switched off, and overrides only the fields that
// were given. --order-date sets both dates, and --posting-date then overrides the posting date
// alone. For example, --order-date A alone gives issue A and posting A; adding --posting-date B
// gives issue A and posting B.
OrderDialogResult CliOrderFace::Show(OrderDraft& draft)
{
    OrderInput in = draft.proposal();
    in.print = false;
    if (m_scheme)
        in.scheme = m_scheme;
    if (m_issue.isValid())
        in.issueDate = in.postingDate = m_issue;
    if (m_posting.isValid())
        in.postingDate = m_posting;
    if (m_number)
        in.number = QString::number(*m_number);
    // Confirm returning OrderField::None means no field was refused.
    if (draft.Confirm(in) == OrderField::None)
        return OrderDialogResult::Made;
    // An order asked for by name is not given up silently: nothing is saved. The order the
    // firm makes after every operation leaves the operation as it is, as "&Anuluj" would.
    return named() ? OrderDialogResult::Abandoned : OrderDialogResult::Cancelled;
}

// The shared options of every operation that offers an order. Their help texts state the
// fallbacks: no issue date means the operation date, and no posting date means the issue date.
QList<Option> OrderOfferOptions()
{
    return {{QStringLiteral("order-scheme"), QStringLiteral("NAZWA"),
             QStringLiteral("wystawia polecenie księgowania według schematu (prawo 61)")},
            {QStringLiteral("order-date"), QStringLiteral("dd-mm-rrrr"),
             QStringLiteral("data wystawienia PK; bez niej data operacji")},
            {QStringLiteral("posting-date"), QStringLiteral("dd-mm-rrrr"),
             QStringLiteral("data księgowania PK; bez niej data wystawienia")},
            {QStringLiteral("order-number"), QStringLiteral("N"),
             QStringLiteral("numer PK przy numeracji ręcznej")}};
}

// --- the orders ------------------------------------------------------------------------

namespace {

const QString kId = QStringLiteral("ID");

// Maps a cell to JSON. An invalid or null value becomes JSON null. A QDate becomes an ISO date
// string, and a QDateTime keeps only its date part. Anything else goes through
// QJsonValue::fromVariant.
QJsonValue jsonOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    return QJsonValue::fromVariant(v);
}

// The plain header columns are copied as stored, while DATAWYST and DATAKSIEG are read through
// h.date before conversion.
QJsonObject headerObject(const Row& h)
{
    QJsonObject o;
    for (const char* c :
         {"ID", "NUMERDOK", "SYMBOL", "NUMER", "IDUZYTK", "NAZWAOP", "ZAKSIEGOWANE"})
        o.insert(QLatin1String(c), jsonOf(h.value(QLatin1String(c))));
    for (const char* c : {"DATAWYST", "DATAKSIEG"})
        o.insert(QLatin1String(c), jsonOf(h.date(QLatin1String(c))));
    return o;
}

// KWOTA is taken through num, so it is always written as a JSON number rather than as the raw
// stored value.
QJsonObject lineObject(const Row& l)
{
    QJsonObject o;
    for (const char* c : {"ID", "IDPK", "OPERACJA", "KONTOWN", "KONTOMA", "IDWYD"})
        o.insert(QLatin1String(c), jsonOf(l.value(QLatin1String(c))));
    o.insert(QStringLiteral("KWOTA"), l.num(QStringLiteral("KWOTA")));
    return o;
}

void writeJson(const Invocation& inv, const QJsonDocument& doc)
{
    inv.out()->write(doc.toJson(QJsonDocument::Indented));
}

// At least one ID is required, and each must lie between 1 and the int maximum. Duplicates are
// kept in the list.
QList<qint64> orderIds(const Invocation& inv)
{
    if (inv.arguments().isEmpty())
        throw UsageError(QStringLiteral("podaj identyfikatory poleceń księgowania"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("identyfikator polecenia"), 1,
                                    std::numeric_limits<int>::max());
    return ids;
}

// Every order named must be there: nothing is done for a list with a wrong one.
QList<Row> requireOrders(Database& firm, const QList<qint64>& ids)
{
    QList<Row> out;
    for (qint64 id : ids) {
        std::optional<Row> h = ReadOrderHeader(firm, id);
        if (!h)
            throw ValidationError(
                QStringLiteral("Nie ma polecenia księgowania o identyfikatorze %1.").arg(id));
        out << *h;
    }
    return out;
}

int listOrders(const Invocation& inv)
{
    inv.expectAtMost(0);
    OrderFilterInput in;
    // allIssued is true only when neither issue bound was given. A single bound leaves the other
    // one as an invalid date, and CheckOrderFilter judges that combination. The posting bounds
    // below work the same way.
    in.allIssued = !inv.has(QStringLiteral("issued-from")) && !inv.has(QStringLiteral("issued-to"));
    in.issuedFrom = dateOf(inv, QStringLiteral("issued-from"));
    in.issuedTo = dateOf(inv, QStringLiteral("issued-to"));
    in.allPosted = !inv.has(QStringLiteral("posted-from")) && !inv.has(QStringLiteral("posted-to"));
    in.postedFrom = dateOf(inv, QStringLiteral("posted-from"));
    in.postedTo = dateOf(inv, QStringLiteral("posted-to"));
    // A refused filter fails before the session is opened.
    if (const std::optional<OrderFilterRefusal> refusal = CheckOrderFilter(in))
        throw ValidationError(refusal->message);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Database& firm = *cli.session().firmDb();
    const QList<Row> headers = ReadOrderHeaders(firm, FilterOf(in));
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const Row& h : headers)
            array.append(headerObject(h));
        writeJson(inv, QJsonDocument(array));
        return ExitOk;
    }
    QStringList lines{QStringLiteral("ID\tZ\tNUMER DOKUMENTU\tWYSTAWIONY\tKSIĘGOWANY")};
    // Column Z shows "T" for an approved order and stays empty otherwise.
    for (const Row& h : headers)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(h.integer(kId))
                     .arg(IsApproved(h) ? QStringLiteral("T") : QString(),
                          h.str(QStringLiteral("NUMERDOK")),
                          FormatDate(h.date(QStringLiteral("DATAWYST"))),
                          FormatDate(h.date(QStringLiteral("DATAKSIEG"))));
    inv.print(lines);
    return ExitOk;
}

int showOrder(const Invocation& inv)
{
    // At most one argument is accepted, and it is taken as the order ID.
    inv.expectAtMost(1);
    const qint64 id = cmdline::ParseNumber(inv.argument(0, QStringLiteral("ID")),
                                           QStringLiteral("identyfikator polecenia"), 1,
                                           std::numeric_limits<int>::max());
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Database& firm = *cli.session().firmDb();
    // requireOrders serves here as the existence check and also supplies the header.
    const Row h = requireOrders(firm, {id}).first();
    const QList<Row> lines = ReadOrderLines(firm, id);
    if (inv.flag(QStringLiteral("json"))) {
        QJsonObject o = headerObject(h);
        QJsonArray array;
        for (const Row& l : lines)
            array.append(lineObject(l));
        o.insert(QStringLiteral("POZYCJE"), array);
        writeJson(inv, QJsonDocument(o));
        return ExitOk;
    }
    QStringList out{
        QStringLiteral("POLECENIE KSIĘGOWANIA Nr : %1").arg(h.str(QStringLiteral("NUMERDOK"))),
        QStringLiteral("Data wystawienia : %1").arg(FormatDate(h.date(QStringLiteral("DATAWYST")))),
        QStringLiteral("Data księgowania : %1")
            .arg(FormatDate(h.date(QStringLiteral("DATAKSIEG")))),
        QStringLiteral("Użytkownik : %1 %2")
            .arg(h.str(QStringLiteral("IDUZYTK")), h.str(QStringLiteral("NAZWAOP"))),
        QStringLiteral("Zatwierdzony : %1")
            .arg(IsApproved(h) ? QStringLiteral("tak") : QStringLiteral("nie")),
        QStringLiteral("OPERACJA\tKONTO WN\tKONTO MA\tKWOTA")};
    for (const Row& l : lines)
        out << QStringLiteral("%1\t%2\t%3\t%4")
                   .arg(l.str(QStringLiteral("OPERACJA")), l.str(QStringLiteral("KONTOWN")),
                        l.str(QStringLiteral("KONTOMA")),
                        FormatAmount(l.num(QStringLiteral("KWOTA"))));
    // The total comes from OrderLinesSum over the same lines that were printed above.
    out << QStringLiteral("Suma : %1 PLN").arg(FormatAmount(OrderLinesSum(lines)));
    inv.print(out);
    return ExitOk;
}

// Approving, its cancellation and deletion of each order named, as the orders browser does
// them (rights, refusals, the question answered by --yes); the others go on after a refusal.
int changeOrders(const Invocation& inv, bool (OrderActions::*action)(qint64), const QString& done)
{
    // The IDs are parsed before the session opens, so a malformed list fails without touching the
    // firm.
    const QList<qint64> ids = orderIds(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // Every header is read before any action runs, so one unknown ID stops the whole list. For
    // example, with IDs 3 and 5 where 3's approval is refused, 5 is still processed: the exit code
    // is failure and only 5's line is printed.
    const QList<Row> headers = requireOrders(place.firm, ids);
    OrderActions actions(place);
    int result = ExitOk;
    QStringList lines;
    for (const Row& h : headers) {
        // The action is a pointer to an OrderActions member, called on the shared actions object
        // for each order's ID.
        if ((actions.*action)(h.integer(kId)))
            lines << done.arg(h.str(QStringLiteral("NUMERDOK")));
        else
            result = ExitFailure;
    }
    // The lines are printed even when every action was refused, which leaves the list empty.
    inv.print(lines);
    return result;
}

int approveOrders(const Invocation& inv)
{
    return changeOrders(inv, &OrderActions::Approve, QStringLiteral("Zatwierdzono dokument %1."));
}

int unapproveOrders(const Invocation& inv)
{
    return changeOrders(inv, &OrderActions::CancelApproval,
                        QStringLiteral("Anulowano zatwierdzenie dokumentu %1."));
}

int deleteOrders(const Invocation& inv)
{
    return changeOrders(inv, &OrderActions::Delete, QStringLiteral("Usunięto dokument %1."));
}

int printOrder(const Invocation& inv)
{
    inv.expectAtMost(1);
    const qint64 id = cmdline::ParseNumber(inv.argument(0, QStringLiteral("ID")),
                                           QStringLiteral("identyfikator polecenia"), 1,
                                           std::numeric_limits<int>::max());
    const std::optional<QString> pdf = inv.value(QStringLiteral("pdf"));
    // An empty --pdf value is refused in the same way as a missing one.
    if (!pdf || pdf->isEmpty())
        throw UsageError(QStringLiteral("podaj plik wyniku: --pdf PLIK"));
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Database& firm = *cli.session().firmDb();
    // Called only for its error when the order does not exist; the header itself is not used here.
    requireOrders(firm, {id});
    const SessionState& state = cli.session().state();
    // The issuing user of the order is printed, whoever prints it.
    const ReportFrame frame{state.firm.NazwaPelna,
                            FirmAddressText(state.firm.data),
                            {},
                            {},
                            QDateTime::currentDateTime()};
    // The order is read in full and rendered to the PDF path as an AccountingOrderReport inside
    // the frame.
    WriteReportPdf(*pdf, AccountingOrderReport(ReadAccountingOrder(firm, id), frame));
    inv.print(QStringLiteral("Zapisano polecenie księgowania w pliku %1.").arg(*pdf));
    return ExitOk;
}

// An order of stored events, as the events browser makes it: one event as its current event,
// several as marked ones; the scheme named, or the first.
int makeOrder(const Invocation& inv)
{
    // At least one event ID is required, and each must lie between 1 and the int maximum.
    if (inv.arguments().isEmpty())
        throw UsageError(QStringLiteral("podaj identyfikatory wydarzeń"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("identyfikator wydarzenia"), 1,
                                    std::numeric_limits<int>::max());
    // datesNeedScheme is false because without a scheme the first one is used, so dates may be
    // given alone.
    CliOrderFace face(inv, false);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // The scheme is resolved before the events are checked, so an unknown scheme name is reported
    // first.
    face.Resolve(place.firm);
    // Every event must exist in the Events table before anything is prepared; the first missing ID
    // throws.
    for (qint64 id : ids)
        if (!place.firm.firstRow(
                QStringLiteral("SELECT ID FROM %1 WHERE ID = :id").arg(tables::Events),
                {{QStringLiteral("id"), id}}))
            throw ValidationError(
                QStringLiteral("Nie ma wydarzenia o identyfikatorze %1.").arg(id));
    EventsOrder order(place);
    // One ID is passed as the current event with an empty marked list. Several are passed as the
    // marked list with no current event.
    if (!order.Prepare(ids.size() > 1 ? ids : QList<qint64>{},
                       ids.size() == 1 ? std::optional<qint64>(ids.first()) : std::nullopt))
        return ExitFailure;
    // Any answer other than Made ends the command before Save, so nothing is stored.
    if (face.Show(order.draft()) != OrderDialogResult::Made)
        return ExitFailure;
    // An empty result from Save ends the command with failure.
    const std::optional<IssuedOrder> saved = order.Save();
    if (!saved)
        return ExitFailure;
    inv.print(
        QStringLiteral("Polecenie księgowania %1 (ID %2).").arg(saved->number).arg(saved->id));
    return ExitOk;
}

} // namespace

// approve, unapprove and delete share the same "ID..." usage string, and only list, make and print
// declare options.
cmdline::CommandGroup OrderCommands()
{
    const QString ids = QStringLiteral("ID...");
    return {
        {{QStringLiteral("order"), QStringLiteral("list")},
         QStringLiteral("[--issued-from D --issued-to D] [--posted-from D --posted-to D]"),
         QStringLiteral("polecenia księgowania (daty dd-mm-rrrr, obie granice włącznie)"),
         {{QStringLiteral("issued-from"), QStringLiteral("D"), QStringLiteral("wystawione od")},
          {QStringLiteral("issued-to"), QStringLiteral("D"), QStringLiteral("wystawione do")},
          {QStringLiteral("posted-from"), QStringLiteral("D"), QStringLiteral("księgowane od")},
          {QStringLiteral("posted-to"), QStringLiteral("D"), QStringLiteral("księgowane do")}},
         listOrders},
        {{QStringLiteral("order"), QStringLiteral("make")},
         QStringLiteral("ID_WYDARZENIA... [--order-scheme NAZWA] [--order-date D] "
                        "[--posting-date D] [--order-number N]"),
         QStringLiteral("polecenie księgowania wydarzeń jednej daty, jak z przeglądu wydarzeń "
                        "(prawo 61); bez schematu pierwszy"),
         OrderOfferOptions(),
         makeOrder},
        {{QStringLiteral("order"), QStringLiteral("show")},
         QStringLiteral("ID"),
         QStringLiteral("nagłówek i pozycje polecenia księgowania"),
         {},
         showOrder},
        {{QStringLiteral("order"), QStringLiteral("approve")},
         ids,
         QStringLiteral("zatwierdzenie poleceń (prawo 63; pytanie: --yes)"),
         {},
         approveOrders},
        {{QStringLiteral("order"), QStringLiteral("unapprove")},
         ids,
         QStringLiteral("anulowanie zatwierdzenia poleceń (prawo 63; pytanie: --yes)"),
         {},
         unapproveOrders},
        {{QStringLiteral("order"), QStringLiteral("delete")},
         ids,
         QStringLiteral("usunięcie poleceń niezatwierdzonych (prawo 62; pytanie: --yes)"),
         {},
         deleteOrders},
        {{QStringLiteral("order"), QStringLiteral("print")},
         QStringLiteral("ID --pdf PLIK"),
         QStringLiteral("wydruk polecenia księgowania"),
         {{QStringLiteral("pdf"), QStringLiteral("PLIK"),
           QStringLiteral("strony wydruku jako PDF")}},
         printOrder},
    };
}

} // namespace vorn::cli
