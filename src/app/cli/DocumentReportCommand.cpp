/*
 * Registers the three "report document" subcommands, which print acceptance, liquidation or
 * hand-over documents for events given by ID. printDocuments parses the IDs, the output options
 * and the optional JSON details before it opens the session, so usage and input errors come before
 * any store access. buildDocuments checks the reports right and turns the IDs into the events to
 * print, with special handling for the protocol. It then builds the document data, lets
 * EditDocumentDetails lay the typed details over each row and renders an AssetDocumentsReport. The
 * report is written to the chosen file, and the command prints the path and the report's row
 * count.
 */
#include "app/cli/DocumentReportCommand.h"

#include "app/cli/CliSession.h"
#include "app/cli/JsonInput.h"
#include "app/cli/ReportOutput.h"
#include "app/cmdline/Invocation.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "reports/AssetDocumentsReport.h"
#include "reports/DocumentDetails.h"
#include "shell/Session.h"
#include "store/Workplace.h"

#include <QFile>
#include <climits>

namespace vorn::cli {

using cmdline::ExitFailure;
using cmdline::ExitOk;
using cmdline::Invocation;
using cmdline::UsageError;

namespace {

QList<qint64> eventsOf(const Invocation& inv)
{
    // Without IDs this is a usage error. Each ID must parse within 1..INT_MAX, so zero, a negative
    // number or text fails before the session opens. Repeated IDs are kept as given.
    if (inv.arguments().isEmpty())
        throw UsageError(QStringLiteral("podaj identyfikatory wydarzeń (ID)"));
    QList<qint64> ids;
    for (const QString& a : inv.arguments())
        ids << cmdline::ParseNumber(a, QStringLiteral("ID"), 1, INT_MAX);
    return ids;
}

// The details of --details FILE ("-": the standard input): only the columns the dialog edits.
std::optional<Row> detailsOf(const Invocation& inv, AssetDocument document)
{
    // Without --details this returns nullopt, and the edit callback in buildDocuments then changes
    // no row.
    const std::optional<QString> name = inv.value(QStringLiteral("details"));
    if (!name)
        return std::nullopt;
    QByteArray text;
    if (*name == QLatin1String("-")) {
        text = inv.in()->readAll();
    } else {
        QFile file(*name);
        if (!file.open(QIODevice::ReadOnly))
            throw DataError(QStringLiteral("Nie można odczytać pliku %1.").arg(*name));
        text = file.readAll();
    }
    // The input must be a single JSON object. onlyFields rejects any key outside
    // DetailColumns(document) before row() converts each value by the column types of
    // DetailTable(document), so error paths read as "details.COLUMN".
    const QJsonObject object = JsonInput::parseObject(text);
    const QString where = QStringLiteral("details");
    JsonInput::onlyFields(object, DetailColumns(document), where);
    return JsonInput::row(object, DetailTable(document), where);
}

// The events of the document: for the protocol one event is the browser's current event and
// several are its marked events, of which the changes of place are printed.
QList<qint64> printedEvents(Workplace& place, AssetDocument document, const QList<qint64>& ids)
{
    // Only the hand-over protocol remaps the IDs. Acceptance and liquidation documents use the
    // named events unchanged.
    if (document != AssetDocument::HandOver)
        return ids;
    // One ID is passed as the current event with no marked events. Several IDs are passed as
    // marked events with no current event. In both cases the event list from ChooseHandOverEvents
    // replaces the IDs.
    if (ids.size() == 1)
        return ChooseHandOverEvents(place, {}, ids.first()).events;
    return ChooseHandOverEvents(place, ids, std::nullopt).events;
}

// The documents with their details: the typed ones over those stored (or proposed), stored.
std::optional<Report> buildDocuments(CliSession& cli, AssetDocument document,
                                     const QList<qint64>& ids, const std::optional<Row>& typed)
{
    Workplace place = cli.workplace();
    // When the right is missing, the refusal goes to place.messages. The nullopt makes
    // printDocuments exit with failure and no further message.
    if (!place.rights.HasFirmRight(kReportsRight, &place.messages))
        return std::nullopt;
    const QList<qint64> events = printedEvents(place, document, ids);
    // An empty event list, for example when no named event qualifies for the protocol, ends the
    // command with failure.
    if (events.isEmpty())
        return std::nullopt;
    AssetDocumentData data = BuildAssetDocuments(place, document, events);
    EditDocumentDetails(
        place.firm, data, QDate::currentDate(),
        [&typed](const AssetDocumentRow&, Row& details) {
            if (typed)
                for (const QString& column : typed->columns())
                    details.set(column, typed->value(column));
            return true;
        },
        place.messages);
    // When no document rows remain, there is nothing to print and the command fails.
    if (data.rows.isEmpty())
        return std::nullopt;
    return AssetDocumentsReport(data, ReportFrameOf(cli.session().state()));
}

int printDocuments(const Invocation& inv, AssetDocument document, const QString& saved)
{
    const QList<qint64> ids = eventsOf(inv);
    const ReportOutput output = ReportOutputOf(inv);
    const std::optional<Row> typed = detailsOf(inv, document);
    CliSession cli(inv, true);
    if (!cli.open())
        return ExitFailure;
    std::optional<Report> report;
    // A VornError is reported with its own text, and any other std::exception with the generic
    // report-failure text. Either way the command exits with failure and no output file is
    // written.
    try {
        report = buildDocuments(cli, document, ids, typed);
    } catch (const VornError& e) {
        cli.messages().error(e);
        return ExitFailure;
    } catch (const std::exception&) {
        cli.messages().error(kReportFailedText);
        return ExitFailure;
    }
    if (!report)
        return ExitFailure;
    WriteReportOutput(*report, output);
    // saved carries %1 for the output path and %2 for the row count of the report table. For
    // example, three printed documents give "liczba dokumentów: 3".
    inv.print(saved.arg(output.path).arg(report->table.rowCount()));
    return ExitOk;
}

cmdline::Command documentCommand(const char* word, AssetDocument document, const QString& summary,
                                 const QString& saved)
{
    // Each command is "report document WORD", with --details followed by the shared report output
    // options. The lambda captures the document kind and the saved message by value.
    return {
        {QStringLiteral("report"), QStringLiteral("document"), QString::fromLatin1(word)},
        QStringLiteral("ID_WYDARZENIA... [--details PLIK.json] (--pdf PLIK | --csv PLIK | "
                       "--xlsx PLIK)"),
        summary,
        QList<cmdline::Option>{{QStringLiteral("details"), QStringLiteral("PLIK.json"),
                                QStringLiteral("dane dokumentu (kolumny tabeli szczegółów; "
                                               "\"-\": standardowe wejście), zapamiętane dla "
                                               "wydarzeń; bez nich dane zapamiętane wcześniej")}} +
            ReportOutputOptions(),
        [document, saved](const Invocation& inv) { return printDocuments(inv, document, saved); }};
}

} // namespace

cmdline::CommandGroup DocumentReportCommands()
{
    return {
        documentCommand("acceptance", AssetDocument::Acceptance,
                        QStringLiteral("dowód przyjęcia środka trwałego dla wydarzeń przyjęcia "
                                       "(prawo 31)"),
                        QStringLiteral("Zapisano dowód przyjęcia w pliku %1; liczba "
                                       "dokumentów: %2.")),
        documentCommand("liquidation", AssetDocument::Liquidation,
                        QStringLiteral("dowód likwidacji środka trwałego dla wydarzeń likwidacji "
                                       "(prawo 31)"),
                        QStringLiteral("Zapisano dowód likwidacji w pliku %1; liczba "
                                       "dokumentów: %2.")),
        documentCommand("protocol", AssetDocument::HandOver,
                        QStringLiteral("protokół zdawczo-odbiorczy dla wydarzeń zmiany miejsca "
                                       "użytkowania; jedno ID: bieżące wydarzenie, kilka: "
                                       "zaznaczone (prawo 31)"),
                        QStringLiteral("Zapisano protokół zdawczo-odbiorczy w pliku %1; liczba "
                                       "środków: %2.")),
    };
}

} // namespace vorn::cli
