/*
 * Checks JpkStKrSchemaProblems by writing XML files into a temporary directory and passing their
 * path. FileWith builds each file from one template, a fixed header and two asset rows filled in
 * by byte replacement, so each test changes only the values it is about. A file whose values match
 * the fixed row gives an empty list. Each problem string starts with a Polish prefix naming the
 * asset row or the header, then the element, and the tests match only that prefix.
 */
#include "reports/JpkStKrFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn {
namespace {

// A file of two rows: the second, ST/9, with a rate above 100 % and an unknown document kind.
QByteArray FileWith(const QByteArray& rate, const QByteArray& kind)
{
    // Row template with three placeholders: %1 is the inventory number, %2 the E_10A value and %3
    // the E_6 value. They are filled with QByteArray::replace, not arg, because the text also
    // holds other percent-free markup that arg would not touch anyway and the data is bytes, not
    // QString.
    const QByteArray row = R"x(<ST_KR><E_1>%1</E_1><E_2>2026-03-20</E_2><E_4>2026-04-01</E_4>
<E_5>OT 12/2026</E_5>
<E_6>%3</E_6>
<E_7>Wózek widłowy</E_7><E_9_1>L</E_9_1>
<E_10A>%2</E_10A>
<E_10B>16800.00</E_10B><E_12>120000.00</E_12><E_17>M</E_17><E_19>12600.00</E_19>
<E_20>12600.00</E_20><E_21>120000.00</E_21><E_25A>20.00</E_25A><E_25B>24000.00</E_25B>
<E_26>18000.00</E_26><E_27>18000.00</E_27><E_32>2</E_32></ST_KR>
)x";
    // QByteArray(row) takes a copy because replace changes its object in place and row is const;
    // each call therefore starts from the untouched template.
    const auto rowOf = [&row](const char* number, const QByteArray& r, const QByteArray& k) {
        return QByteArray(row).replace("%1", number).replace("%2", r).replace("%3", k);
    };
    // The header and company data come first, then ST/1 with fixed values ("14.00", "F") and ST/9
    // with the caller's values, then the closing tag.
    return R"x(<?xml version="1.0" encoding="UTF-8"?>
<JPK xmlns="http://jpk.mf.gov.pl/wzor/2024/04/24/04242/" xmlns:etd="http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/">
<Naglowek><KodFormularza kodSystemowy="JPK_ST_KR (1)" wersjaSchemy="1-0">JPK_ST</KodFormularza>
<WariantFormularza>1</WariantFormularza><CelZlozenia>1</CelZlozenia>
<DataWytworzeniaJPK>2027-03-15T10:00:00</DataWytworzeniaJPK><RokDataOd>2026-01-01</RokDataOd>
<RokDataDo>2026-12-31</RokDataDo><DomyslnyKodWaluty>PLN</DomyslnyKodWaluty>
<KodUrzedu>1471</KodUrzedu></Naglowek>
<Podmiot1><IdentyfikatorPodmiotu><etd:NIP>1234563218</etd:NIP>
<etd:PelnaNazwa>Przykład Sp. z o.o.</etd:PelnaNazwa></IdentyfikatorPodmiotu>
<Adres><AdresPol><etd:KodKraju>PL</etd:KodKraju><etd:Wojewodztwo>mazowieckie</etd:Wojewodztwo>
<etd:Powiat>Warszawa</etd:Powiat><etd:Gmina>Warszawa</etd:Gmina><etd:NrDomu>1</etd:NrDomu>
<etd:Miejscowosc>Warszawa</etd:Miejscowosc><etd:KodPocztowy>00-001</etd:KodPocztowy>
</AdresPol></Adres></Podmiot1>
)x" + rowOf("ST/1", "14.00", "F") +
           rowOf("ST/9", rate, kind) + "</JPK>\n";
}

// The QFile closes when it goes out of scope at the return, so the bytes are on disk before the
// checker opens the path. EXPECT_TRUE is used because gtest's ASSERT macros only work in functions
// returning void.
QString Written(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("jpk.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(JpkSchemaCheck, ValidFilePasses)
{
    QTemporaryDir dir;
    // "14.00" and "F" are the values of the fixed ST/1 row, so both rows are valid and no problem
    // is expected.
    EXPECT_EQ(JpkStKrSchemaProblems(Written(dir, FileWith("14.00", "F"))), QStringList());
}

// Each refusal names the asset by its inventory number and the element, in Polish.
TEST(JpkSchemaCheck, RefusalNamesTheAssetAndTheElement)
{
    QTemporaryDir dir;
    // Only ST/9 carries the bad values, so both problems name ST/9. The expected order, E_6 then
    // E_10A, follows the order of those elements in the row.
    const QStringList problems = JpkStKrSchemaProblems(Written(dir, FileWith("120.00", "Z")));
    // On failure the whole list is printed, one problem per line.
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(
        QStringLiteral("Środek o numerze inwentarzowym ST/9, element E_6: wartość niezgodna ze "
                       "schematem JPK_ST_KR")))
        << problems.at(0).toStdString();
    EXPECT_TRUE(problems.at(1).startsWith(
        QStringLiteral("Środek o numerze inwentarzowym ST/9, element E_10A:")))
        << problems.at(1).toStdString();
}

// The list of tax offices is a stand-in: any four digits pass, anything else does not.
TEST(JpkSchemaCheck, TaxOfficeCodeIsFourDigits)
{
    QTemporaryDir dir;
    QByteArray text = FileWith("14.00", "F");
    // Only the header value changes, so exactly one problem, naming the header rather than an
    // asset, is expected.
    text.replace("<KodUrzedu>1471</KodUrzedu>", "<KodUrzedu>14X1</KodUrzedu>");
    const QStringList problems = JpkStKrSchemaProblems(Written(dir, text));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.at(0).startsWith(QStringLiteral("Nagłówek lub dane firmy, element "
                                                         "KodUrzedu:")))
        << problems.at(0).toStdString();
}

} // namespace
} // namespace vorn
