/*
 * Implements "asset accept". acceptAssets checks the IDs, the date, number and order options
 * before opening the session, then checks that the assets exist. A single ID goes through
 * SingleAcceptance and several go through MarkedAcceptance. Both paths install the CliOrderFace
 * answers on the run before Begin, warn when a named order was not issued, and report the accepted
 * assets through printAccepted.
 */
#include "app/cli/OperationCommands.h"

#include "app/cli/CliArguments.h"
#include "app/cli/CliSession.h"
#include "app/cli/OrderCommands.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "operations/Acceptance.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;

namespace {

// One output row of the acceptance: the asset ID, its OKRESLENIE text and the document number
// given to it, which is empty when no document was made.
struct Accepted
{
    qint64 id;
    QString name;
    QString documentNumber;
};

// The assets accepted with their documents, and the accounting order saved with them (its
// number under "PK" in JSON).
void printAccepted(const Invocation& inv, const QList<Accepted>& accepted,
                   const std::optional<IssuedOrder>& order)
{
    // The JSON rows leave out the name. NUMERDOK is null for an empty document number, and PK
    // repeats the same order number on every row, or is null when no order was issued.
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const Accepted& a : accepted)
            array.append(QJsonObject{
                {QStringLiteral("ID"), a.id},
                {QStringLiteral("NUMERDOK"),
                 a.documentNumber.isEmpty() ? QJsonValue() : QJsonValue(a.documentNumber)},
                {QStringLiteral("PK"), order ? QJsonValue(order->number) : QJsonValue()}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return;
    }
    // The text form prints one tab-separated line per asset, followed by a single line naming the
    // order when there is one.
    QStringList lines{QStringLiteral("ID\tOKREŚLENIE\tNUMER DOKUMENTU")};
    for (const Accepted& a : accepted)
        lines << QStringLiteral("%1\t%2\t%3").arg(a.id).arg(a.name, a.documentNumber);
    if (order)
        lines << QStringLiteral("Polecenie księgowania %1 (ID %2).")
                     .arg(order->number)
                     .arg(order->id);
    inv.print(lines);
}

// An order asked for by name that the firm's settings did not offer is said, not passed over.
void tellMissingOrder(CliOrderFace& face, const std::optional<IssuedOrder>& order,
                      UserMessages& messages)
{
    // named() is true only after Resolve found the scheme, so the warning covers only a named
    // scheme whose order did not come out.
    if (face.named() && !order)
        messages.warning(QStringLiteral("Nie wystawiono polecenia księgowania."));
}

int acceptOne(const Invocation& inv, Workplace& place, qint64 id, CliOrderFace& face)
{
    SingleAcceptance acceptance(place);
    // Answers runs Resolve first, so an unknown scheme name throws before Begin touches the asset.
    acceptance.run().SetOrderAnswers(face.Answers(place.firm));
    if (!acceptance.Begin(id))
        return ExitFailure;
    SingleAcceptance::Input input;
    // Without --date, the acceptance's own proposed date is used.
    input.date = inv.has(QStringLiteral("date")) ? DateOption(inv) : acceptance.proposedDate();
    // A missing --number is passed on as 0. A given number must lie between 0 and the int maximum.
    input.typedNumber =
        inv.number(QStringLiteral("number"), 0, std::numeric_limits<int>::max()).value_or(0);
    input.withDocument = !inv.flag(QStringLiteral("no-document"));
    const auto out = acceptance.Accept(input);
    if (!out.accepted)
        return ExitFailure;
    tellMissingOrder(face, out.order, place.messages);
    printAccepted(inv,
                  {{id, acceptance.asset().str(QStringLiteral("OKRESLENIE")), out.documentNumber}},
                  out.order);
    return ExitOk;
}

int acceptMarked(const Invocation& inv, Workplace& place, const QList<qint64>& ids,
                 CliOrderFace& face)
{
    MarkedAcceptance acceptance(place);
    acceptance.run().SetOrderAnswers(face.Answers(place.firm));
    // Begin returns the list it will work on; an empty list ends the command with failure.
    if (acceptance.Begin(ids).isEmpty())
        return ExitFailure;
    OperationDateQuestion& question = acceptance.dateQuestion();
    // The date goes through the shared date question, which receives the proposed date when --date
    // is absent, and the run stops if that question refuses it.
    if (!question.Confirm(inv.has(QStringLiteral("date")) ? DateOption(inv) : question.proposed()))
        return ExitFailure;
    if (inv.flag(QStringLiteral("no-document")))
        acceptance.WithoutDocuments();
    // NumberFrom is called only when --number was given; otherwise the acceptance's own numbering
    // is left as it is.
    if (const auto n = inv.number(QStringLiteral("number"), 0, std::numeric_limits<int>::max()))
        acceptance.NumberFrom(*n);
    if (!acceptance.Accept())
        return ExitFailure;
    QList<Accepted> accepted;
    // The rows are read after Accept, so they carry the document numbers that were actually given.
    for (const AcceptanceRow& r : acceptance.rows())
        accepted << Accepted{r.asset, r.name, r.documentNumber};
    tellMissingOrder(face, acceptance.order(), place.messages);
    printAccepted(inv, accepted, acceptance.order());
    return ExitOk;
}

int acceptAssets(const Invocation& inv)
{
    // The IDs are parsed first, then DateOption and inv.number are called here only for their
    // checks, with their results discarded. The values are read again later, after the session has
    // opened.
    const QList<qint64> ids = AssetIds(inv);
    DateOption(inv);
    inv.number(QStringLiteral("number"), 0, std::numeric_limits<int>::max());
    // Constructed with datesNeedScheme left true, so order dates or an order number given without
    // --order-scheme are refused here.
    CliOrderFace face(inv);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace place = cli.workplace();
    // Every ID is checked against the firm before either path starts.
    RequireAssets(place.firm, ids);
    // Exactly one ID takes the single-asset path; two or more take the marked path.
    return ids.size() == 1 ? acceptOne(inv, place, ids.first(), face)
                           : acceptMarked(inv, place, ids, face);
}

} // namespace

cmdline::CommandGroup AcceptanceCommands()
{
    // The acceptance options come first, and the order-offer options are appended after them.
    QList<cmdline::Option> options{
        {QStringLiteral("date"), QStringLiteral("dd-mm-rrrr"),
         QStringLiteral("data przyjęcia; bez niej data proponowana")},
        {QStringLiteral("number"), QStringLiteral("N"),
         QStringLiteral("numer dokumentu OT przy numeracji ręcznej (kolejne środki: następne)")},
        {QStringLiteral("no-document"), {}, QStringLiteral("bez dokumentu przyjęcia OT")}};
    options += OrderOfferOptions();
    return {
        {{QStringLiteral("asset"), QStringLiteral("accept")},
         QStringLiteral("ID... [--date dd-mm-rrrr] [--number N] [--no-document] "
                        "[--order-scheme NAZWA [--order-date D] [--posting-date D]]"),
         QStringLiteral("przyjęcie środków do programu (prawo 11); jeden środek jak w oknie "
                        "przyjęcia środka, kilka jak zaznaczone; polecenie księgowania "
                        "dokumentów OT według schematu"),
         options,
         acceptAssets},
    };
}

} // namespace vorn::cli
