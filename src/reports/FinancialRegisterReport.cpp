/*
 * Builds the register of financial fixed assets as a table and lays it out for a landscape
 * printout. Both entry points share financialHead and financialRow, so a report built from
 * prepared data and one filled from the register through RegisterRowSource have the same columns
 * and row layout. FinancialRegisterDesign draws eight printed columns from seven table values. The
 * date and the document number share printed column 3, and the notes column is drawn empty. The
 * four amount columns are handed to the base design as sum columns.
 */
#include "reports/RegisterReport.h"

#include "store/Workplace.h"

#include <iterator>

namespace vorn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Positions in a table row, matching financialHead's columns. vData and vNumer both print in
// column index 2, so from vWartZakt on, the value index equals the printed column index.
enum Value
{
    vOkreslenie,
    vData,
    vNumer,
    vWartZakt,
    vZwieksz,
    vZmniejsz,
    vAktual
};

// L.p., the name (the rest of the width), date and number, four amounts, notes.
constexpr double kLp = 10.0;
constexpr double kAfterName[] = {52.0, 28.0, 28.0, 28.0, 28.0, 28.0};
constexpr double kHeading = 14.0;
constexpr double kNumbers = 3.5;
constexpr double kRow = 4.4;

struct Columns
{
    QList<double> x;
    QList<double> w;
};

// Column 1 .. 8 of the printout, by index 0 .. 7.
Columns columns(double width)
{
    // The fixed columns take 10 + 52 + 5 × 28 = 202. With a width of 277 the name column is 75
    // wide and the date column starts at 277 − 202 + 10 = 85.
    double fixed = kLp;
    for (double w : kAfterName)
        fixed += w;
    Columns c;
    c.x << 0 << kLp;
    c.w << kLp << width - fixed;
    double x = width - fixed + kLp;
    for (double w : kAfterName) {
        c.x << x;
        c.w << w;
        x += w;
    }
    return c;
}

QRectF at(const Columns& c, int i, double y, double h)
{
    return QRectF(c.x[i], y, c.w[i], h);
}

class FinancialRegisterDesign : public ReportDesign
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
        const Columns c = columns(width);
        const QList<QStringList> labels{
            {QStringLiteral("L.p.")},
            {QStringLiteral("Nazwa finansowego"), QStringLiteral("składnika"),
             QStringLiteral("majątku trwałego")},
            {QStringLiteral("Data i numer"), QStringLiteral("dowodu"),
             QStringLiteral("księgowego")},
            {QStringLiteral("Wartość"), QStringLiteral("księgowa"), QStringLiteral("zł")},
            {QStringLiteral("Zwiększenia"), QStringLiteral("wartości"), QStringLiteral("zł  (+)")},
            {QStringLiteral("Zmniejszenia"), QStringLiteral("wartości"), QStringLiteral("zł  (-)")},
            {QStringLiteral("Odpisy"), QStringLiteral("amortyzacyjne"), QStringLiteral("zł")},
            {QStringLiteral("Adnotacje"), QStringLiteral("o wyksięgowaniu")}};
        // Two rows: the 14-high label row, then a 3.5-high row numbering the columns 1 to 8,
        // giving a 17.5-high band.
        Band b;
        for (int i = 0; i < labels.size(); ++i) {
            HeadingCell(b, at(c, i, 0, kHeading), labels[i], 6.5);
            HeadingCell(b, at(c, i, kHeading, kNumbers), {QString::number(i + 1)}, 5.5);
        }
        b.height = kHeading + kNumbers;
        return b;
    }

    Band detail(const Report& report, int, int row, int number, double width) const override
    {
        // Rows are read from block 0, the single block that FinancialRegisterTable fills.
        const QVariantList& v = report.table.blocks[0].rows[row];
        const auto& cols = report.table.columns;
        const auto text = [&](int i) { return CellText(cols[i], v.value(i)); };
        const Columns c = columns(width);
        const ReportFont font{7.0};
        Band b;
        // All eight boxes are drawn, including the notes column, which gets no text.
        for (int i = 0; i < c.x.size(); ++i)
            b.box(at(c, i, 0, kRow), 0.1);
        // `from` and `share` place text in a fraction of a cell, inset 0.6 on each side. In the
        // 52-wide column 2, the date gets 0.32 × 52 − 1.2 = 15.44, and the number starts at 16.64
        // + 0.6.
        const auto put = [&](int i, const QString& s, int align, double from = 0,
                             double share = 1) {
            const QRectF box = at(c, i, 0, kRow);
            b.text(
                QRectF(box.left() + box.width() * from + 0.6, 0, box.width() * share - 1.2, kRow),
                s, align, font);
        };
        put(0, QString::number(number), kCentre);
        put(1, text(vOkreslenie), kLeft);
        put(2, text(vData), kLeft, 0, 0.32);
        put(2, text(vNumer), kLeft, 0.32, 0.68);
        put(3, text(vWartZakt), kRight);
        put(4, text(vZwieksz), kRight);
        put(5, text(vZmniejsz), kRight);
        put(6, text(vAktual), kRight);
        b.height = kRow;
        return b;
    }

    QList<SumColumn> sumColumns(double width) const override
    {
        const Columns c = columns(width);
        QList<SumColumn> sums;
        // Table values 3 to 6 sit in printed columns 3 to 6, so value and column advance together.
        // The first sum is value 3 at c.x[3].
        for (int value = vWartZakt, i = 3; value <= vAktual; ++value, ++i)
            sums << SumColumn{value, c.x[i], c.w[i]};
        return sums;
    }
};

// The titles and columns, without rows.
ReportTable financialHead(Kind kind, int year)
{
    ReportTable t;
    t.title = kFinancialRegisterHeading;
    t.subtitles << RegisterTitle(kind, year);
    using K = CellKind;
    t.columns = {{QStringLiteral("Nazwa finansowego składnika majątku trwałego")},
                 {QStringLiteral("Data dowodu księgowego"), K::Date},
                 {QStringLiteral("Numer dowodu księgowego")},
                 {QStringLiteral("Wartość księgowa zł"), K::Amount},
                 {QStringLiteral("Zwiększenia wartości zł  (+)"), K::Amount},
                 {QStringLiteral("Zmniejszenia wartości zł  (-)"), K::Amount},
                 {QStringLiteral("Odpisy amortyzacyjne zł"), K::Amount}};
    return t;
}

QVariantList financialRow(const FinancialEntry& e)
{
    // An invalid date becomes a null QVariant instead of being passed on as an invalid QDate.
    return QVariantList{e.OKRESLENIE, e.DATA.isValid() ? QVariant(e.DATA) : QVariant(),
                        e.NUMER,      e.WART_ZAKT,
                        e.ZWIEKSZ,    e.ZMNIEJSZ,
                        e.AKTUAL};
}

} // namespace

ReportTable FinancialRegisterTable(const FinancialRegisterData& data)
{
    ReportTable t = financialHead(data.kind, data.year);
    ReportBlock block;
    for (const FinancialEntry& e : data.entries)
        block.rows << financialRow(e);
    t.blocks << block;
    return t;
}

Report FinancialRegisterReport(const FinancialRegisterData& data, const ReportFrame& frame)
{
    return Report{FinancialRegisterTable(data), std::make_shared<FinancialRegisterDesign>(), frame};
}

Report FinancialRegisterReport(Workplace& workplace, Kind kind, const QList<qint64>& assets,
                               const QString& sortColumn, bool sortDescending,
                               const ReportFrame& frame)
{
    const RegisterRowBuilder builder(workplace.firm, kind, workplace.year);
    // The table carries titles and columns but no rows. RegisterRowSource supplies them in the
    // order builder.ordered returns, turning each asset's register year and rows into a
    // FinancialEntry and then into financialRow's layout.
    return Report{financialHead(kind, workplace.year.Year),
                  std::make_shared<FinancialRegisterDesign>(), frame,
                  RegisterRowSource(workplace.firm, kind, workplace.year,
                                    builder.ordered(assets, sortColumn, sortDescending),
                                    [](const RegisterYear& year, const RegisterAssetRows& rows) {
                                        return financialRow(FinancialEntryOf(year, rows));
                                    })};
}

} // namespace vorn
