/*
 * Tests "plan compute" as a pure calculation. It reads one JSON object on standard input, holding
 * fiscal years, the year, the kind, the operation date, the asset row and its events, and prints
 * the year's plan as JSON. RunCli() here starts the program directly, with no installation behind
 * it. Input() gives a valid base object, and Changed() and AssetChanged() alter one part of it for
 * each parameterised bad case. Every bad case must end normally with exit code 2, nothing on
 * standard output and the given message on standard error.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

// out is kept as raw bytes so it can be parsed as JSON without first decoding it.
struct CliRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QString err;
};

CliRun RunCli(const QStringList& arguments, const QByteArray& input)
{
    // The build folder from the test environment; the path known at build time otherwise.
    const QString binaryDir = qEnvironmentVariable("VORN_TEST_BINARY_DIR");
    // If VORN_TEST_BINARY_DIR is set, the program under that build folder is used; otherwise the
    // compiled-in path is used.
    const QString program = binaryDir.isEmpty()
                                ? QStringLiteral(VORN_CLI_PROGRAM)
                                : binaryDir + QStringLiteral("/src/app/cli/vornst-cli");
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForStarted(10000)) << program.toStdString();
    p.write(input);
    p.closeWriteChannel();
    // Output is read only after the process has finished or the 30-second wait has run out.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.exitStatus(), p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

QJsonObject FiscalYear(int rok, const char* first, const char* last)
{
    return QJsonObject{
        {"ROK", rok}, {"DATA_POCZ", first}, {"DATA_KONCA", last}, {"ZAMKNIETYDO", QJsonValue()}};
}

// The machine of the worked example: 12 000,00 at 10 % x 1,2 from 1 March 2024.
QJsonObject Input()
{
    // The yearly rate is 12 000 × 10 % × 1,2 = 1 440,00, which gives 120,00 a month.
    // MIESIACE_UZYTK is 4095, the top of the mask range that the bad cases show being accepted.
    const QJsonObject asset{{"ID", 7},
                            {"OKRESLENIE", "Tokarka"},
                            {"WART_ZAKT", 12000.0},
                            {"ZAKTUAL_UMORZ", 0.0},
                            {"METODA_AMORT", "L"},
                            {"STAWKA", 10.0},
                            {"WSPOLCZYNNIK", 1.2},
                            {"CZESTOTL_ODPISOW", "M"},
                            {"MIESIACE_UZYTK", 4095},
                            {"POCZ_AMORTYZACJI", "2024-03-01"},
                            {"POD_METODA_AMORT", QJsonValue()}};
    return QJsonObject{{"fiscal_years", QJsonArray{FiscalYear(2023, "2023-01-01", "2023-12-31"),
                                                   FiscalYear(2024, "2024-01-01", "2024-12-31")}},
                       {"year", 2024},
                       {"kind", "B"},
                       {"operation_date", "2024-03-05"},
                       {"asset", asset},
                       {"events", QJsonArray{}}};
}

QByteArray Text(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Expects exit code 0. If the output is not a JSON object, the result is an empty object.
QJsonObject Output(const CliRun& run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

TEST(PlanComputeCli, PrintsTheYearPlan)
{
    // stored_asset carries an accumulation of 150,004, which compute reports as a start of 150,00.
    QJsonObject input = Input();
    QJsonObject stored = input.value("asset").toObject();
    stored.insert("ZAKTUAL_UMORZ", 150.004);
    input.insert("stored_asset", stored);
    const QJsonObject out = Output(RunCli({"plan", "compute"}, Text(input)));

    const QJsonArray amounts = out.value("KWOTA").toArray();
    ASSERT_EQ(amounts.size(), 12);
    // January and February come before the 1 March start. The ten months from March to December
    // then make 10 × 120,00 = 1 200,00, and 150,00 + 1 200,00 = 1 350,00 at the end.
    EXPECT_EQ(amounts.at(0).toDouble(), 0.0);
    EXPECT_EQ(amounts.at(1).toDouble(), 0.0);
    for (int i = 2; i < 12; ++i)
        EXPECT_DOUBLE_EQ(amounts.at(i).toDouble(), 120.0) << i;
    EXPECT_DOUBLE_EQ(out.value("SUMA").toDouble(), 1200.0);
    // The mark string has 24 characters even though there are only 12 amounts: N for January and
    // February, T for March to December, then twelve more N.
    EXPECT_EQ(out.value("MIESAMORT").toString(), QStringLiteral("NNTTTTTTTTTTNNNNNNNNNNNN"));
    EXPECT_DOUBLE_EQ(out.value("DO_UMORZ").toDouble(), 12000.0);
    EXPECT_DOUBLE_EQ(out.value("WARTOSC_ZAKT").toDouble(), 12000.0);
    EXPECT_DOUBLE_EQ(out.value("start_accumulated").toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(out.value("year_total").toDouble(), 1200.0);
    EXPECT_DOUBLE_EQ(out.value("end_accumulated").toDouble(), 1350.0);
}

TEST(PlanComputeCli, FollowsEventsAndLongFiscalYears)
{
    // An 18-month fiscal year; a plan of 2023 already spent the one-off write-off.
    QJsonObject input = Input();
    input.insert("fiscal_years", QJsonArray{FiscalYear(2023, "2023-01-01", "2023-12-31"),
                                            FiscalYear(2024, "2024-01-01", "2025-06-30")});
    QJsonObject asset = input.value("asset").toObject();
    asset.insert("WSPOLCZYNNIK", 1.0);
    asset.insert("POCZ_AMORTYZACJI", "2023-01-01");
    asset.insert("ODPIS_JEDN", 3000.0);
    asset.insert("ODPIS_JEDN_TRYB", 1);
    input.insert("asset", asset);
    input.insert("events",
                 QJsonArray{QJsonObject{
                     {"ID", 1}, {"ID_SRODKA", 7}, {"TYP", 2}, {"DATA1", "2023-01-10T09:30:00"}}});
    // The run succeeds even with a --root that names a folder no test creates, because compute
    // works from its input alone.
    const QJsonObject out = Output(RunCli({"--root", "/nowhere", "plan", "compute"}, Text(input)));
    const QJsonArray amounts = out.value("KWOTA").toArray();
    ASSERT_EQ(amounts.size(), 18);
    EXPECT_DOUBLE_EQ(amounts.at(0).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(amounts.at(17).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(out.value("year_total").toDouble(), 1800.0);
}

// The input is built lazily by a function when the case runs. The name becomes the test's name
// through the instantiation's lambda.
struct BadCase
{
    const char* name;
    std::function<QByteArray()> input;
    const char* message;
};

// GoogleTest prints a failing parameter with this function, so only the case name is shown.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Changed(const std::function<void(QJsonObject&)>& change)
{
    QJsonObject o = Input();
    change(o);
    return Text(o);
}

// An undefined value removes the column, while any other value, JSON null included, is set. This
// is what separates the "missing field" case from the "no value" case.
QByteArray AssetChanged(const char* column, const QJsonValue& value)
{
    return Changed([=](QJsonObject& o) {
        QJsonObject asset = o.value("asset").toObject();
        if (value.isUndefined())
            asset.remove(column);
        else
            asset.insert(column, value);
        o.insert("asset", asset);
    });
}

class PlanComputeBadInput : public ::testing::TestWithParam<BadCase>
{
};

// NormalExit separates a deliberate exit with code 2 from a crash, and the empty standard output
// shows that no partial plan was printed.
TEST_P(PlanComputeBadInput, ExitsWithTwoAndAMessage)
{
    const CliRun run = RunCli({"plan", "compute"}, GetParam().input());
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanComputeBadInput,
    ::testing::Values(
        // Fourteen characters and no closing brace: the input ends at column 15.
        BadCase{"not_json", [] { return QByteArray("{\"year\": 2024,"); },
                "niepoprawny JSON na wejściu (wiersz 1, kolumna 15): niezamknięty obiekt"},
        BadCase{"not_json_on_line_two", [] { return QByteArray("{\n  \"year\" 2024\n}"); },
                "(wiersz 2, kolumna"},
        BadCase{"empty_input", [] { return QByteArray(" \n"); }, "brak danych JSON na wejściu"},
        BadCase{"not_an_object", [] { return QByteArray("[1, 2]"); }, "jednego obiektu"},
        BadCase{"missing_asset", [] { return Changed([](QJsonObject& o) { o.remove("asset"); }); },
                "brak pola \"asset\""},
        BadCase{"missing_kind_column",
                [] { return AssetChanged("STAWKA", QJsonValue(QJsonValue::Undefined)); },
                "asset: brak pola \"STAWKA\""},
        BadCase{"rate_as_text", [] { return AssetChanged("STAWKA", "10"); },
                "asset.STAWKA: oczekiwano liczby"},
        BadCase{"unknown_column", [] { return AssetChanged("STAWK", 10); }, "nieznana kolumna"},
        BadCase{"unknown_field",
                [] { return Changed([](QJsonObject& o) { o.insert("opening", 35.5); }); },
                "opening: nieznane pole"},
        BadCase{"unknown_method", [] { return AssetChanged("METODA_AMORT", "X"); },
                "asset.METODA_AMORT: nieznana metoda amortyzacji \"X\" (oczekiwano L, D albo J)"},
        BadCase{"method_without_value", [] { return AssetChanged("METODA_AMORT", QJsonValue()); },
                "asset: brak wartości pola \"METODA_AMORT\""},
        BadCase{"unknown_frequency", [] { return AssetChanged("CZESTOTL_ODPISOW", "T"); },
                "asset.CZESTOTL_ODPISOW: nieznana częstotliwość odpisów \"T\""},
        BadCase{"unknown_one_off_mode", [] { return AssetChanged("ODPIS_JEDN_TRYB", 3); },
                "asset.ODPIS_JEDN_TRYB: nieznany tryb odpisu jednorazowego 3"},
        BadCase{"months_of_use_beyond_december",
                [] { return AssetChanged("MIESIACE_UZYTK", 4096); },
                "asset.MIESIACE_UZYTK: oczekiwano maski miesięcy od 0 do 4095"},
        BadCase{"negative_rate", [] { return AssetChanged("STAWKA", -10.0); },
                "asset.STAWKA: wartość nie może być ujemna"},
        BadCase{"negative_value", [] { return AssetChanged("WART_ZAKT", -0.01); },
                "asset.WART_ZAKT: wartość nie może być ujemna"},
        BadCase{"negative_stored_accumulation",
                [] {
                    return Changed([](QJsonObject& o) {
                        o.insert("stored_asset", QJsonObject{{"ZAKTUAL_UMORZ", -5.0}});
                    });
                },
                "stored_asset.ZAKTUAL_UMORZ: wartość nie może być ujemna"},
        BadCase{"impossible_date", [] { return AssetChanged("POCZ_AMORTYZACJI", "2024-02-30"); },
                "niemożliwa data"},
        BadCase{"date_in_local_form", [] { return AssetChanged("POCZ_AMORTYZACJI", "01-03-2024"); },
                "rrrr-mm-dd"},
        BadCase{"fractional_year",
                [] { return Changed([](QJsonObject& o) { o.insert("year", 2024.5); }); },
                "year: oczekiwano liczby całkowitej"},
        BadCase{"year_zero", [] { return Changed([](QJsonObject& o) { o.insert("year", 0); }); },
                "year: numer roku musi być większy od zera"},
        BadCase{"duplicate_fiscal_year",
                [] {
                    // The third entry repeats year 2024, so the error points at index 2.
                    return Changed([](QJsonObject& o) {
                        o.insert("fiscal_years",
                                 QJsonArray{FiscalYear(2023, "2023-01-01", "2023-12-31"),
                                            FiscalYear(2024, "2024-01-01", "2024-12-31"),
                                            FiscalYear(2024, "2025-01-01", "2025-12-31")});
                    });
                },
                "fiscal_years[2]: rok obrotowy 2024 podany dwukrotnie"},
        BadCase{"overlapping_fiscal_years",
                [] {
                    // The 2025 year begins on 31 December 2024, the last day of 2024, so the two
                    // years share a day.
                    return Changed([](QJsonObject& o) {
                        o.insert("fiscal_years",
                                 QJsonArray{FiscalYear(2024, "2024-01-01", "2024-12-31"),
                                            FiscalYear(2025, "2024-12-31", "2025-12-31")});
                    });
                },
                "fiscal_years[1]: daty nakładają się na rok obrotowy 2024"},
        BadCase{"unknown_kind",
                [] { return Changed([](QJsonObject& o) { o.insert("kind", "X"); }); }, "kind"},
        BadCase{"year_not_in_table",
                [] { return Changed([](QJsonObject& o) { o.insert("year", 2030); }); },
                "Brak roku obrotowego 2030"},
        BadCase{"fiscal_year_over_24_months",
                [] {
                    // January 2024 to 31 January 2026 covers 25 months.
                    return Changed([](QJsonObject& o) {
                        o.insert("fiscal_years",
                                 QJsonArray{FiscalYear(2024, "2024-01-01", "2026-01-31")});
                    });
                },
                "dłuższy niż 24 miesiące"},
        BadCase{"event_without_date",
                [] {
                    // An event with no DATA1 is refused by its index in the events array.
                    return Changed([](QJsonObject& o) {
                        o.insert("events", QJsonArray{QJsonObject{{"ID", 1}, {"TYP", 4}}});
                    });
                },
                "events[0]: brak wartości pola \"DATA1\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanComputeCli, RefusesUnknownCommandsAndOptions)
{
    // An unknown subcommand is a usage error with exit code 2.
    const CliRun command = RunCli({"plan", "erase"}, {});
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_TRUE(command.err.contains("nieznane polecenie")) << command.err.toStdString();
    // An unknown option before the command is refused, even with valid input, and nothing reaches
    // standard output.
    const CliRun option = RunCli({"--colour", "plan", "compute"}, Text(Input()));
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_TRUE(option.err.contains("nieznana opcja --colour"));
    EXPECT_TRUE(option.out.isEmpty());
}

} // namespace
