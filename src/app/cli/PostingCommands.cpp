/*
 * Registers two command groups: "numbering show|set" over the firm's document numbering records,
 * and "scheme list|show" over the posting schemes of the firm database. Each handler checks how
 * many positional arguments it got, opens a CliSession, loads its records through
 * NumberingParameters or PostingSchemes, and prints either indented JSON (with --json) or
 * tab-separated lines under a header row. setNumbering checks every option before the session
 * opens. It then edits one record inside the loaded list and saves the whole list back. The
 * helpers in the anonymous namespace turn empty text into JSON null and turn the records' flags
 * into display words.
 */
#include "app/cli/PostingCommands.h"

#include "app/cli/CliSession.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "postings/DocumentSymbols.h"
#include "postings/NumberingParameters.h"
#include "postings/PostingSchemes.h"
#include "postings/TemplateCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::Option;

namespace {

// Empty text becomes JSON null rather than "", so a missing mask or description reads as null in
// --json output.
QJsonValue orNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Any record that is not automatic prints as manual; only two words are possible.
QString modeText(const NumberingRecord& r)
{
    return r.automatic() ? QStringLiteral("Automatyczna") : QStringLiteral("Ręczna");
}

// Any record that is not monthly prints as cumulative.
QString periodText(const NumberingRecord& r)
{
    return r.monthly() ? QStringLiteral("Miesięczna") : QStringLiteral("Narastająca");
}

// The single-letter form written into the JSON fields PKWSZYSTKIE and PKPOTWIERDZ; the text view
// spells the same flags out as "tak"/"nie".
QString yesNo(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("N");
}

int showNumbering(const Invocation& inv)
{
    inv.expectAtMost(0);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    // Loaded once; both the JSON branch and the text branch walk this same list.
    const QList<NumberingRecord> records = NumberingParameters(workplace).load();
    // JSON output returns early, so the summary line for the order document below only appears in
    // the text view.
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        // The start number is optional: absent becomes null, present is written as a double
        // because QJsonValue stores numbers as doubles. The mode and period go out as their raw
        // character codes, while the text view uses modeText/periodText.
        for (const NumberingRecord& r : records)
            array.append(
                QJsonObject{{QStringLiteral("SYMBOL"), r.symbol},
                            {QStringLiteral("NAZWA"), r.name},
                            {QStringLiteral("NUMERSTARTOWY"),
                             r.startNumber ? QJsonValue(double(*r.startNumber)) : QJsonValue()},
                            {QStringLiteral("MASKADOKUMENTU"), orNull(r.mask)},
                            {QStringLiteral("NUMERAUTO"), orNull(QString(r.numbering))},
                            {QStringLiteral("NUMERNARAST"), orNull(QString(r.period))},
                            {QStringLiteral("PKWSZYSTKIE"), yesNo(r.ordersAlways)},
                            {QStringLiteral("PKPOTWIERDZ"), yesNo(r.ordersAsk)}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The header columns follow the order of the .arg() values below: name, start number, mask,
    // mode, period.
    QStringList lines{
        QStringLiteral("DOKUMENT\tNUMER STARTOWY\tMASKA\tNUMERACJA\tOKRES NUMERACJI")};
    for (const NumberingRecord& r : records)
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(r.name, r.startNumber ? QString::number(*r.startNumber) : QString(),
                          r.mask, modeText(r), periodText(r));
    // A second pass adds one summary line for each record named kOrderDocument with its two order
    // flags; with no such record nothing is added.
    for (const NumberingRecord& r : records)
        if (r.name == kOrderDocument)
            lines << QStringLiteral("Dla wszystkich wydarzeń: %1, Wyświetlaj potwierdzenie: %2")
                         .arg(r.ordersAlways ? QStringLiteral("tak") : QStringLiteral("nie"),
                              r.ordersAsk ? QStringLiteral("tak") : QStringLiteral("nie"));
    inv.print(lines);
    return ExitOk;
}

// One of two exclusive switches: the first's value, the second's, or `current`.
QChar choice(const Invocation& inv, const char* first, QChar firstValue, const char* second,
             QChar secondValue, QChar current)
{
    const bool a = inv.flag(QString::fromLatin1(first));
    const bool b = inv.flag(QString::fromLatin1(second));
    // Giving both switches is a usage error, not a silent preference: "--auto --manual" throws.
    if (a && b)
        throw cmdline::UsageError(QStringLiteral("--%1 i --%2 wykluczają się")
                                      .arg(QLatin1String(first), QLatin1String(second)));
    // With only --monthly the result is kMonthlyNumbering; with neither switch `current` comes
    // back, so an untouched setting is saved unchanged.
    return a ? firstValue : b ? secondValue : current;
}

int setNumbering(const Invocation& inv)
{
    // At most one positional argument, the document kind.
    inv.expectAtMost(1);
    // Uppercased, so "pk" is accepted as "PK".
    const QString kind =
        inv.argument(0, QStringLiteral("rodzaj dokumentu (PK, OT lub LT)")).toUpper();
    // The kind, the start number range 0..999999999 and the 20-character mask limit are all
    // checked before the database is opened, so a wrong option costs no session.
    if (!DocumentKinds().contains(kind))
        throw cmdline::UsageError(
            QStringLiteral("nieznany rodzaj dokumentu \"%1\" (PK, OT lub LT)").arg(kind));
    const std::optional<int> start = inv.number(QStringLiteral("start"), 0, 999999999);
    const std::optional<QString> mask = inv.value(QStringLiteral("mask"));
    if (mask && mask->size() > 20)
        throw ValidationError(QStringLiteral("--mask: maska ma najwyżej 20 znaków"));

    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    Workplace workplace = cli.workplace();
    NumberingParameters parameters(workplace);
    QList<NumberingRecord> records = parameters.load();
    // A pointer into `records`, not a copy, so the edits below change the very list that is saved.
    // If several records carried the same name, the last one would be edited.
    NumberingRecord* record = nullptr;
    for (NumberingRecord& r : records)
        if (r.name == kind)
            record = &r;
    // The kind may be valid and still have no stored record; that ends in an error message and
    // failure.
    if (!record) {
        cli.messages().error(QStringLiteral("Brak parametrów numeracji %1.").arg(kind));
        return ExitFailure;
    }
    // Only the options given change the record; every other field keeps its loaded value.
    if (start)
        record->startNumber = *start;
    if (mask)
        record->mask = *mask;
    record->numbering =
        choice(inv, "auto", kAutomaticNumbering, "manual", kManualNumbering, record->numbering);
    record->period = choice(inv, "monthly", kMonthlyNumbering, "cumulative", kCumulativeNumbering,
                            record->period);
    // The whole loaded list is saved, not just the edited record. On failure nothing is printed
    // here.
    const NumberingParameters::Outcome outcome = parameters.save(records);
    if (!outcome.saved)
        return ExitFailure;
    inv.print(QStringLiteral("Zapisano parametry numeracji %1.").arg(kind));
    return ExitOk;
}

// One template line as JSON. A null amount, an empty mask, or an empty amount or event description
// becomes null through orNull. The multiplier is null when absent.
QJsonObject lineObject(const TemplateLine& l)
{
    return QJsonObject{
        {QStringLiteral("ID"), double(l.id)},
        {QStringLiteral("ID_WZORCA"), double(l.schemeId)},
        {QStringLiteral("WYDARZENIE"), l.event},
        {QStringLiteral("KWOTA"), orNull(l.amount.isNull() ? QString() : QString(l.amount))},
        {QStringLiteral("KONTO_WINIEN"), orNull(l.debitMask)},
        {QStringLiteral("KONTO_MA"), orNull(l.creditMask)},
        {QStringLiteral("MNOZNIK"), l.multiplier ? QJsonValue(*l.multiplier) : QJsonValue()},
        {QStringLiteral("OPIS_OPERACJI"), orNull(l.descriptionMask)},
        {QStringLiteral("OPIS_KWOTY"), orNull(AmountDescription(l.amount))},
        {QStringLiteral("OPIS_WYDARZENIA"), orNull(TemplateEventDescription(l.event))}};
}

int listSchemes(const Invocation& inv)
{
    inv.expectAtMost(0);
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    // The schemes are read from the session's firm database.
    const PostingSchemes schemes(*cli.session().firmDb());
    const QList<PostingScheme> all = schemes.schemes();
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const PostingScheme& s : all)
            array.append(QJsonObject{{QStringLiteral("ID"), double(s.id)},
                                     {QStringLiteral("NAZWA_WZORCA"), s.name},
                                     {QStringLiteral("POZYCJE"), int(schemes.lines(s.id).size())}});
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList lines{QStringLiteral("SCHEMAT\tPOZYCJE")};
    for (const PostingScheme& s : all)
        lines << QStringLiteral("%1\t%2").arg(s.name).arg(schemes.lines(s.id).size());
    inv.print(lines);
    return ExitOk;
}

int showScheme(const Invocation& inv)
{
    inv.expectAtMost(1);
    const QString name = inv.argument(0, QStringLiteral("nazwa schematu"));
    CliSession cli(inv, false);
    if (!cli.open())
        return ExitFailure;
    const PostingSchemes schemes(*cli.session().firmDb());
    // A name with no scheme ends with an error message and failure, before any lines are read.
    const std::optional<PostingScheme> scheme = schemes.schemeNamed(name);
    if (!scheme) {
        cli.messages().error(QStringLiteral("Brak schematu \"%1\".").arg(name));
        return ExitFailure;
    }
    const QList<TemplateLine> lines = schemes.lines(scheme->id);
    if (inv.flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (const TemplateLine& l : lines)
            array.append(lineObject(l));
        inv.out()->write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    QStringList out{QStringLiteral("KONTO WN\tKONTO MA\tMNOŻNIK\tOPERACJA\tOPIS KWOTY\tOPIS "
                                   "WYDARZENIA")};
    for (const TemplateLine& l : lines)
        out << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                   .arg(l.debitMask, l.creditMask,
                        l.multiplier ? QString::number(*l.multiplier, 'g', 10)
                                           .replace(QLatin1Char('.'), QLatin1Char(','))
                                     : QString(),
                        l.descriptionMask, AmountDescription(l.amount),
                        TemplateEventDescription(l.event));
    inv.print(out);
    return ExitOk;
}

} // namespace

// Each entry is: the command words, the usage text, the description, the declared options, and the
// handler.
cmdline::CommandGroup NumberingCommands()
{
    return {
        {{QStringLiteral("numbering"), QStringLiteral("show")},
         {},
         QStringLiteral("parametry numeracji dokumentów PK, OT i LT"),
         {},
         showNumbering},
        {{QStringLiteral("numbering"), QStringLiteral("set")},
         QStringLiteral("PK|OT|LT [--start N] [--mask MASKA] [--auto|--manual] "
                        "[--monthly|--cumulative]"),
         QStringLiteral("zmiana numeracji; zmiana numeru, maski lub trybu przenumerowuje "
                        "dokumenty roku (pytanie: --yes)"),
         {Option{QStringLiteral("start"), QStringLiteral("N"), QStringLiteral("numer startowy")},
          Option{QStringLiteral("mask"), QStringLiteral("MASKA"),
                 QStringLiteral("maska numeracji ($ rok, @ miesiąc, % dzień, # numer)")},
          Option{QStringLiteral("auto"), {}, QStringLiteral("numeracja automatyczna")},
          Option{QStringLiteral("manual"), {}, QStringLiteral("numeracja ręczna")},
          Option{QStringLiteral("monthly"), {}, QStringLiteral("numeracja miesięczna")},
          Option{QStringLiteral("cumulative"), {}, QStringLiteral("numeracja narastająca")}},
         setNumbering},
    };
}

// Both scheme commands take no declared options; "show" takes the scheme name as its one argument.
cmdline::CommandGroup SchemeCommands()
{
    return {
        {{QStringLiteral("scheme"), QStringLiteral("list")},
         {},
         QStringLiteral("schematy księgowania"),
         {},
         listSchemes},
        {{QStringLiteral("scheme"), QStringLiteral("show")},
         QStringLiteral("NAZWA"),
         QStringLiteral("pozycje schematu księgowania"),
         {},
         showScheme},
    };
}

} // namespace vorn::cli
