/*
 * Builds the landscape report of the fixed-asset register. Each entry becomes a row of twenty
 * values in the order of the Value enum. RegisterDesign prints those twenty values in ten ruled
 * columns, two text lines per entry, under a two-level heading and a row of column numbers, and
 * ends each page with carried, page and total sums, a legend of the methods and the common footer.
 * The table is either filled at once from RegisterData, or given only its heading, with rows
 * supplied batch by batch by a RegisterRowSource that runs each asset through RegisterEntryOf and
 * registerRow. The Value order, the columns of registerHead and the values of registerRow must
 * stay in step.
 */
#include "reports/RegisterReport.h"

#include "common/Money.h"
#include "store/Workplace.h"

#include <iterator>

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// The values of a row, by position in the table.
enum Value
{
    // The position of each value in a row. These indices address both the columns of registerHead
    // and the QVariantList from registerRow, so adding or moving one means changing all three
    // together.
    vOkreslenie,
    vNumerEwid,
    vKrst,
    vNumer,
    vDataN,
    vDataP,
    vMiejsce,
    vMiesiac,
    vRok,
    vWartPocz,
    vMetoda,
    vStawka,
    vWspolczynnik,
    vAktual,
    vUlepsz,
    vWartZakt,
    vRocznaAm,
    vUmorzP,
    vUmorzK,
    vAdnot
};

// The printed columns: L.p., identification, document and dates, place and date of full
// depreciation, initial value with the method, changes, value after changes, depreciation
// left in the year, accumulated depreciation, notes (the rest of the width).
enum Column
{
    cLp,
    cIdent,
    cDocument,
    cPlace,
    cValue,
    cChanges,
    cAfter,
    cRest,
    cAccumulated,
    cNotes
};
// Nine widths for ten columns: cNotes has no entry here and, as the Column comment says, takes
// whatever width is left.
constexpr double kColumns[] = {8.0, 48.0, 34.0, 30.0, 35.0, 25.0, 25.0, 25.0, 28.0};
constexpr int kShared = 1;

constexpr double kLine = 3.6;
constexpr double kRow = 2 * kLine + 0.4;
constexpr double kTop = 10.0;    // the upper heading lines
constexpr double kBottom = 10.0; // the lower ones
constexpr double kNumbers = 3.5; // the number labels
constexpr double kFont = 6.5;

// The x and width of each printed column for a given printable width; columnTitles, detail,
// sumColumns and pageFooter all call this, so headings, cells and sums line up.
GridColumns grid(double width)
{
    return SpreadColumns(0, QList<double>(std::begin(kColumns), std::end(kColumns)), kShared,
                         width);
}

QRectF cell(const GridColumns& g, int column, double y, double h)
{
    return QRectF(g.x[column], y, g.w[column], h);
}

// The lower part of a heading divided into parts of the given shares of its width.
void splitHeading(Band& b, const QRectF& box, const QList<double>& shares,
                  const QList<QStringList>& labels)
{
    // Lays the parts out left to right, each part being its share of the box's width. With a box
    // 48 wide and shares 0.6/0.4, the parts are 28.8 and 19.2. The shares should sum to 1 to fill
    // the box, and labels needs at least as many entries as shares.
    double x = box.left();
    for (int i = 0; i < shares.size(); ++i) {
        const double w = box.width() * shares[i];
        HeadingCell(b, QRectF(x, box.top(), w, box.height()), labels[i], 6.0);
        x += w;
    }
}

// The column-number row under the heading, indexed by Column. It needs exactly one entry per
// column from cLp to cNotes, because columnTitles indexes it over that whole range.
const QStringList kNumberLabels{QStringLiteral("1"),
                                QStringLiteral("2 / 3 / 4"),
                                QStringLiteral("5 / 6 / 7"),
                                QStringLiteral("8 / 9"),
                                QStringLiteral("10 / 11 / 12 / 13"),
                                QStringLiteral("14a / 14b"),
                                QStringLiteral("15"),
                                QStringLiteral("16"),
                                QStringLiteral("17"),
                                QStringLiteral("18")};

// The lower shares of the two-level columns.
const QList<double> kIdentShares{0.6, 0.4};
const QList<double> kDocumentShares{0.5, 0.5};
const QList<double> kPlaceShares{0.65, 0.35};
// Shares of the initial-value column's lower line: method, rate and coefficient. detail places the
// coefficient at 0.26 + 0.37 = 0.63 of the width.
const QList<double> kValueShares{0.26, 0.37, 0.37};

class RegisterDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.landscape = true;
        return s;
    }

    Band columnTitles(double width) const override
    {
        // The heading is kTop + kBottom = 20 tall. Columns built with whole span both levels; the
        // others get an upper label and a lower part, some of them split further by splitHeading.
        // The number row adds 3.5 below, giving a band height of 23.5.
        const GridColumns g = grid(width);
        const double all = kTop + kBottom;
        Band b;
        const auto whole = [&](int c, const QStringList& labels) {
            HeadingCell(b, cell(g, c, 0, all), labels, 6.0);
        };
        const auto upper = [&](int c, const QStringList& labels) {
            HeadingCell(b, cell(g, c, 0, kTop), labels, 6.0);
        };
        whole(cLp, {QStringLiteral("L. p.")});
        upper(cIdent, {QStringLiteral("Określenie środka"), QStringLiteral("trwałego")});
        splitHeading(b, cell(g, cIdent, kTop, kBottom), kIdentShares,
                     {{QStringLiteral("Numer"), QStringLiteral("ewidencyjny")},
                      {QStringLiteral("Symbol"), QStringLiteral("wg"), QStringLiteral("KŚT")}});
        upper(cDocument, {QStringLiteral("Numer dowodu przyjęcia")});
        HeadingCell(b, cell(g, cDocument, kTop, kBottom),
                    {QStringLiteral("Data nabycia i"), QStringLiteral("data przyjęcia"),
                     QStringLiteral("do używania")},
                    6.0);
        upper(cPlace, {QStringLiteral("Miejsce"), QStringLiteral("używania")});
        HeadingCell(
            b, cell(g, cPlace, kTop, kBottom),
            {QStringLiteral("Data "), QStringLiteral("pełnego"), QStringLiteral("umorzenia")}, 6.0);
        upper(cValue,
              {QStringLiteral("Wartość"), QStringLiteral("początkowa"), QStringLiteral("zł")});
        splitHeading(b, cell(g, cValue, kTop, kBottom), kValueShares,
                     {{QStringLiteral("Metoda")},
                      {QStringLiteral("Stawka"), QStringLiteral("amort.")},
                      {QStringLiteral("Współ-"), QStringLiteral("czynnik")}});
        upper(cChanges, {QStringLiteral("Zmiany"), QStringLiteral("wartości"),
                         QStringLiteral("początkowej  zł")});
        HeadingCell(b, cell(g, cChanges, kTop, kBottom),
                    {QStringLiteral("o aktualizację"), QStringLiteral("inne")}, 6.0);
        whole(cAfter,
              {QStringLiteral("Wartość po"), QStringLiteral("zmianach"), QStringLiteral("zł")});
        whole(cRest, {QStringLiteral("Pozostała"), QStringLiteral("w roku kwota"),
                      QStringLiteral("amortyzacji"), QStringLiteral("zł")});
        upper(cAccumulated, {QStringLiteral("Umorzenie od"), QStringLiteral("początku"),
                             QStringLiteral("używania"), QStringLiteral("zł")});
        HeadingCell(b, cell(g, cAccumulated, kTop, kBottom),
                    {QStringLiteral("początek roku"), QStringLiteral("koniec roku")}, 6.0);
        whole(cNotes,
              {QStringLiteral("Adnotacje"), QStringLiteral("o zbyciu"), QStringLiteral("lub"),
               QStringLiteral("likwidacji"), QStringLiteral("środka"), QStringLiteral("trwałego")});
        // One number label per printed column, drawn under both heading levels.
        for (int c = cLp; c <= cNotes; ++c)
            HeadingCell(b, cell(g, c, all, kNumbers), {kNumberLabels[c]}, 5.5);
        b.height = all + kNumbers;
        return b;
    }

    Band detail(const Report& report, int, int row, int number, double width) const override
    {
        // Only the first block is read: both ways of building the report give the table a single
        // block. The unnamed int is not used, and number is the printed ordinal.
        const QVariantList& v = report.table.blocks[0].rows[row];
        const auto& cols = report.table.columns;
        const auto text = [&](int i) { return CellText(cols[i], v.value(i)); };
        const GridColumns g = grid(width);
        const ReportFont font{kFont};
        Band b;
        // Each printed column gets a ruled box the full entry height, even when it has no text.
        for (int c = cLp; c <= cNotes; ++c)
            b.box(cell(g, c, 0, kRow), 0.1);
        const auto put = [&](int c, int line, const QString& s, int align, double from = 0,
                             double share = 1) {
            // line picks the text line (0 or 1). from and share are fractions of the column width,
            // so several values can share one line. The text is inset 0.6 on each side, hence the
            // width less 1.2.
            const QRectF box = cell(g, c, 0.2 + line * kLine, kLine);
            const double w = box.width() * share;
            b.text(QRectF(box.left() + box.width() * from + 0.6, box.top(), w - 1.2, kLine), s,
                   align, font);
        };
        put(cLp, 0, QString::number(number), kCentre);
        put(cIdent, 0, text(vOkreslenie), kLeft);
        put(cIdent, 1, text(vNumerEwid), kLeft, 0, kIdentShares[0]);
        put(cIdent, 1, text(vKrst), kLeft, kIdentShares[0], kIdentShares[1]);
        put(cDocument, 0, text(vNumer), kLeft);
        put(cDocument, 1, text(vDataN), kLeft, 0, 0.5);
        put(cDocument, 1, text(vDataP), kLeft, 0.5, 0.5);
        put(cPlace, 0, text(vMiejsce), kLeft);
        put(cPlace, 1, text(vMiesiac), kLeft, 0, kPlaceShares[0]);
        put(cPlace, 1, text(vRok), kLeft, kPlaceShares[0], kPlaceShares[1]);
        put(cValue, 0, text(vWartPocz), kRight);
        put(cValue, 1, text(vMetoda), kCentre, 0, kValueShares[0]);
        put(cValue, 1, text(vStawka), kRight, kValueShares[0], kValueShares[1]);
        put(cValue, 1, text(vWspolczynnik), kRight, kValueShares[0] + kValueShares[1],
            kValueShares[2]);
        put(cChanges, 0, text(vAktual), kRight);
        put(cChanges, 1, text(vUlepsz), kRight);
        put(cAfter, 0, text(vWartZakt), kRight);
        put(cRest, 0, text(vRocznaAm), kRight);
        // The p./k. prefixes sit left-aligned on the same lines as the right-aligned start and end
        // amounts, so the two can share the column's width.
        put(cAccumulated, 0, QStringLiteral("p."), kLeft);
        put(cAccumulated, 0, text(vUmorzP), kRight);
        put(cAccumulated, 1, QStringLiteral("k."), kLeft);
        put(cAccumulated, 1, text(vUmorzK), kRight);
        put(cNotes, 0, text(vAdnot), kLeft);
        b.height = kRow;
        return b;
    }

    QList<SumColumn> sumColumns(double width) const override
    {
        const GridColumns g = grid(width);
        // Each sum is tied to a row value and to the x and width of its printed column. The two
        // change amounts share cChanges and the two accumulated amounts share cAccumulated. The
        // order of this list is the order pageFooter's lineOf expects.
        const auto at = [&](int value, int c) { return SumColumn{value, g.x[c], g.w[c]}; };
        return {at(vWartPocz, cValue),    at(vAktual, cChanges), at(vUlepsz, cChanges),
                at(vWartZakt, cAfter),    at(vRocznaAm, cRest),  at(vUmorzP, cAccumulated),
                at(vUmorzK, cAccumulated)};
    }

    // The sums in two lines like the entries, the legend of the methods, then the common
    // footer.
    Band pageFooter(const Report& report, const FooterState& state, double width) const override
    {
        const QList<SumColumn> sums = sumColumns(width);
        const GridColumns g = grid(width);
        const QStringList labels{QStringLiteral("Z przeniesienia"), QStringLiteral("Suma strony"),
                                 QStringLiteral("Razem")};
        // Three groups are printed in turn: carried over, this page, grand total. Only the grand
        // total is bold.
        const QList<double>* values[] = {&state.carried, &state.pageSums, &state.totals};
        // Which printed line of the sums each summed column takes.
        const int lineOf[] = {0, 0, 1, 0, 0, 0, 1};
        Band b;
        double y = 0.5;
        b.line(QPointF(0, y), QPointF(width, y), 0.3);
        for (int l = 0; l < 3; ++l) {
            const ReportFont font{kFont, l == 2};
            // The label ends 2 short of the initial-value column, where the first sum starts.
            b.text(QRectF(0, y + 0.2, g.x[cValue] - 2, 2 * kLine), labels[l], kRight, font);
            for (int i = 0; i < sums.size(); ++i) {
                // A list with fewer sums than columns prints 0 for the missing ones, rather than
                // reading past its end.
                const double v = i < values[l]->size() ? values[l]->at(i) : 0.0;
                const QRectF box(sums[i].x + 0.6, y + 0.2 + lineOf[i] * kLine, sums[i].width - 1.2,
                                 kLine);
                b.text(box, FormatAmount(v), kRight, font);
            }
            for (const auto& [line, prefix] :
                 {std::pair{0, QStringLiteral("p.")}, std::pair{1, QStringLiteral("k.")}})
                b.text(QRectF(g.x[cAccumulated] + 0.6, y + 0.2 + line * kLine, 4, kLine), prefix,
                       kLeft, font);
            // Each group is as tall as an entry (7.6). After three groups y is 0.5 + 22.8 = 23.3,
            // and the legend below brings the band to 27.8 before the frame footer is stacked on.
            y += 2 * kLine + 0.4;
        }
        const ReportFont legend{6.5};
        b.text(QRectF(0, y + 0.5, 20, 3.5), QStringLiteral("Objaśnienia :"), kLeft,
               ReportFont{6.5, true});
        const QStringList methods{QStringLiteral("L - amortyzacja liniowa"),
                                  QStringLiteral("D- amortyzacja degresywna"),
                                  QStringLiteral("J - amortyzacja jednorazowa")};
        for (int i = 0; i < methods.size(); ++i)
            b.text(QRectF(20 + i * 45, y + 0.5, 45, 3.5), methods[i], kLeft, legend);
        b.height = y + 4.5;
        b.stack(FrameFooter(report.frame, state, {}, width));
        return b;
    }
};

// The register's titles and columns, without rows.
ReportTable registerHead(Kind kind, int year)
{
    // The heading and subtitle with twenty columns, in Value order. The two kinds of amount differ
    // only in their title line.
    ReportTable t;
    t.title = kRegisterHeading;
    t.subtitles << RegisterTitle(kind, year);
    using K = CellKind;
    t.columns = {{QStringLiteral("Określenie środka trwałego")},
                 {QStringLiteral("Numer ewidencyjny")},
                 {QStringLiteral("Symbol wg KŚT")},
                 {QStringLiteral("Numer dowodu przyjęcia")},
                 {QStringLiteral("Data nabycia"), K::Date},
                 {QStringLiteral("Data przyjęcia do używania"), K::Date},
                 {QStringLiteral("Miejsce używania")},
                 {QStringLiteral("Miesiąc pełnego umorzenia")},
                 {QStringLiteral("Rok pełnego umorzenia")},
                 {QStringLiteral("Wartość początkowa zł"), K::Amount},
                 {QStringLiteral("Metoda")},
                 {QStringLiteral("Stawka amort."), K::Number, 2},
                 {QStringLiteral("Współczynnik"), K::Number, 2},
                 {QStringLiteral("Zmiany wartości początkowej o aktualizację zł"), K::Amount},
                 {QStringLiteral("Zmiany wartości początkowej inne zł"), K::Amount},
                 {QStringLiteral("Wartość po zmianach zł"), K::Amount},
                 {QStringLiteral("Pozostała w roku kwota amortyzacji zł"), K::Amount},
                 {QStringLiteral("Umorzenie od początku używania początek roku zł"), K::Amount},
                 {QStringLiteral("Umorzenie od początku używania koniec roku zł"), K::Amount},
                 {QStringLiteral("Adnotacje")}};
    return t;
}

QVariantList registerRow(const RegisterEntry& e)
{
    // For the one-off method "J", rate and coefficient are given as null variants instead of
    // numbers.
    const bool oneOff = e.METODA == QLatin1String("J");
    // An invalid or null date, such as a missing acceptance date, becomes a null variant rather
    // than an invalid QDate.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    return QVariantList{e.OKRESLENIE,
                        e.NUMER_EWID,
                        e.KRST == QLatin1String("B") ? QString() : e.KRST,
                        e.NUMER,
                        date(e.DATA_N),
                        date(e.DATA_P),
                        e.MIEJSCE_UZ,
                        e.MIESIAC_UMORZ,
                        e.ROK_UMORZ,
                        e.WART_POCZ,
                        e.METODA,
                        oneOff ? QVariant() : QVariant(e.STAWKA),
                        oneOff ? QVariant() : QVariant(e.WSPOLCZYNNIK),
                        e.AKTUAL,
                        e.ULEPSZ,
                        e.WART_ZAKT,
                        e.ROCZNA_AM,
                        e.ZAKT_UMORZ_P,
                        e.ZAKT_UMORZ_K,
                        e.ADNOT};
}

} // namespace

QString RegisterTitle(Kind kind, int year)
{
    // Every kind other than Kind::Book gets the tax title. The year number is appended after "na
    // rok ".
    return (kind == Kind::Book ? QStringLiteral("Amortyzacja księgowa na rok ")
                               : QStringLiteral("Amortyzacja podatkowa na rok ")) +
           QString::number(year);
}

ReportTable RegisterTable(const RegisterData& data)
{
    // All entries go into a single block, in the order of data.entries, which detail then reads as
    // block 0.
    ReportTable t = registerHead(data.kind, data.year);
    ReportBlock block;
    for (const RegisterEntry& e : data.entries)
        block.rows << registerRow(e);
    t.blocks << block;
    return t;
}

Report RegisterReport(const RegisterData& data, const ReportFrame& frame)
{
    // The table is complete here; the design only lays out rows that already exist.
    return Report{RegisterTable(data), std::make_shared<RegisterDesign>(), frame};
}

Report RegisterReport(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                      const QString& sortColumn, bool sortDescending, const ReportFrame& frame)
{
    // The builder here only puts the assets in the sort column's order, once, when the report is
    // made. The row source reads the rows itself, a batch at a time, in that order.
    const RegisterRowBuilder builder(workplace.firm, kind, workplace.year);
    // The table carries only the heading. Its rows come from the row source, each asset's rows
    // passed through RegisterEntryOf and registerRow just as in RegisterTable.
    return Report{registerHead(kind, workplace.year.Year), std::make_shared<RegisterDesign>(),
                  frame,
                  RegisterRowSource(workplace.firm, kind, workplace.year,
                                    builder.ordered(assets, sortColumn, sortDescending),
                                    [](const RegisterYear& year, const RegisterAssetRows& rows) {
                                        return registerRow(RegisterEntryOf(year, rows));
                                    })};
}

} // namespace vorn
