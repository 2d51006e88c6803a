/*
 * Lays out the three one-asset forms as reports. AssetDocumentsTable flattens AssetDocumentData
 * into a single-block table: the form's memory columns in a fixed order, then its detail columns,
 * each row holding the values and then the typed details. The designs read that table by column
 * name through Values. Acceptance and liquidation draw a whole form with its own heading for each
 * row. Hand-over draws one small band per asset between a page header and a summary, and both of
 * those take the number, date, persons and notes from the last row. AssetDocumentsReport pairs the
 * table with the design chosen for the document and with the frame.
 */
#include "reports/AssetDocumentsReport.h"

#include "register/AssetFields.h"
#include "reports/DocumentDetails.h"

namespace vorn {

namespace {

// Alignment flags for the Band text calls: captions and one-line values, centred headings, and
// wrapped multi-line values.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;
constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
const ReportFont kCaption{6.0, true};
const ReportFont kValue{8.5};
const ReportFont kTitle{12.0, true};

using K = CellKind;

// The names must match the keys the value functions in AssetDocuments set, because each cell is
// looked up by name; a name without a value gives an empty cell. The kind chooses how CellText
// formats the value. The count of these columns marks where the detail columns begin.
QList<ReportColumn> memoryColumns(AssetDocument document)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return {{QStringLiteral("OKRESLENIE")},
                {QStringLiteral("KRST")},
                {QStringLiteral("NUMER_EWID")},
                {QStringLiteral("DOWOD_NABYCIA")},
                {QStringLiteral("DATA_NABYCIA"), K::Date},
                {QStringLiteral("MIEJSCE_UZYT")},
                {QStringLiteral("WARTOSC_POCZ"), K::Amount},
                {QStringLiteral("DATAP"), K::Date},
                {QStringLiteral("DATA_PRZYJ"), K::Date},
                {QStringLiteral("NUMER")},
                {QStringLiteral("METODA")},
                {QStringLiteral("STAWKA"), K::Number},
                {QStringLiteral("WSPOLCZYNNIK"), K::Number}};
    case AssetDocument::Liquidation:
        return {{QStringLiteral("OKRESLENIE")},
                {QStringLiteral("KRST")},
                {QStringLiteral("NUMER_EWID")},
                {QStringLiteral("MIEJSCE_UZYT")},
                {QStringLiteral("WARTOSC_POCZ"), K::Amount},
                {QStringLiteral("WART_ZAKT"), K::Amount},
                {QStringLiteral("DOTYCHCZAS_UMORZ"), K::Amount},
                {QStringLiteral("ZAKTUAL_UMORZ"), K::Amount},
                {QStringLiteral("DATAP"), K::Date},
                {QStringLiteral("NUMER")}};
    case AssetDocument::HandOver:
        break;
    }
    return {{QStringLiteral("OKRESLENIE")},         {QStringLiteral("KRST")},
            {QStringLiteral("NUMEREWID")},          {QStringLiteral("DATANAB"), K::Date},
            {QStringLiteral("DATAPRZYJ"), K::Date}, {QStringLiteral("WARTPOCZ"), K::Amount},
            {QStringLiteral("DATA"), K::Date},      {QStringLiteral("MIEJSCE")},
            {QStringLiteral("NOWEMIEJSCE")}};
}

// Detail columns named UZYW_... or DATA_... are typed as dates, for example UZYW_OD, DATA_LIKW or
// DATA_PROP; all other details are text.
bool isDateDetail(const QString& column)
{
    return column.startsWith(QLatin1String("UZYW_")) || column.startsWith(QLatin1String("DATA_"));
}

// Any value other than the first two gets the hand-over title.
QString titleOf(AssetDocument document)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return kAcceptanceDocumentTitle;
    case AssetDocument::Liquidation:
        return kLiquidationDocumentTitle;
    case AssetDocument::HandOver:
        break;
    }
    return kHandOverTitle;
}

// The values of one row of the table, by column name.
class Values
{
public:
    // Keeps references only, so a Values must not outlive its table and row; last() uses a static
    // empty row for this reason. A lookup scans the columns by name, and a name that is not among
    // them prints as an empty string.
    Values(const ReportTable& table, const QVariantList& row) : m_table(table), m_row(row) {}
    QString operator()(const char* column) const
    {
        const QString name = QString::fromLatin1(column);
        for (int i = 0; i < m_table.columns.size(); ++i)
            if (m_table.columns[i].name == name)
                return CellText(m_table.columns[i], m_row.value(i));
        return {};
    }

private:
    const ReportTable& m_table;
    const QVariantList& m_row;
};

// How field aligns the value: one left-aligned line, wrapped text from the top, or right-aligned
// amounts.
enum class Value
{
    Line,
    Wrapped,
    Amount
};

// A framed box with its caption lines at the top and its value below.
void field(Band& b, const QRectF& box, const QStringList& caption, const QString& value,
           Value kind = Value::Line)
{
    b.box(box, 0.2);
    double y = box.top() + 0.5;
    for (const QString& line : caption) {
        b.text(QRectF(box.left() + 1, y, box.width() - 2, 3), line, kLeft, kCaption);
        y += 3;
    }
    const QRectF inner(box.left() + 1.5, y + 0.5, box.width() - 3, box.bottom() - y - 1);
    const int flags = kind == Value::Wrapped  ? kWrapped
                      : kind == Value::Amount ? int(Qt::AlignRight | Qt::AlignVCenter)
                                              : kLeft;
    b.text(inner, value, flags, kValue);
}

// "(pieczęć jednostki)" with the firm in it, and the title with its number and date beside.
Band formHeading(const ReportFrame& frame, const QStringList& title, const QString& numberLine,
                 double width)
{
    // The stamp box is 62 wide at the left, and the title lines, 7 high each, are centred over the
    // rest of the width. With two lines the number line sits at 16 to 22, within the fixed band
    // height of 28.
    Band b;
    b.box(QRectF(0, 0, 62, 24), 0.2);
    b.text(QRectF(2, 2, 58, 12), frame.firmName + QLatin1Char('\n') + frame.firmAddress, kWrapped,
           ReportFont{7.0});
    b.text(QRectF(0, 19, 62, 4), QStringLiteral("(pieczęć jednostki)"), kCentre, ReportFont{6.5});
    double y = 1;
    for (const QString& line : title) {
        b.text(QRectF(66, y, width - 66, 7), line, kCentre, kTitle);
        y += 7;
    }
    b.text(QRectF(66, y + 1, width - 66, 6), numberLine, kCentre, ReportFont{9.5, true});
    b.height = 28;
    return b;
}

// Signature lines with their captions under them, side by side.
void signatures(Band& b, double y, const QStringList& captions, double width)
{
    // The width is split equally between the captions. For example, w 270 with three captions
    // gives 90 each, with a dashed line from x+8 to x+82 at y+10 and the caption under it.
    const double w = width / captions.size();
    for (int i = 0; i < captions.size(); ++i) {
        const double x = i * w;
        b.line(QPointF(x + 8, y + 10), QPointF(x + w - 8, y + 10), 0.1, true);
        b.text(QRectF(x, y + 11, w, 4), captions[i], kCentre, ReportFont{6.5});
    }
}

// Base for forms drawn entirely in detail(): no page header, no column titles, no summary and no
// sums in the footer.
class FormDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.sumsInFooter = false;
        return s;
    }
    Band pageHeader(const Report&, double) const override { return {}; }
    Band columnTitles(double) const override { return {}; }
    Band summary(const Report&, const QList<double>&, double) const override { return {}; }
};

class AcceptanceDesign : public FormDesign
{
public:
    // Draws one complete form for each row: the heading with number and date, and under it the
    // field band added through stack.
    Band detail(const Report& report, int block, int row, int, double w) const override
    {
        const Values v(report.table, report.table.blocks[block].rows[row]);
        Band b =
            formHeading(report.frame, {kAcceptanceDocumentTitle, QStringLiteral("DO UŻYWANIA")},
                        QStringLiteral("NR  %1        DATA  %2").arg(v("NUMER"), v("DATAP")), w);
        Band f;
        field(f, QRectF(0, 0, 80, 14), {QStringLiteral("NAZWA ŚRODKA TRWAŁEGO")}, v("OKRESLENIE"));
        field(f, QRectF(80, 0, 30, 14), {QStringLiteral("SYMBOL wg KŚT")}, v("KRST"));
        field(f, QRectF(110, 0, 45, 14), {QStringLiteral("NUMER EWIDENCYJNY")}, v("NUMER_EWID"));
        field(f, QRectF(155, 0, w - 155, 14), {QStringLiteral("ROK PRODUKCJI")}, v("ROK_PROD"));
        field(f, QRectF(0, 14, 50, 14), {QStringLiteral("NR DOWODU NABYCIA")}, v("DOWOD_NABYCIA"));
        field(f, QRectF(50, 14, 35, 14), {QStringLiteral("DATA NABYCIA")}, v("DATA_NABYCIA"));
        field(f, QRectF(85, 14, 55, 14), {QStringLiteral("DATA PRZYJĘCIA DO UŻYWANIA")},
              v("DATA_PRZYJ"));
        field(f, QRectF(140, 14, w - 140, 14), {QStringLiteral("WARTOŚĆ POCZĄTKOWA")},
              v("WARTOSC_POCZ"), Value::Amount);
        field(f, QRectF(0, 28, 110, 14), {QStringLiteral("MIEJSCE UŻYWANIA ŚRODKA TRWAŁEGO")},
              v("MIEJSCE_UZYT"));
        field(f, QRectF(110, 28, w - 110, 14), {QStringLiteral("CZAS WCZEŚNIEJSZEGO UŻYTKOWANIA")},
              v("CZAS_UZYT"));
        // METODA already holds the method's name here, since AssetDocumentsTable replaces the
        // code.
        field(
            f, QRectF(0, 42, w, 16), {QStringLiteral("SPOSÓB WYCENY I JEJ SKŁADNIKI")},
            QStringLiteral("METODA AMORTYZACJI :  %1        STAWKA :  %2        WSPÓŁCZYNNIK :  %3")
                .arg(v("METODA"), v("STAWKA"), v("WSPOLCZYNNIK")));
        field(f, QRectF(0, 58, w, 26), {QStringLiteral("ŹRÓDŁO NABYCIA")}, v("ZRODLO_NAB"),
              Value::Wrapped);
        field(f, QRectF(0, 84, w, 40), {QStringLiteral("CHARAKTERYSTYKA TECHNICZNO - UŻYTKOWA")},
              v("CHARAKT"), Value::Wrapped);
        field(f, QRectF(0, 124, w, 14),
              {QStringLiteral("IMIĘ I NAZWISKO OSOBY PRZYJMUJĄCEJ ŚRODEK TRWAŁY DO UŻYWANIA")},
              v("OSOBA"));
        field(f, QRectF(0, 138, w, 32), {QStringLiteral("ADNOTACJE KSIĘGOWE")}, v("ADNOT"),
              Value::Wrapped);
        // 174 covers the last box, which ends at 170, plus a small margin.
        f.height = 174;
        b.stack(f);
        return b;
    }
};

class LiquidationDesign : public FormDesign
{
public:
    // Draws one complete liquidation form for each row, in the same way as the acceptance form.
    Band detail(const Report& report, int block, int row, int, double w) const override
    {
        const Values v(report.table, report.table.blocks[block].rows[row]);
        Band b =
            formHeading(report.frame, {kLiquidationDocumentTitle},
                        QStringLiteral("NR  %1        Z DNIA  %2").arg(v("NUMER"), v("DATAP")), w);
        Band f;
        field(f, QRectF(0, 0, 90, 14), {QStringLiteral("NAZWA LIKWIDOWANEGO ŚRODKA TRWAŁEGO")},
              v("OKRESLENIE"));
        field(f, QRectF(90, 0, 40, 14), {QStringLiteral("NUMER"), QStringLiteral("EWIDENCYJNY")},
              v("NUMER_EWID"));
        field(f, QRectF(130, 0, w - 130, 14), {QStringLiteral("MIEJSCE OSTATNIEGO UŻYWANIA")},
              v("MIEJSCE_UZYT"));
        // The period of use has no caption and is only 8 high, so it is drawn directly and not
        // through field.
        f.box(QRectF(0, 14, w, 8), 0.2);
        f.text(QRectF(2, 14, w - 4, 8),
               QStringLiteral("Czas używania od dnia  %1   do dnia  %2")
                   .arg(v("UZYW_OD"), v("UZYW_DO")),
               kLeft, kValue);
        field(
            f, QRectF(0, 22, 95, 24), {QStringLiteral("SKŁAD KOMISJI LIKWIDACYJNEJ")},
            QStringLiteral("1) %1\n2) %2\n3) %3").arg(v("KOMISJA1"), v("KOMISJA2"), v("KOMISJA3")),
            Value::Wrapped);
        field(f, QRectF(95, 22, w - 95, 24),
              {QStringLiteral("IMIĘ I NAZWISKO OSOBY ODPOWIEDZIALNEJ")}, v("OSOBA"),
              Value::Wrapped);
        field(f, QRectF(0, 46, 95, 30), {QStringLiteral("WNIOSKI KOMISJI")}, v("WNIOSKI"),
              Value::Wrapped);
        field(f, QRectF(95, 46, w - 95, 30), {QStringLiteral("PRZYCZYNY LIKWIDACJI")},
              v("PRZYCZYNY"), Value::Wrapped);
        // The amounts row is 18 high from y 76, so the next field starts at 94.
        amounts(f, v, 76, w);
        field(f, QRectF(0, 94, w, 16), {QStringLiteral("DECYZJA SZEFA (WŁAŚCICIELA) FIRMY")},
              v("DECYZJA"), Value::Wrapped);
        field(f, QRectF(0, 110, w, 16), {QStringLiteral("DOKONANO LIKWIDACJI WG DECYZJI")},
              QStringLiteral("Data likwidacji   %1        Sposób   %2")
                  .arg(v("DATA_LIKW"), v("SPOSOB")));
        field(f, QRectF(0, 126, w, 28), {QStringLiteral("ADNOTACJE KSIĘGOWE")}, v("ADNOT"),
              Value::Wrapped);
        f.text(QRectF(0, 156, w, 4), QStringLiteral("PODPISY"), kCentre, kCaption);
        // Three empty captions give three unlabelled signature lines under PODPISY.
        signatures(f, 158, {QString(), QString(), QString()}, w);
        f.height = 176;
        b.stack(f);
        return b;
    }

private:
    // The proposed date, then the four values of the asset.
    static void amounts(Band& f, const Values& v, double y, double w)
    {
        field(f, QRectF(0, y, 34, 18),
              {QStringLiteral("Data proponowanej"), QStringLiteral("likwidacji")}, v("DATA_PROP"));
        const QList<QPair<QString, const char*>> values{
            {QStringLiteral("Wartość początkowa środka trwałego"), "WARTOSC_POCZ"},
            {QStringLiteral("Wartość zaktualizowana środka trwałego"), "WART_ZAKT"},
            {QStringLiteral("Wartość umorzenia"), "DOTYCHCZAS_UMORZ"},
            {QStringLiteral("Wartość zaktualizowana umorzenia"), "ZAKTUAL_UMORZ"}};
        const double each = (w - 34) / values.size();
        for (int i = 0; i < values.size(); ++i) {
            const QRectF box(34 + i * each, y, each, 18);
            f.box(box, 0.2);
            f.text(QRectF(box.left() + 1, y + 0.5, each - 2, 7), values[i].first, kWrapped,
                   kCaption);
            f.text(QRectF(box.left() + 1, y + 10, each - 3, 7), v(values[i].second),
                   Qt::AlignRight | Qt::AlignVCenter, kValue);
        }
    }
};

// Prints every row on one protocol: a heading on each page, a band per asset and the closing
// fields once at the end, with the footer on every page.
class HandOverDesign : public ReportDesign
{
public:
    PageSetup setup() const override
    {
        PageSetup s;
        s.sumsInFooter = false;
        s.footerOnEveryPage = true;
        return s;
    }

    // The number and date of the details confirmed last.
    Band pageHeader(const Report& report, double w) const override
    {
        const Values v = last(report);
        return formHeading(
            report.frame, {kHandOverTitle, QStringLiteral("ŚRODKA TRWAŁEGO")},
            QStringLiteral("NR  %1        DNIA  %2").arg(v("NUMER"), v("DATA_PRZYJM")), w);
    }
    Band columnTitles(double) const override { return {}; }

    // Each asset takes 26 units: a gap of 2 and two rows of 12-high boxes.
    Band detail(const Report& report, int block, int row, int, double w) const override
    {
        const Values v(report.table, report.table.blocks[block].rows[row]);
        Band f;
        const double top = 2;
        field(f, QRectF(0, top, 80, 12), {QStringLiteral("NAZWA ŚRODKA TRWAŁEGO")},
              v("OKRESLENIE"));
        field(f, QRectF(80, top, 24, 12), {QStringLiteral("SYMBOL wg KŚT")}, v("KRST"));
        field(f, QRectF(104, top, 32, 12), {QStringLiteral("NUMER INWENTARZOWY")}, v("NUMEREWID"));
        field(f, QRectF(136, top, 24, 12), {QStringLiteral("DATA NABYCIA")}, v("DATANAB"));
        field(f, QRectF(160, top, w - 160, 12),
              {QStringLiteral("DATA PRZYJĘCIA"), QStringLiteral("DO UŻYWANIA")}, v("DATAPRZYJ"));
        field(f, QRectF(0, top + 12, 70, 12), {QStringLiteral("DOTYCHCZASOWE MIEJSCE UŻYWANIA")},
              v("MIEJSCE"));
        field(f, QRectF(70, top + 12, 70, 12), {QStringLiteral("NOWE MIEJSCE UŻYWANIA")},
              v("NOWEMIEJSCE"));
        field(f, QRectF(140, top + 12, w - 140, 12),
              {QStringLiteral("WARTOŚĆ POCZĄTKOWA"), QStringLiteral("ŚRODKA TRWAŁEGO [zł]")},
              v("WARTPOCZ"), Value::Amount);
        f.height = top + 24;
        return f;
    }

    // Drawn once after all the assets. The persons, commission and notes come from the last row's
    // details, so the details typed for earlier rows are not printed.
    Band summary(const Report& report, const QList<double>&, double w) const override
    {
        const Values v = last(report);
        Band f;
        field(f, QRectF(0, 4, 95, 14), {QStringLiteral("IMIĘ I NAZWISKO ZDAJĄCEGO")},
              v("OSOBA_ZDAJ"));
        field(f, QRectF(95, 4, w - 95, 14),
              {QStringLiteral("DATA ORAZ IMIĘ I NAZWISKO PRZYJMUJĄCEGO")},
              QStringLiteral("%1   %2").arg(v("DATA_PRZYJM"), v("OSOBA_PRZYJ")));
        field(f, QRectF(0, 18, w, 14), {QStringLiteral("IMIONA I NAZWISKA CZŁONKÓW KOMISJI")},
              QStringLiteral("1) %1        2) %2").arg(v("KOMISJA1"), v("KOMISJA2")));
        field(f, QRectF(0, 32, w, 26),
              {QStringLiteral("ADNOTACJE KOMISJI O STANIE PRZEKAZYWANEGO ŚRODKA TRWAŁEGO")},
              v("ADNOT_KOM"), Value::Wrapped);
        field(f, QRectF(0, 58, w, 20), {QStringLiteral("Adnotacje księgowe")}, v("ADNOT_KS"),
              Value::Wrapped);
        signatures(f, 80,
                   {QStringLiteral("Podpis zdającego"), QStringLiteral("Podpis przyjmującego"),
                    QStringLiteral("Podpis komisji")},
                   w);
        f.height = 98;
        return f;
    }

private:
    // With no rows, the static empty list keeps the reference in Values valid, and every field
    // prints empty.
    static Values last(const Report& report)
    {
        static const QVariantList none;
        const auto& blocks = report.table.blocks;
        const QVariantList& row =
            blocks.isEmpty() || blocks.last().rows.isEmpty() ? none : blocks.last().rows.last();
        return Values(report.table, row);
    }
};

// Each call makes a new design; hand-over is the default for any value other than the first two.
std::shared_ptr<const ReportDesign> designOf(AssetDocument document)
{
    switch (document) {
    case AssetDocument::Acceptance:
        return std::make_shared<AcceptanceDesign>();
    case AssetDocument::Liquidation:
        return std::make_shared<LiquidationDesign>();
    case AssetDocument::HandOver:
        break;
    }
    return std::make_shared<HandOverDesign>();
}

} // namespace

// Every row goes into one block, which the designs index by block and row; with no rows the table
// still has one empty block. The title is trimmed of surrounding whitespace.
ReportTable AssetDocumentsTable(const AssetDocumentData& data)
{
    ReportTable t;
    t.title = titleOf(data.document).trimmed();
    t.columns = memoryColumns(data.document);
    const qsizetype memory = t.columns.size();
    for (const QString& c : DetailColumns(data.document))
        t.columns << ReportColumn{c, isDateDetail(c) ? K::Date : K::Text};
    ReportBlock block;
    for (const AssetDocumentRow& r : data.rows) {
        QVariantList row;
        for (qsizetype i = 0; i < t.columns.size(); ++i) {
            const QString& name = t.columns[i].name;
            // Cells before the detail columns come from values and the rest from details, each by
            // name.
            QVariant value = i < memory ? r.values.value(name) : r.details.value(name);
            // Only the acceptance form has METODA, so only its method code is replaced by the
            // method's name.
            if (name == QLatin1String("METODA"))
                value = MethodName(value.toString());
            row << value;
        }
        block.rows << row;
    }
    t.blocks << block;
    return t;
}

// The table, the document's design and the given frame make up the report.
Report AssetDocumentsReport(const AssetDocumentData& data, const ReportFrame& frame)
{
    return Report{AssetDocumentsTable(data), designOf(data.document), frame};
}

} // namespace vorn
