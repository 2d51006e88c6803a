/*
 * Produces the JPK_ST_KR control file for one fiscal year through the command-line program and
 * checks each row against figures recomputed from the firm's own event table. JpkStKrAgainstEvents
 * sets firm 1's identity, runs the export, then parses the file with rowsOf. It reads the year's
 * bounds and hands every row to checkRow, which sums write-offs with writtenOff and reports each
 * mismatch through compare. YearsWrittenOff picks the years worth checking. Every mismatch becomes
 * one line in a shared problem list, so an empty result means the file agrees.
 */
#include "ScenarioJpk.h"

#include "AdminTool.h"
#include "CliRun.h"
#include "common/Row.h"
#include "store/Database.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace vorn::test {

namespace {

using Elements = QMap<QString, QString>;

// Each ST_KR start element opens a new row, and each following E_* element's text is stored in the
// latest row under the element's name. A missing file or an XML error adds a problem line, but the
// rows read so far are still returned.
QList<Elements> rowsOf(const QString& path, QStringList& problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("no file ") + path;
        return {};
    }
    QXmlStreamReader xml(&file);
    QList<Elements> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("ST_KR"))
            rows.append(Elements());
        else if (xml.isStartElement() && xml.name().startsWith(QLatin1String("E_")))
            rows.last().insert(xml.name().toString(), xml.readElementText());
    }
    if (xml.hasError())
        problems << xml.errorString();
    return rows;
}

QString grosz(double amount)
{
    return QString::number(std::round(amount * 100.0) / 100.0, 'f', 2);
}

// A fiscal year's first and last day, as F00001ST stores them.
struct Year
{
    QDate start;
    QDate end;
};

// The write-offs of one type from the year's start (none: from the first) to its end.
double writtenOff(Database& firm, qint64 asset, int type, const QDate& from, const QDate& to)
{
    // An invalid `from` becomes 1900-01-01, so the sum covers every write-off up to `to`. The end
    // time of 23:59:59 keeps events stamped on the last day inside the range.
    return firm
        .scalar(QStringLiteral("SELECT SUM(KWOTA1) FROM F00007ST WHERE ID_SRODKA = :a AND "
                               "TYP = :t AND DATA1 >= :s AND DATA1 <= :e"),
                {{QStringLiteral("a"), asset},
                 {QStringLiteral("t"), type},
                 {QStringLiteral("s"),
                  QDateTime(from.isValid() ? from : QDate(1900, 1, 1), QTime(0, 0))},
                 {QStringLiteral("e"), QDateTime(to, QTime(23, 59, 59))}})
        .toDouble();
}

void compare(QStringList& problems, const QString& number, const Elements& row,
             const QString& element, const QString& expected)
{
    // This is a plain text comparison, so an element missing from the row reads as empty and is
    // reported unless the expected text is empty too.
    if (row.value(element) != expected)
        problems << QStringLiteral("%1 %2: %3 in the file, %4 from the events")
                        .arg(number, element, row.value(element), expected);
}

void checkRow(Database& firm, const Elements& row, const Year& y, QStringList& problems)
{
    // The row's E_1 is looked up as the asset's NUMER_EWID.
    const QString number = row.value(QStringLiteral("E_1"));
    const auto asset = firm.firstRow(
        QStringLiteral("SELECT ID, BOB, KWOTABOB, BOP, KWOTABOP, POD_METODA_AMORT, KOD, "
                       "DATA_LIKWIDACJI, DATA_SPRZEDAZY FROM F00004ST WHERE NUMER_EWID = :n"),
        {{QStringLiteral("n"), number}});
    // Without a matching asset, none of the row's other elements are checked.
    if (!asset) {
        problems << number + QStringLiteral(": no such asset");
        return;
    }
    const qint64 id = asset->integer(QStringLiteral("ID"));
    // The opening balance counts only when its flag column holds "T"; otherwise it adds 0.
    const auto brought = [&](const char* flag, const char* amount) {
        return asset->str(QString::fromLatin1(flag)) == QLatin1String("T")
                   ? asset->num(QString::fromLatin1(amount))
                   : 0.0;
    };
    // E_26 takes the type 4 write-offs dated inside the year, while E_27 takes the opening balance
    // plus every type 4 write-off up to the year's end.
    compare(problems, number, row, QStringLiteral("E_26"),
            grosz(writtenOff(firm, id, 4, y.start, y.end)));
    compare(problems, number, row, QStringLiteral("E_27"),
            grosz(brought("BOB", "KWOTABOB") + writtenOff(firm, id, 4, {}, y.end)));
    // With no tax method set, E_19 and E_20 must both read "0.00".
    const bool taxOn = !asset->str(QStringLiteral("POD_METODA_AMORT")).isEmpty();
    compare(problems, number, row, QStringLiteral("E_19"),
            grosz(taxOn ? writtenOff(firm, id, 5, y.start, y.end) : 0.0));
    compare(problems, number, row, QStringLiteral("E_20"),
            grosz(taxOn ? brought("BOP", "KWOTABOP") + writtenOff(firm, id, 5, {}, y.end) : 0.0));
    const QString kod = asset->str(QStringLiteral("KOD"));
    // Kod "S" takes the sale date and any other kod the liquidation date. Only "S" or "L" with
    // that date inside the year's bounds, both days inclusive, counts as a removal in the year.
    const QDate removed =
        asset->date(kod == QLatin1String("S") ? QStringLiteral("DATA_SPRZEDAZY")
                                              : QStringLiteral("DATA_LIKWIDACJI"));
    const bool removedInYear = (kod == QLatin1String("S") || kod == QLatin1String("L")) &&
                               removed >= y.start && removed <= y.end;
    if (!removedInYear) {
        if (row.contains(QStringLiteral("E_28")))
            problems << number + QStringLiteral(": E_28 without a removal in the year");
        return;
    }
    // E_28 must be the removal date in yyyy-MM-dd form, while E_29 and E_30 need only be
    // non-empty.
    compare(problems, number, row, QStringLiteral("E_28"), removed.toString(Qt::ISODate));
    for (const QString& element : {QStringLiteral("E_29"), QStringLiteral("E_30")})
        if (row.value(element).isEmpty())
            problems << QStringLiteral("%1: removed without %2").arg(number, element);
}

} // namespace

// Returns years in ascending ROK order, keeping a year only when at least one type 4 or type 5
// event falls inside its bounds.
QList<int> YearsWrittenOff(Database& firm)
{
    QList<int> years;
    for (const Row& y : firm.rows(QStringLiteral("SELECT ROK, DATA_POCZ, DATA_KONCA FROM F00001ST "
                                                 "ORDER BY ROK")))
        if (firm.scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE TYP IN (4, 5) AND "
                                       "DATA1 >= :s AND DATA1 <= :e"),
                        {{QStringLiteral("s"),
                          QDateTime(y.date(QStringLiteral("DATA_POCZ")), QTime(0, 0))},
                         {QStringLiteral("e"),
                          QDateTime(y.date(QStringLiteral("DATA_KONCA")), QTime(23, 59, 59))}})
                .toInt() > 0)
            years << static_cast<int>(y.integer(QStringLiteral("ROK")));
    return years;
}

QString JpkStKrAgainstEvents(const AdminTool& tool, int year)
{
    tool.ok({"firm", "set", "1", "--nip", "1234563218", "--tax-office", "1471", "--province",
             "mazowieckie", "--county", "Warszawa", "--commune", "Warszawa", "--city", "Warszawa",
             "--house", "5", "--postcode", "00-238"});
    // For example, year 2024 writes jpk-2024.xml in the tool's folder.
    const QString path = tool.dir() + QStringLiteral("/jpk-%1.xml").arg(year);
    const ToolResult made = RunCli(
        tool, {"--firm", "1", "jpk", "st-kr", "--year", QString::number(year), "--out", path});
    // A refused export is the only problem reported; the file is not read.
    if (made.exitCode != 0)
        return QStringLiteral("year %1 not written: %2").arg(year).arg(made.err);
    QStringList problems;
    const QList<Elements> rows = rowsOf(path, problems);
    const std::unique_ptr<Database> firm = tool.firm(1);
    const auto bounds =
        firm->firstRow(QStringLiteral("SELECT DATA_POCZ, DATA_KONCA FROM F00001ST WHERE ROK = :r"),
                       {{QStringLiteral("r"), year}});
    const Year y{bounds->date(QStringLiteral("DATA_POCZ")),
                 bounds->date(QStringLiteral("DATA_KONCA"))};
    QSet<QString> numbers;
    for (const Elements& row : rows) {
        const QString number = row.value(QStringLiteral("E_1"));
        // A repeated number is reported on every repeat, and its row is still checked.
        if (numbers.contains(number))
            problems << number + QStringLiteral(": E_1 twice");
        numbers.insert(number);
        checkRow(*firm, row, y, problems);
    }
    // A file without any ST_KR row is itself a problem.
    if (rows.isEmpty())
        problems << QStringLiteral("year %1: no rows").arg(year);
    return problems.join(QLatin1Char('\n'));
}

} // namespace vorn::test
