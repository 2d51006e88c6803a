/*
 * Tests how named column values enter an asset card through ApplyCardColumns, how register files
 * are decoded and split into records, and how ImportAssetRegister takes a whole file. Table-driven
 * cases separate two outcomes: refusals the card returns as messages, and values it cannot take at
 * all, which arrive as a thrown ValidationError. The import tests check that a file is stored in
 * one step or not at all. When any row fails, no asset, no document number and no counter change
 * is left behind, including when another workstation stores a clashing number while the file is
 * read.
 */
#include "CardFixture.h"

#include "register/AssetCard.h"
#include "register/AssetCardInput.h"
#include "register/AssetImport.h"
#include "register/RegisterFile.h"
#include "support/StoreTestEnv.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class CardInputTest : public CardFixture
{
protected:
    // Fixing today at 15 February 2024 keeps the dates the card fills in reproducible across runs.
    std::unique_ptr<AssetCard> newCard()
    {
        CardOpening o;
        o.today = QDate(2024, 2, 15);
        return open(o);
    }

    // Counts stored assets so a test can prove a refused file left nothing behind.
    int assets() { return firm->scalar("SELECT COUNT(*) FROM F00004ST").toInt(); }
};

TEST_F(CardInputTest, ColumnsGoThroughTheFieldsInTheCardsOrder)
{
    auto card = newCard();
    // The rate is given after the symbol, so it stays; the current value and the tax
    // column follow the initial value; the opening balance gives the accumulated
    // depreciation.
    const Row given({{"OKRESLENIE", "Prasa"},
                     {"NUMER_EWID", "ST/7"},
                     {"KRST", "491"},
                     {"STAWKA", 10.0},
                     {"WARTOSC_POCZ", 20000.0},
                     {"POD_METODA_AMORT", "L"},
                     {"POD_STAWKA", 20.0},
                     {"BOB", "T"},
                     {"KWOTABOB", 4000.0},
                     {"ULGA", 1000.0},
                     {"ZAKTUAL_UMORZ", 5000.0},
                     {"POCZ_AMORTYZACJI", QDate(2024, 1, 1)},
                     {"POCZ_AMORT_R", QDate(2023, 3, 1)},
                     {"DATA_NABYCIA", QDate(2023, 2, 1)},
                     {"DATA_PRZYJ", QDate(2023, 2, 20)},
                     {"IDRODZ", 6},
                     {"KOD", QVariant()}});
    // No returned refusal means every column was taken in the card's own field order, not in the
    // order given.
    EXPECT_EQ(ApplyCardColumns(*card, given), std::nullopt);
    const Row& a = card->asset();
    EXPECT_DOUBLE_EQ(a.num("STAWKA"), 10.0);
    // KST_VER is not among the given columns; the card sets it once the symbol is accepted.
    EXPECT_EQ(a.integer("KST_VER"), 1);
    EXPECT_DOUBLE_EQ(a.num("WART_ZAKT"), 20000.0);
    EXPECT_DOUBLE_EQ(a.num("POD_WARTOSC_POCZ"), 20000.0);
    EXPECT_DOUBLE_EQ(a.num("POD_STAWKA"), 20.0);
    EXPECT_DOUBLE_EQ(a.num("DOTYCHCZAS_UMORZ"), 5000.0); // 4,000.00 + 1,000.00
    // IDRODZ 6 sits under top node 1 in the fixture tree, and the card derives RODZ from that.
    EXPECT_EQ(a.str("RODZ"), "R");
    EXPECT_TRUE(card->taxOn());
    // The tax start is copied from the book start when the switch goes on; the one month
    // after acceptance holds (1 January 2024 after 20 February 2023).
    EXPECT_EQ(card->check(), std::nullopt);
}

// Three cases share this text, and each expects it thrown, not returned.
const char kNotMoneyText[] = "Kwota w polu WARTOSC_POCZ musi mieć najwyżej dwa miejsca po "
                             "przecinku i nie może przekraczać 999 999 999 999,99.";

// When both refusal and thrown are null, the case expects the columns to be taken without
// complaint.
struct InputCase
{
    const char* name;
    QVariantMap given;
    bool accepted;       // an accepted asset is edited instead of a new one
    const char* refusal; // the card's refusal
    const char* thrown;  // what the card cannot take at all
};

// Lets test output name a failing case by its name instead of dumping the struct.
void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class CardInputCases : public CardInputTest, public ::testing::WithParamInterface<InputCase>
{
};

TEST_P(CardInputCases, Refused)
{
    const InputCase& c = GetParam();
    std::unique_ptr<AssetCard> card;
    // An accepted case stores the fixture asset with one type-1 event on its acceptance date and
    // edits it. The other cases start from a fresh card.
    if (c.accepted) {
        const qint64 id = storeAsset(enteredAsset());
        storeEvent(id, 1, QDate(2024, 2, 15));
        card = openEdit(id);
    } else {
        card = newCard();
    }
    try {
        const auto refusal = ApplyCardColumns(*card, Row(c.given));
        // Reaching this line after a case that expects a throw fails the test.
        EXPECT_FALSE(c.thrown) << "nothing thrown";
        // A missing refusal is compared as an empty string, so a case with a null refusal fails if
        // the card returns any message.
        EXPECT_EQ(refusal ? refusal->message : QString(),
                  QString::fromUtf8(c.refusal ? c.refusal : ""));
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.thrown ? c.thrown : ""));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CardInputCases, ::testing::Values(
    InputCase{"column_the_card_lacks", {{"KOD", "P"}}, false, nullptr,
              "Pole KOD nie występuje na karcie środka."},
    InputCase{"no_such_column", {{"KOLOR", "zielony"}}, false, nullptr,
              "Pole KOLOR nie występuje na karcie środka."},
    InputCase{"text_too_long", {{"KRST", "49101"}}, false, nullptr,
              "Tekst w polu KRST jest dłuższy niż 4 znaków."},
    InputCase{"unknown_method", {{"METODA_AMORT", "X"}}, false, nullptr,
              "Nieznana metoda amortyzacji w polu METODA_AMORT: X."},
    InputCase{"unknown_frequency", {{"CZESTOTL_ODPISOW", "T"}}, false, nullptr,
              "Nieznana częstotliwość odpisów w polu CZESTOTL_ODPISOW: T."},
    InputCase{"months_beyond_twelve", {{"MIESIACE_UZYTK", 4096}}, false, nullptr,
              "Pole MIESIACE_UZYTK przyjmuje maskę miesięcy od 0 do 4095."},
    InputCase{"tax_field_without_tax", {{"POD_STAWKA", 10.0}}, false,
              "Pole POD_STAWKA należy do amortyzacji podatkowej, a środek jej nie ma "
              "(POD_METODA_AMORT).", nullptr},
    InputCase{"rate_of_a_one_off_method", {{"METODA_AMORT", "J"}, {"STAWKA", 50.0}}, false,
              "Pole STAWKA nie może być zmienione.", nullptr},
    InputCase{"rate_of_a_one_off_method_as_the_card_sets_it",
              {{"METODA_AMORT", "J"}, {"STAWKA", 100.0}}, false, nullptr, nullptr},
    InputCase{"computed_differs", {{"ZAKTUAL_UMORZ", 100.0}}, false,
              "Pole ZAKTUAL_UMORZ jest wyliczane przez kartę środka: 0.", nullptr},
    InputCase{"opening_balance_above_the_value",
              {{"WARTOSC_POCZ", 100.0}, {"BOB", "T"}, {"KWOTABOB", 150.0}}, false,
              "Suma kwot bilansu otwarcia przekracza wartość zaktualizowaną środka.", nullptr},
    InputCase{"unknown_symbol", {{"KRST", "999"}}, false,
              "Wprowadzony symbol nie znajduje się w wybranej tabeli KŚT.", nullptr},
    InputCase{"no_such_place", {{"IDUZYT", 42}}, false, nullptr,
              "Nie ma miejsca użytkowania o numerze 42."},
    InputCase{"value_of_an_accepted_asset", {{"WARTOSC_POCZ", 13000.0}}, true,
              "Pole WARTOSC_POCZ nie może być zmienione.", nullptr},
    InputCase{"name_of_an_accepted_asset", {{"OKRESLENIE", "Tokarka CNC"}}, true,
              "Pole OKRESLENIE nie może być zmienione.", nullptr},
    InputCase{"same_name_of_an_accepted_asset", {{"OKRESLENIE", "Tokarka"}, {"ID", 1}}, true,
              nullptr, nullptr},
    InputCase{"rate_of_an_accepted_asset", {{"STAWKA", 12.0}}, true, nullptr, nullptr},
    InputCase{"tax_switched_on_after_acceptance", {{"POD_METODA_AMORT", "L"}}, true,
              "Pole POD_METODA_AMORT nie może być zmienione.", nullptr},
    // What no field holds: a fraction of a grosz (the value kept unrounded beside a rounded
    // current value), a sum beyond the register, a control character in a one-line text.
    InputCase{"amount_in_whole_grosze", {{"WARTOSC_POCZ", 1250.41}}, false, nullptr, nullptr},
    InputCase{"amount_with_a_fraction_of_a_grosz", {{"WARTOSC_POCZ", 1250.405}}, false,
              nullptr, kNotMoneyText},
    InputCase{"amount_beyond_the_register", {{"WARTOSC_POCZ", 1e15}}, false, nullptr,
              kNotMoneyText},
    InputCase{"amount_not_a_number", {{"WARTOSC_POCZ", std::nan("")}}, false, nullptr,
              kNotMoneyText},
    // Amounts and rates are refused as they enter, in the card's words.
    InputCase{"current_value_negative", {{"WARTOSC_POCZ", 1000.0}, {"WART_ZAKT", -2147483649.0}},
              false, "Ujemna wartość.", nullptr},
    InputCase{"current_value_unrelated", {{"WARTOSC_POCZ", 1000.0}, {"WART_ZAKT", 2500.0}}, false,
              "Zaktualizowana wartość początkowa środka nieprzyjętego do programu musi być "
              "równa wartości początkowej.", nullptr},
    InputCase{"current_value_as_the_initial", {{"WARTOSC_POCZ", 1000.0}, {"WART_ZAKT", 1000.0}},
              false, nullptr, nullptr},
    InputCase{"initial_value_negative", {{"WARTOSC_POCZ", -1000.0}}, false, "Ujemna wartość.",
              nullptr},
    InputCase{"tax_current_value_negative", {{"POD_METODA_AMORT", "L"}, {"WARTOSC_POCZ", 1000.0},
              {"POD_WARTOSC_ZAKT", -5.0}}, false, "Ujemna wartość.", nullptr},
    InputCase{"tax_initial_value_of_its_own", {{"POD_METODA_AMORT", "L"}, {"WARTOSC_POCZ", 1000.0},
              {"POD_WARTOSC_POCZ", 900.0}}, false, nullptr, nullptr},
    InputCase{"rate_negative", {{"STAWKA", -10.0}}, false,
              "Ujemna stawka amortyzacji księgowej.", nullptr},
    InputCase{"initial_write_off_negative", {{"WARTOSC_POCZ", 1000.0}, {"ODPIS_JEDN_TRYB", 1},
              {"ODPIS_JEDN", -300.0}}, false,
              "Kwota odpisu początkowego 30% nie może być ujemna.", nullptr},
    InputCase{"tab_in_a_name", {{"OKRESLENIE", "Prasa\tCNC"}}, false, nullptr,
              "Tekst w polu OKRESLENIE zawiera znak sterujący (podział wiersza, tabulację, "
              "znak zmiany kierunku pisma)."},
    InputCase{"nul_in_a_number", {{"NUMER_EWID", QString("ST") + QChar(0) + "7"}}, false,
              nullptr, "Tekst w polu NUMER_EWID zawiera znak sterujący (podział wiersza, "
              "tabulację, znak zmiany kierunku pisma)."},
    InputCase{"line_break_in_remarks", {{"UWAGI", "przy oknie\nod ulicy"}}, false, nullptr,
              "Tekst w polu UWAGI zawiera znak sterujący (podział wiersza, tabulację, znak "
              "zmiany kierunku pisma)."}));
// clang-format on

TEST(RegisterFile, DecodingAndRecords)
{
    // "Łódź" in Windows-1250 and in UTF-8 with its mark.
    EXPECT_EQ(DecodeRegisterText(QByteArray("\xA3\xF3"
                                            "d\x9F"))
                  .text,
              QString::fromUtf8("Łódź"));
    // The byte order mark is dropped and the text is read as UTF-8, giving the same result as the
    // Windows-1250 bytes above.
    EXPECT_EQ(DecodeRegisterText(QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                                            "d\xC5\xBA"))
                  .text,
              QString::fromUtf8("Łódź"));

    // The input has a CRLF line end, an empty second line that yields no record, a quoted field
    // holding a semicolon and a line break, and doubled quotation marks that stand for one.
    const QList<FileRecord> records =
        SplitRecords(QStringLiteral("A;B\r\n\r\n\"x;y\";\"wiersz\ndrugi \"\"cytat\"\"\"\n1;2\n"));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].fields, QStringList({"A", "B"}));
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[1].fields, QStringList({"x;y", "wiersz\ndrugi \"cytat\""}));
    EXPECT_EQ(records[2].line, 5);
    EXPECT_EQ(records[2].fields, QStringList({"1", "2"}));
    EXPECT_FALSE(records[2].openQuote);

    // A quotation mark never closed takes the rest of the file into its field.
    const QList<FileRecord> open = SplitRecords(QStringLiteral("A;B\n1;\"2\n3;4\n"));
    // The header line is the only complete record. The second record holds the open field to the
    // end of the input.
    ASSERT_EQ(open.size(), 2);
    EXPECT_FALSE(open[0].openQuote);
    EXPECT_TRUE(open[1].openQuote);
    // The swallowed text keeps the following line and the final line break, as the import test on
    // unclosed quotes relies on.
    EXPECT_EQ(open[1].fields, QStringList({"1", "2\n3;4\n"}));
}

// One file's bytes with the encoding and text expected from decoding.
struct EncodingCase
{
    const char* name;
    QByteArray bytes;
    RegisterEncoding encoding;
    // A null text marks a file expected to be refused, for which only strayLine is checked.
    const char* text; // UTF-8; nullptr: not read
    // 0 means no line was found holding a byte foreign to the detected encoding.
    int strayLine;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised over raw files, with no store needed.
class RegisterEncodingCases : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(RegisterEncodingCases, Decoded)
{
    const EncodingCase& c = GetParam();
    const RegisterText t = DecodeRegisterText(c.bytes);
    EXPECT_EQ(t.strayLine, c.strayLine);
    // Encoding and text are not compared for files that are not read.
    if (!c.text)
        return;
    EXPECT_EQ(t.encoding, c.encoding);
    EXPECT_EQ(t.text, QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, RegisterEncodingCases, ::testing::Values(
    EncodingCase{"utf8", "\xC5\xBB\xC3\xB3\xC5\x82ta \xC5\x82\xC3\xB3""d\xC5\xBA",
                 RegisterEncoding::Utf8, "Żółta łódź", 0},
    EncodingCase{"utf8_with_its_mark", "\xEF\xBB\xBF""A;B\n", RegisterEncoding::Utf8, "A;B\n", 0},
    EncodingCase{"windows_1250", "\xAF\xF3\xB3ta \xB3\xF3""d\x9F", RegisterEncoding::Windows1250,
                 "Żółta łódź", 0},
    // "SPÓŁKA" in Windows-1250 holds the bytes of a well-formed UTF-8 letter (D3 A3, Cyrillic).
    EncodingCase{"windows_1250_in_capitals", "SP\xD3\xA3KA \xAF\xD3\xA3TA\n",
                 RegisterEncoding::Windows1250, "SPÓŁKA ŻÓŁTA\n", 0},
    EncodingCase{"windows_1250_dash_and_quotes", "\x84Tokarka\x94 \x96 hala",
                 RegisterEncoding::Windows1250, "„Tokarka” – hala", 0},
    // A UTF-8 file with one byte of Windows-1250 typed into it on its third line.
    EncodingCase{"utf8_with_a_stray_byte",
                 "A;B\n\xC5\xBB\xC3\xB3\xC5\x82ta;1\n\xB3\xC3\xB3""d\xC5\xBA;2\n",
                 RegisterEncoding::Utf8, nullptr, 3},
    EncodingCase{"utf8_cut_in_the_middle_of_a_letter", "Tokarka \xC5\x82\n\xC5",
                 RegisterEncoding::Utf8, nullptr, 2}));
// clang-format on

class ImportTest : public CardInputTest
{
protected:
    // Every import here uses the KST 2000 table and 15 May 2024 as today, which sets the defaults
    // in HeaderAndEncoding.
    ImportOutcome import(const QByteArray& file)
    {
        ImportOptions o;
        o.classification = ClassificationTable::Kst2000;
        o.today = QDate(2024, 5, 15);
        return ImportAssetRegister(*workplace, file, o);
    }
    // Turns problems into their texts so whole lists can be compared and printed on failure.
    QStringList problems(const ImportOutcome& outcome)
    {
        QStringList out;
        for (const ImportProblem& p : outcome.problems)
            out << p.text();
        return out;
    }
};

// Two machines brought with their depreciation so far as an opening balance on 1 January
// 2024, the first with tax depreciation too.
const char kGoodFile[] =
    "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;IDUZYT;IDRODZ;KRST;WARTOSC_POCZ;STAWKA;"
    "POCZ_AMORT_R;POCZ_AMORTYZACJI;BOB;KWOTABOB;POD_METODA_AMORT;POD_STAWKA;DOWOD_NABYCIA\n"
    "Tokarka;ST/10;15-03-2021;2021-03-20;hala;Maszyny;491;12 000,00;10;01-04-2021;01-01-2024;T;"
    "3300,00;L;14;FV 1/2021\n"
    "\"Prasa; 40 t\";ST/11;2022-06-01;01-06-2022;1;6;;8000.5;20;01-07-2022;01-01-2024;T;2400;;;\n";

TEST_F(ImportTest, GoodFileSavedInOneStep)
{
    // Setting the counter to 40 makes the two new assets 41 and 42, and afterwards the counter
    // holds the last id used, 42.
    firm->exec("UPDATE F00013ST SET NUMER = 40 WHERE ID = 1");
    const ImportOutcome outcome = import(kGoodFile);
    ASSERT_TRUE(outcome.problems.isEmpty()) << problems(outcome).join('\n').toStdString();
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(outcome.firstId, 41);
    EXPECT_EQ(outcome.lastId, 42);

    const Row lathe = storedAsset(41);
    EXPECT_EQ(lathe.str("OKRESLENIE"), "Tokarka");
    // The file gives the lowercase hala; it resolves to the fixture place Hala, id 1.
    EXPECT_EQ(lathe.integer("IDUZYT"), 1);
    // The kind is given by name, Maszyny, and stored as its id 6.
    EXPECT_EQ(lathe.integer("IDRODZ"), 6);
    EXPECT_EQ(lathe.str("RODZ"), "R");
    EXPECT_EQ(lathe.integer("KST_VER"), 1);
    EXPECT_DOUBLE_EQ(lathe.num("STAWKA"), 10.0); // given after the symbol's 14 %
    EXPECT_DOUBLE_EQ(lathe.num("WART_ZAKT"), 12000.0);
    EXPECT_DOUBLE_EQ(lathe.num("ZAKTUAL_UMORZ"), 3300.0);
    // The tax current value follows the initial value of 12,000.00, as the book one does.
    EXPECT_DOUBLE_EQ(lathe.num("POD_WARTOSC_ZAKT"), 12000.0);
    EXPECT_DOUBLE_EQ(lathe.num("POD_ZAKTUAL_UMORZ"), 3300.0); // copied with the switch
    EXPECT_DOUBLE_EQ(lathe.num("POD_STAWKA"), 14.0);
    EXPECT_EQ(lathe.date("DATA_PRZYJ"), QDate(2021, 3, 20));
    EXPECT_EQ(lathe.str("BOB"), "T");
    // The file has no such column, so this is the card's value for a new asset, the same as in
    // enteredAsset.
    EXPECT_EQ(lathe.integer("MIESIACE_UZYTK"), 4095);

    const Row press = storedAsset(42);
    // Quoting keeps the semicolon inside the name.
    EXPECT_EQ(press.str("OKRESLENIE"), "Prasa; 40 t");
    // A dot decimal point is read as well as a comma.
    EXPECT_DOUBLE_EQ(press.num("WARTOSC_POCZ"), 8000.5);
    // The press's empty tax method leaves tax depreciation off.
    EXPECT_TRUE(press.isNull("POD_METODA_AMORT"));
    EXPECT_EQ(firm->scalar("SELECT NUMER FROM F00013ST WHERE ID = 1").toInt(), 42);
    // Only the lathe has a document of purchase; the press's empty DOWOD_NABYCIA adds no row,
    // hence the count of 1.
    EXPECT_EQ(firm->scalar("SELECT NUMER FROM F00018ST WHERE ID_SRODKA = 41").toString(),
              "FV 1/2021");
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00018ST").toInt(), 1);
}

TEST_F(ImportTest, FileWithABadRowIsRefusedWhole)
{
    storeAsset(enteredAsset()); // ST/1
    // The counter is read before the import so the test can prove the refused file did not advance
    // it.
    const QVariant counter = firm->scalar("SELECT NUMER FROM F00013ST WHERE ID = 1");
    const QByteArray file =
        "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;WARTOSC_POCZ;STAWKA;IDUZYT\n"
        "Dobry;ST/20;01-02-2024;15-02-2024;1000;10;Hala\n"
        ";ST/21;01-02-2024;15-02-2024;1000;10;Hala\n"
        "Dubel;ST/20;01-02-2024;15-02-2024;1000;10;Hala\n"
        "Stary numer;ST/1;01-02-2024;15-02-2024;1000;10;Hala\n"
        "Zła data;ST/22;31-02-2024;15-02-2024;1000;10;Hala\n"
        "Złe miejsce;ST/23;01-02-2024;15-02-2024;1000;10;Piwnica\n"
        "Zła kwota;ST/24;01-02-2024;15-02-2024;1 000,0,0;10;Hala\n"
        "Za krótki;ST/25\n";
    const ImportOutcome outcome = import(file);
    EXPECT_FALSE(outcome.saved);
    // Rows are numbered with the header as row 1. Row 2 is valid and yet not stored. A number
    // repeated within the file is reported on the later row (4), while row 5 clashes with the
    // asset already stored. All problems are reported together, not only the first.
    EXPECT_EQ(problems(outcome),
              QStringList({"Wiersz 3, OKRESLENIE: Musisz podać określenie środka.",
                           "Wiersz 4, NUMER_EWID: Numer ewidencyjny musi być unikalny.",
                           "Wiersz 5, NUMER_EWID: Numer ewidencyjny musi być unikalny.",
                           "Wiersz 6, DATA_NABYCIA: " + importtext::kBadFileDate,
                           "Wiersz 7, IDUZYT: Nie ma miejsca użytkowania \"Piwnica\".",
                           "Wiersz 8, WARTOSC_POCZ: " + importtext::kBadFileAmount,
                           "Wiersz 9: Wiersz ma 2 pól, a nagłówek 7."}));
    // Only the asset stored before the import remains.
    EXPECT_EQ(assets(), 1);
    EXPECT_EQ(firm->scalar("SELECT NUMER FROM F00013ST WHERE ID = 1"), counter);
}

// A value refused as it enters names its column: a negative current value, one unrelated to
// the initial value, a negative rate.
TEST_F(ImportTest, ValuesRefusedAsTheyEnterNameTheirColumn)
{
    // Each refusal is reported under the column that carried the value. Row 5 is valid but is not
    // stored because the others fail.
    const QByteArray file = "OKRESLENIE;NUMER_EWID;DATA_PRZYJ;WARTOSC_POCZ;WART_ZAKT;STAWKA\n"
                            "Ujemna;ST/40;15-05-2024;1000;-2147483649;10\n"
                            "Obca;ST/41;15-05-2024;1000;2500;10\n"
                            "Stawka;ST/42;15-05-2024;1000;1000;-10\n"
                            "Dobra;ST/43;15-05-2024;1000;1000;10\n";
    const ImportOutcome outcome = import(file);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(problems(outcome),
              QStringList({"Wiersz 2, WART_ZAKT: Ujemna wartość.",
                           "Wiersz 3, WART_ZAKT: Zaktualizowana wartość początkowa środka "
                           "nieprzyjętego do programu musi być równa wartości początkowej.",
                           "Wiersz 4, STAWKA: Ujemna stawka amortyzacji księgowej."}));
    EXPECT_EQ(assets(), 0);
}

// Another workstation stores an asset numbered ST/10 while the file is being read, after the
// first row's number was found free (here: as the second row's card opens). The write finds
// it: the file is refused whole naming that row, nothing of it is stored, no failure window.
TEST_F(ImportTest, NumberStoredElsewhereWhileTheFileIsReadRefusesTheFile)
{
    // Counts checks of the new-record right and runs otherSaves on the third. Per the inline note,
    // that is when the second row's card opens, after the first row's number has already been
    // found free.
    struct RacingRights : RightsWithout
    {
        std::function<void()> otherSaves;
        mutable int newAssetChecks = 0;
        bool HasFirmRight(int n, UserMessages* tell) const override
        {
            // The import's own check, the first row's card, the second row's card.
            if (n == kRightNewRecord && ++newAssetChecks == 3)
                otherSaves();
            return RightsWithout::HasFirmRight(n, tell);
        }
    } racing;
    // Stores an asset under ST/10, the number the first file row carries.
    racing.otherSaves = [&] {
        Row other = enteredAsset();
        other.set("NUMER_EWID", "ST/10");
        storeAsset(other);
    };
    // The same firm, year and user as the fixture, but with the racing rights.
    Workplace place{*firm, global.get(), workplace->year, workplace->user, racing, messages};
    ImportOptions o;
    o.classification = ClassificationTable::Kst2000;
    o.today = QDate(2024, 5, 15);

    const ImportOutcome outcome = ImportAssetRegister(place, kGoodFile, o);
    // Exactly three checks show the clashing store happened once, between the number check and the
    // write.
    EXPECT_EQ(racing.newAssetChecks, 3);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(problems(outcome),
              QStringList{"Wiersz 2, NUMER_EWID: Numer ewidencyjny musi być unikalny."});
    // Only the other workstation's asset survives; none of the file's rows is stored.
    EXPECT_EQ(assets(), 1); // the other workstation's
    // The first row's document number was not written either.
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00018ST").toInt(), 0);
    // The clash is reported only as an import problem, not through the user's message sink.
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ImportTest, HeaderAndEncoding)
{
    EXPECT_EQ(problems(import("OKRESLENIE;KOLOR\nA;B\n")),
              QStringList{"Wiersz 1: Nieznane pole w nagłówku: KOLOR."});
    // IDs are assigned by the program, so a file may not carry that column.
    EXPECT_EQ(problems(import("ID;OKRESLENIE\n1;A\n")),
              QStringList{"Wiersz 1, ID: Pole ID nadaje program; plik nie może go zawierać."});
    // A header without data rows is refused as empty.
    EXPECT_EQ(problems(import("OKRESLENIE\n")),
              QStringList{"Wiersz 1: Plik nie zawiera żadnego środka."});
    // The last field's quotation mark is never closed: its text would be "10\n" and pass as
    // the rate 10.
    EXPECT_EQ(problems(import("OKRESLENIE;STAWKA\nPrasa;\"10\n")),
              QStringList{"Wiersz 2: Cudzysłów otwarty w tym wierszu nie został zamknięty do "
                          "końca pliku."});
    // None of the four refused files stored anything.
    EXPECT_EQ(assets(), 0);

    // Windows-1250: "Magazyn Łódź" names a place and the asset.
    InsertRow(*firm, "F00003ST",
              {{"ID", 2}, {"ID_PARENT", 0}, {"NAZWA", "Magazyn Łódź"}, {"USUNIETA", "N"}});
    const QByteArray file = "OKRESLENIE;NUMER_EWID;IDUZYT;WARTOSC_POCZ;STAWKA;DATA_PRZYJ\n"
                            "W\xF3zek;ST/30;Magazyn \xA3\xF3"
                            "d\x9F;2500;20;15-05-2024\n";
    const ImportOutcome outcome = import(file);
    ASSERT_TRUE(outcome.saved) << problems(outcome).join('\n').toStdString();
    // A file read as Windows-1250 is still saved, with a notice saying so.
    EXPECT_EQ(outcome.notices, QStringList{importtext::kReadAsWindows1250});
    const Row cart = storedAsset(outcome.firstId);
    EXPECT_EQ(cart.str("OKRESLENIE"), QString::fromUtf8("Wózek"));
    EXPECT_EQ(cart.integer("IDUZYT"), 2);
    // What the card fills for a new asset: bought today, depreciated from next month.
    EXPECT_EQ(cart.date("DATA_NABYCIA"), QDate(2024, 5, 15));
    // With today at 15 May 2024, depreciation starts on the first of the next month, 1 June.
    EXPECT_EQ(cart.date("POCZ_AMORTYZACJI"), QDate(2024, 6, 1));
}

// What a Polish spreadsheet writes: its byte order mark, dates with dots, amounts with
// spaces between thousands (plain, no-break, narrow no-break), "zł" and a single decimal.
TEST_F(ImportTest, WhatAPolishSpreadsheetWritesIsTaken)
{
    const QByteArray file = "\xEF\xBB\xBFOKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;"
                            "WARTOSC_POCZ;STAWKA\n"
                            "Prasa;ST/60;01.02.2024;1.2.2024;12 300,00 z\xC5\x82;10\n"
                            "Tokarka;ST/61;2024-02-01;01-02-2024;12300,5;10,5\n"
                            "Wiertarka;ST/62;01.02.2024;01.02.2024;"
                            "1\xC2\xA0"
                            "250,40\xC2\xA0z\xC5\x82;20\n"
                            "Szlifierka;ST/63;01.02.2024;01.02.2024;2\xE2\x80\xAF"
                            "500 PLN;20\n";
    const ImportOutcome outcome = import(file);
    ASSERT_TRUE(outcome.saved) << problems(outcome).join('\n').toStdString();
    // A UTF-8 file with its mark gives no notices.
    EXPECT_TRUE(outcome.notices.isEmpty());
    // Dates with dots or dashes and with or without leading zeros all give 1 February 2024.
    // 12300,5 gives 12,300.50, and the currency markers are dropped.
    const QList<std::pair<QDate, double>> expected{{QDate(2024, 2, 1), 12300.00},
                                                   {QDate(2024, 2, 1), 12300.50},
                                                   {QDate(2024, 2, 1), 1250.40},
                                                   {QDate(2024, 2, 1), 2500.00}};
    for (int i = 0; i < expected.size(); ++i) {
        const Row a = storedAsset(outcome.firstId + i);
        EXPECT_EQ(a.date("DATA_NABYCIA"), expected[i].first) << i;
        EXPECT_EQ(a.date("DATA_PRZYJ"), expected[i].first) << i;
        EXPECT_DOUBLE_EQ(a.num("WARTOSC_POCZ"), expected[i].second) << i;
        // For each asset not yet accepted, the current value equals the initial value.
        EXPECT_DOUBLE_EQ(a.num("WART_ZAKT"), expected[i].second) << i;
    }
    // A comma decimal is read in the rate too: 10,5 gives 10.5.
    EXPECT_DOUBLE_EQ(storedAsset(outcome.firstId + 1).num("STAWKA"), 10.5);
}

// "Żółta łódź" written in UTF-8 with a byte of Windows-1250 on the third line: the file is
// refused naming that line, instead of being read whole as Windows-1250 and stored garbled.
TEST_F(ImportTest, Utf8FileWithAStrayByteIsRefusedNamingItsLine)
{
    const QByteArray file = "OKRESLENIE;NUMER_EWID;DATA_PRZYJ;WARTOSC_POCZ;STAWKA\n"
                            "\xC5\xBB\xC3\xB3\xC5\x82ta \xC5\x82\xC3\xB3"
                            "d\xC5\xBA;ST/70;"
                            "15-05-2024;1000;10\n"
                            "Bia\xB3y;ST/71;15-05-2024;1000;10\n";
    // Row 2 is well-formed UTF-8 but is not stored, because the file is refused whole.
    const ImportOutcome outcome = import(file);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(problems(outcome),
              QStringList{"Wiersz 3: Plik jest zapisany w UTF-8, ale ten wiersz zawiera bajt spoza "
                          "tego kodowania (0xB3). Zapisz plik ponownie jako UTF-8 albo "
                          "Windows-1250."});
    EXPECT_EQ(assets(), 0);
}

} // namespace
