/*
 * Builds and prints the operational register of fixed assets. BuildOperationalRegister reads the
 * chosen assets and the place names from the firm's database, orders the rows by the requested
 * sort column, and turns each row into an OperationalRow through OperationalRowOf.
 * OperationalRegisterTable puts those rows into seven filled columns. OperationalRegisterDesign
 * prints them on a landscape page, followed by six empty columns for handwriting, with all
 * thirteen titled and numbered. The heading band and the detail band both take their grid from
 * formColumns, which keeps every cell under its title.
 */
#include "reports/OperationalRegister.h"

#include "common/Money.h"
#include "reports/ReportQueries.h"
#include "store/CheckReport.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QRegularExpression>
#include <algorithm>

namespace vorn {

namespace {

// The columns that OperationalRowOf reads. WithSortColumn joins the chosen sort column to this
// list before the assets are queried.
const QString kAssetColumns =
    QStringLiteral("ID, OKRESLENIE, WARTOSC_POCZ, WART_ZAKT, ODPISY_AKT, DATA_NABYCIA, IDUZYT, "
                   "NUMER_EWID, DATA_PRZYJ");
// Put in the place column when the asset's place identifier is 0 or is not among the names read.
const QString kNone = QStringLiteral("BRAK");

// The titles as the form prints them; runs of spaces break a title into its lines. The first
// seven columns come from the register, the rest are for handwriting.
const QStringList& titleTexts()
{
    // Built once. columnTitles picks a title for each grid column by its index, so this list must
    // have at least as many entries as formColumns returns columns. The trailing spaces are
    // dropped by trimmed() in headingLines and by simplified() in the table.
    static const QStringList titles{
        QStringLiteral("              Określenie             środka trwałego"),
        QStringLiteral("Wartość początkowa"),
        QStringLiteral("Wartość po zmianach"),
        QStringLiteral("Data nabycia"),
        QStringLiteral("Miejsce użytkowania"),
        QStringLiteral("Numer ewidencyjny"),
        QStringLiteral("Data przekazania do użytkowania"),
        QStringLiteral("Nazwa producenta i rok produkcji"),
        QStringLiteral("Nazwa i adres sprzedawcy "),
        QStringLiteral("Dane techniczne i eksploatacyjne"),
        QStringLiteral("Ocena stanu użytkowania "),
        QStringLiteral("Osoba odpowiedzialna za użytkowanie"),
        QStringLiteral("Adnotacje dodatkowe")};
    return titles;
}

// The number of columns filled from the register. It must equal the number of widths in kFixed and
// the number of kinds in OperationalRegisterTable.
constexpr int kFilled = 7;
// The widths of the filled columns, in the same order as their titles.
constexpr double kFixed[] = {40.0, 20.0, 20.0, 17.0, 26.0, 20.0, 18.0};
// The number of empty columns that are laid out over the width left after the fixed ones.
constexpr int kBlank = 6;
// The heading font size, the height of the title cells, the height of the number cells under them,
// and the row height, which leaves room for writing by hand.
constexpr double kHeadingSize = 6.0;
constexpr double kTitleHeight = 16.0;
constexpr double kNumberHeight = 4.0;
constexpr double kRowHeight = 10.0;
// About how many characters of a heading fit in a millimetre.
constexpr double kCharsPerMm = 0.7;

// The grid for a page width: the fixed columns starting at x 0, then kBlank columns over the rest.
// Both bands call this with the same width, so titles and cells line up.
GridColumns formColumns(double width)
{
    return SpreadColumns(0.0, QList<double>(std::begin(kFixed), std::end(kFixed)), kBlank, width);
}

// A heading's lines: its parts between runs of spaces, each wrapped at words to the width.
QStringList headingLines(const QString& title, double width)
{
    // Matches two or more whitespace characters; these runs mark where a title is split into
    // separate lines.
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    // For example, a width of 20 gives room for 14 characters. A width of 5 gives 3, which is
    // raised to 4, so every column gets at least four characters a line.
    const int room = std::max(4, int(width * kCharsPerMm));
    QStringList lines;
    // Trimming first keeps the leading spaces of the first title from producing an empty first
    // part. A part with no words adds no line.
    for (const QString& part : title.trimmed().split(gap)) {
        QString line;
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A word is carried to a new line only when the line already holds text. With room 14,
            // "Wartość po zmianach" becomes "Wartość po" and "zmianach", because 10 + 1 + 8 = 19
            // is more than 14. A single word longer than the room stays whole on its own line.
            if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// The form's layout: a landscape page, a title band with numbered headings, and a boxed row for
// each asset.
class OperationalRegisterDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        return s;
    }

    // Each grid column gets a title cell holding its wrapped lines and, below it, a cell holding
    // its number, counted from 1.
    Band columnTitles(double width) const override
    {
        const GridColumns c = formColumns(width);
        Band b;
        for (int i = 0; i < c.x.size(); ++i) {
            HeadingCell(b, QRectF(c.x[i], 0, c.w[i], kTitleHeight),
                        headingLines(titleTexts()[i], c.w[i]), kHeadingSize);
            HeadingCell(b, QRectF(c.x[i], kTitleHeight, c.w[i], kNumberHeight),
                        {QString::number(i + 1)});
        }
        b.height = kTitleHeight + kNumberHeight;
        return b;
    }

    // Every grid column gets a bordered cell, so the empty columns print as boxes. Only the
    // columns the table defines get text: amounts align right, dates are centred, and everything
    // else aligns left.
    Band detail(const Report& report, int block, int row, int, double width) const override
    {
        const QVariantList& v = report.table.blocks[block].rows[row];
        const auto& cols = report.table.columns;
        const GridColumns c = formColumns(width);
        Band b;
        for (int i = 0; i < c.x.size(); ++i) {
            const QRectF cell(c.x[i], 0, c.w[i], kRowHeight);
            b.box(cell, 0.1);
            // Past the table's seven columns there is nothing to print; the box is already drawn.
            if (i >= cols.size())
                continue;
            const int align = cols[i].kind == CellKind::Amount ? Qt::AlignRight | Qt::AlignVCenter
                              : cols[i].kind == CellKind::Date ? int(Qt::AlignCenter)
                                                               : Qt::AlignLeft | Qt::AlignVCenter;
            // The text is inset by 1 on each side so it does not touch the border, and it wraps at
            // words.
            b.text(cell.adjusted(1, 0, -1, 0), CellText(cols[i], v.value(i)),
                   align | Qt::TextWordWrap, ReportFont{6.5});
        }
        b.height = kRowHeight;
        return b;
    }
};

// A missing or invalid date becomes a null value, so the row carries no date at all rather than an
// invalid QDate.
QVariant dateCell(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

// Builds one register row from an asset row and the place names.
OperationalRow OperationalRowOf(const Row& a, const QHash<qint64, QString>& places)
{
    OperationalRow r;
    r.id = a.integer(QStringLiteral("ID"));
    r.NAZWA = a.str(QStringLiteral("OKRESLENIE"));
    r.WARTPOCZ = a.num(QStringLiteral("WARTOSC_POCZ"));
    // WART_ZAKT less ODPISY_AKT, subtracted in long double and rounded to two decimals. For
    // example, 12000.00 less 2000.00 gives 10000.00.
    r.WARTZAKT = RoundAmount(2, static_cast<long double>(a.num(QStringLiteral("WART_ZAKT"))) -
                                    a.num(QStringLiteral("ODPISY_AKT")));
    r.DATANAB = a.date(QStringLiteral("DATA_NABYCIA"));
    const qint64 place = a.integer(QStringLiteral("IDUZYT"));
    // A place identifier of 0 and an identifier missing from the names both give "BRAK".
    r.MIEJSCEUZK = place != 0 && places.contains(place) ? places.value(place) : kNone;
    r.NUMERINW = a.str(QStringLiteral("NUMER_EWID"));
    r.DATAPRZEK = a.date(QStringLiteral("DATA_PRZYJ"));
    return r;
}

// Reads the assets and the place names first. Progress starts only after that, so its count is the
// number of ordered rows. The progress sink is optional: when it is null, only the data is built.
OperationalRegisterData BuildOperationalRegister(Workplace& workplace, const QList<qint64>& assets,
                                                 const QString& sortColumn, bool sortDescending,
                                                 ProgressSink* progress)
{
    Database& db = workplace.firm;
    const QString sort = RegisterSortColumn(sortColumn);
    const QString columns = WithSortColumn(kAssetColumns, sort);
    const QHash<qint64, Row> rows = ReadAssets(db, assets, columns);
    const QHash<qint64, QString> places = ReadPlaceNames(db);

    const QList<Row> ordered = OrderedAssetRows(rows, sort, sortDescending);

    OperationalRegisterData data;
    if (progress)
        progress->start(QStringLiteral("Ewidencja operacyjna środków trwałych"),
                        QStringLiteral("Przygotowywanie danych"), int(ordered.size()));
    // Rows are converted in their sorted order. Each row advances the progress by one step and
    // shows the asset's name.
    for (const Row& a : ordered) {
        if (progress) {
            progress->setText(a.str(QStringLiteral("OKRESLENIE")));
            progress->step();
        }
        data.rows << OperationalRowOf(a, places);
    }
    if (progress)
        progress->finish();
    return data;
}

// The subtitle's dotted gaps are left for the period to be written by hand.
ReportTable OperationalRegisterTable(const OperationalRegisterData& data)
{
    ReportTable t;
    t.title = kOperationalRegisterHeading;
    t.subtitles << QStringLiteral("OBEJMUJE OKRES OD........... DO ..............");
    // The kind of each filled column, in title order. It decides how the design aligns each cell.
    const QList<CellKind> kinds{CellKind::Text, CellKind::Amount, CellKind::Amount, CellKind::Date,
                                CellKind::Text, CellKind::Text,   CellKind::Date};
    // Runs of spaces in a title are collapsed to single spaces, so each table column gets a
    // one-line name.
    for (int i = 0; i < kFilled; ++i)
        t.columns << ReportColumn{titleTexts()[i].simplified(), kinds[i]};
    ReportBlock block;
    // All assets go into one block, in the order of the data. The values follow the column order
    // set above.
    for (const OperationalRow& r : data.rows)
        block.rows << QVariantList{
            r.NAZWA,      r.WARTPOCZ, r.WARTZAKT,           dateCell(r.DATANAB),
            r.MIEJSCEUZK, r.NUMERINW, dateCell(r.DATAPRZEK)};
    t.blocks << block;
    return t;
}

// Joins the table with a new design and the caller's frame.
Report OperationalRegisterReport(const OperationalRegisterData& data, const ReportFrame& frame)
{
    return Report{OperationalRegisterTable(data), std::make_shared<OperationalRegisterDesign>(),
                  frame};
}

} // namespace vorn
