/*
 * Validates a JPK_ST_KR XML file against its XSD with libxml2 and turns each schema error into a
 * message naming the asset and the element. The bundled schema files are copied to a temporary
 * folder with their import locations made relative, so validation reads only the local copies. A
 * structured-error callback gathers libxml's errors, both from parsing the schema and from
 * validating the file, into one list. After a failed validation the XML file is scanned line by
 * line to map each error line to the inventory number of its row. The temporary folder is removed
 * when the QTemporaryDir goes out of scope.
 */
#include "reports/JpkStKrFile.h"

#include "common/Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <libxml/xmlschemas.h>

#include <algorithm>
#include <memory>

namespace vorn {

namespace {

// The main schema comes first, followed by the files it imports. Each is copied under its own
// name, so the relative imports resolve inside the folder.
const char* const kSchemaFiles[] = {
    "JPK_ST_KR.xsd",         "StrukturyDanych_v10-0E.xsd",      "ElementarneTypyDanych_v10-0E.xsd",
    "KodyKrajow_v10-0E.xsd", "KodyUrzedowSkarbowych_v8-0E.xsd",
};

// The schema files, shipped with the program, copied into a folder of their own with the
// imports of the main schema pointed at their neighbours instead of the ministry's server.
void copySchemas(const QString& folder)
{
    for (const char* name : kSchemaFiles) {
        QFile in(QStringLiteral(":/vorn/jpk/") + QLatin1String(name));
        if (!in.open(QIODevice::ReadOnly))
            throw DataError(QStringLiteral("Brak pliku schematu JPK_ST_KR: ") +
                            QLatin1String(name));
        QByteArray text = in.readAll();
        // Stripping these prefixes leaves only a file name in each schemaLocation, so the import
        // resolves against the copy beside it. Locations under any other prefix are left
        // unchanged.
        for (const char* server :
             {"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/",
              "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/"
              "KodyUrzedowSkarbowych/"})
            text.replace(QByteArray("schemaLocation=\"") + server, "schemaLocation=\"");
        QFile out(folder + QLatin1Char('/') + QLatin1String(name));
        // A short write is treated like a failed open, so a truncated schema is never parsed.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            throw DataError(QStringLiteral("Nie można przygotować schematu JPK_ST_KR w ") + folder);
    }
}

struct SchemaError
{
    int line = 0;
    QString message;
};

// This matches libxml's structured-error callback, receiving the list as its user data. Errors
// without a message are dropped, and each kept error records the line libxml reported.
void collect(void* sink, const xmlError* error)
{
    if (!error || !error->message)
        return;
    static_cast<QList<SchemaError>*>(sink)->append(
        {error->line, QString::fromUtf8(error->message).trimmed()});
}

// The inventory number of the row that holds the line: the E_1 after the last ST_KR opened
// on it or before it; empty outside the rows.
QHash<int, QString> rowsOfLines(const QString& xmlPath, const QList<SchemaError>& errors)
{
    QHash<int, QString> out;
    QList<int> wanted;
    for (const SchemaError& e : errors)
        wanted << e.line;
    // Sorting the wanted lines lets one forward pass over the file answer all of them, with next
    // advancing as each line is reached.
    std::sort(wanted.begin(), wanted.end());
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&file);
    static const QRegularExpression e1(QStringLiteral("<E_1>([^<]*)</E_1>"));
    bool inRow = false;
    QString current;
    QList<int> pending; // lines of a row whose E_1 is still to come
    const auto settle = [&] {
        for (int p : std::as_const(pending))
            out.insert(p, current);
        pending.clear();
    };
    qsizetype next = 0;
    // Reading stops at the end of the file, or once every wanted line is answered and no line of a
    // row is still waiting for its E_1.
    for (int line = 1; !in.atEnd() && (next < wanted.size() || !pending.isEmpty()); ++line) {
        const QString text = in.readLine();
        // A new row clears the number, so lines before its E_1 are not given the previous row's
        // number.
        if (text.contains(QLatin1String("<ST_KR>"))) {
            inRow = true;
            current.clear();
        }
        if (const auto m = e1.match(text); m.hasMatch()) {
            current = m.captured(1);
            settle();
        }
        // Repeated error lines are each consumed here. A wanted line inside a row whose E_1 has
        // not appeared yet waits in pending; otherwise it takes the current number, or empty
        // outside rows. For example, an error on a row's opening line, with E_1 two lines later,
        // gets that E_1.
        for (; next < wanted.size() && wanted.at(next) == line; ++next) {
            if (inRow && current.isEmpty())
                pending << line;
            else
                out.insert(line, inRow ? current : QString());
        }
        // Closing a row settles its waiting lines, with an empty number if the row had no E_1.
        if (text.contains(QLatin1String("</ST_KR>"))) {
            settle();
            inRow = false;
        }
    }
    return out;
}

QString elementOf(const QString& message)
{
    // Takes the element's local name from messages such as Element '{ns}E_12', dropping any
    // namespace in braces. A message without that pattern gives an empty name.
    static const QRegularExpression element(QStringLiteral("Element '(?:\\{[^}]*\\})?([^']+)'"));
    const auto m = element.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QStringList JpkStKrSchemaProblems(const QString& xmlPath)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw DataError(QStringLiteral("Nie można utworzyć katalogu tymczasowego."));
    copySchemas(folder.path());
    const QByteArray schemaPath =
        QFile::encodeName(folder.filePath(QStringLiteral("JPK_ST_KR.xsd")));
    // The unique pointers free the libxml parser, schema and validation contexts on every exit,
    // including the throws.
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(schemaPath.constData()), xmlSchemaFreeParserCtxt);
    QList<SchemaError> errors;
    // Errors from parsing the schema go into the same list; if parsing fails, the throw below
    // reports only a general message.
    xmlSchemaSetParserStructuredErrors(parser.get(),
                                       reinterpret_cast<xmlStructuredErrorFunc>(collect), &errors);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(parser.get()),
                                                                xmlSchemaFree);
    if (!schema)
        throw DataError(QStringLiteral("Nie można wczytać schematu JPK_ST_KR."));
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> valid(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(valid.get(),
                                      reinterpret_cast<xmlStructuredErrorFunc>(collect), &errors);
    // Per libxml, zero means the file is valid, a positive result is a validation failure, and a
    // negative one is an internal error.
    const int result =
        xmlSchemaValidateFile(valid.get(), QFile::encodeName(xmlPath).constData(), 0);
    if (result == 0)
        return {};
    // A failure with no collected errors still yields one message carrying libxml's code.
    if (errors.isEmpty())
        return {QStringLiteral("Plik jest niezgodny ze schematem JPK_ST_KR (kod błędu %1).")
                    .arg(result)};
    const QHash<int, QString> rows = rowsOfLines(xmlPath, errors);
    QStringList out;
    // Messages keep libxml's order. An error with no row number is attributed to the header or
    // firm data, because numbers are only found for lines inside an ST_KR.
    for (const SchemaError& e : errors) {
        const QString asset = rows.value(e.line);
        const QString element = elementOf(e.message);
        out << (asset.isEmpty() ? QStringLiteral("Nagłówek lub dane firmy")
                                : QStringLiteral("Środek o numerze inwentarzowym %1").arg(asset)) +
                   (element.isEmpty() ? QString() : QStringLiteral(", element %1").arg(element)) +
                   QStringLiteral(
                       ": wartość niezgodna ze schematem JPK_ST_KR (wiersz %1 pliku; %2)")
                       .arg(e.line)
                       .arg(e.message);
    }
    return out;
}

} // namespace vorn
