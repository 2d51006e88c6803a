/*
 * Runs the command-line and administration programs against many generated malformed commands and
 * payloads, and checks that each is refused with a usable Polish message and leaves the stored
 * data unchanged. Templates lists commands that work as written, with markers for the value to
 * damage. make draws on a Mutator seeded from Seed() to turn each template into a Case: a wrong
 * value, a damaged JSON, CSV or password payload, or a broken command line. The fixture builds a
 * demo installation once per test. Each case then runs the program as a child process. Digest
 * hashes the tables before and after the case, and judge turns the exit code, the change flag and
 * the error text into a fault description that is collected for the final report.
 */
#include "Mutations.h"
#include "app/AdminTool.h"

#include "store/TableDef.h"
#include "store/Tables.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// How many cases a run makes, and from which seed: a short run by default, the long one with
// VORN_BADINPUT_CASES=10000 (see README.md beside this file).
int CaseCount()
{
    // qEnvironmentVariableIntValue leaves ok false when the variable is unset or not a number, and
    // zero or negative counts also fall back to 240; for example VORN_BADINPUT_CASES=abc gives
    // 240.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VORN_BADINPUT_CASES", &ok);
    return ok && n > 0 ? n : 240;
}

quint64 Seed()
{
    bool ok = false;
    // An unset or non-numeric variable leaves ok false, so the built-in seed is used; the seed in
    // use is printed at the end of the test so a run can be repeated.
    const qulonglong s = qEnvironmentVariable("VORN_BADINPUT_SEED").toULongLong(&ok);
    return ok ? s : 20261212;
}

// A program that takes longer than this over one command has hung.
constexpr int kHangMs = 30000;

// Picks the program that runs a case: Cli cases go through runCli, which adds the root and a user,
// and Admin cases run ToolBinary() with "--admin-user ADMIN" put in front by make.
enum class Tool
{
    Cli,
    Admin
};

// What goes to the program besides its arguments.
enum class Payload
{
    // With None, make damages the "@" value or the command line; with any other payload it damages
    // only the payload.
    None,
    AssetJson, // a new asset on standard input
    EditJson,  // changes of an asset on standard input
    AssetCsv,  // a register file named by the argument "@FILE"
    KstCsv,    // a classification file named by "@FILE"
    Password,  // a password on standard input
    // make draws Password input from the login list and AdminPassword input from the list of
    // values no password may be.
    AdminPassword,
};

// A command that works as written; "@" marks the value the generator makes wrong, and the
// words are those of which the refusal must contain at least one (compared without case),
// to tell the user which field or argument is wrong.
struct Template
{
    Tool tool;
    // The words of the command; make replaces "@" with the damaged value, "@FILE" with the
    // fixture's input file path and "@OUT" with its output path.
    QStringList args;
    // Tells the Mutator what sort of value to spoil for the "@" slot; payload templates carry no
    // bare "@", so there the kind is not used for a value.
    FieldKind kind;
    // An empty list makes judge accept any non-empty Polish message without checking that it names
    // a field.
    QStringList words;
    Payload payload = Payload::None;
};

// Shared expected words for commands that take an asset identifier, an order identifier or a tree
// node, or that read a file.
const QStringList kAsset = {QStringLiteral("identyfikator"), QStringLiteral("środ")};
const QStringList kOrder = {QStringLiteral("identyfikator"), QStringLiteral("polecen")};
const QStringList kNode = {QStringLiteral("ID"), QStringLiteral("--parent"), QStringLiteral("węz"),
                           QStringLiteral("grup")};
const QStringList kFile = {QStringLiteral("wiersz"), QStringLiteral("plik"),
                           QStringLiteral("nagłówk")};

// The words of a command; "%Y" stands for the demo firm's year (the calendar year), "%N" for
// the next one.
QStringList Words(const char* line)
{
    // The year is read at each call; for example in 2030, "31-12-%N" becomes "31-12-2031". Because
    // the line is split on single spaces, no template value can contain a space.
    const int year = QDate::currentDate().year();
    return QString::fromUtf8(line)
        .replace(QStringLiteral("%Y"), QString::number(year))
        .replace(QStringLiteral("%N"), QString::number(year + 1))
        .split(QLatin1Char(' '));
}

// Case i uses template i % size, so the list is walked in this order again and again, and each
// template gets roughly count / size cases.
QList<Template> Templates()
{
    using K = FieldKind;
    // Both helpers expand %Y and %N through Words when Templates() is called, and default the
    // payload to None.
    const auto cli = [](const char* line, K kind, QStringList words,
                        Payload payload = Payload::None) {
        return Template{Tool::Cli, Words(line), kind, std::move(words), payload};
    };
    const auto admin = [](const char* line, K kind, QStringList words,
                          Payload payload = Payload::None) {
        return Template{Tool::Admin, Words(line), kind, std::move(words), payload};
    };
    return {
        cli("year add --rok @ --end 31-12-%N", K::Year, {"--rok", "rok"}),
        cli("year add --rok %N --start @ --end 31-12-%N", K::Date, {"--start"}),
        cli("year add --rok %N --end @", K::Date, {"--end"}),
        cli("year delete @ --yes", K::Year, {"rok"}),
        cli("plan determine @ --date 31-12-%Y", K::Id, kAsset),
        cli("plan determine 1 --date @", K::Date, {"--date"}),
        cli("plan show @", K::Id, kAsset),
        cli("plan show 1 --kind @", K::KindLetter, {"--kind"}),
        cli("plan show 1 --year @", K::Year, {"--year"}),
        cli("plan correct 1 --kind B --set 2=@ --yes", K::Amount, {"--set", "kwot"}),
        cli("plan correct 1 --kind B --set @=5 --yes", K::Count, {"--set", "okres"}),
        cli("plan correct 1 --kind @ --set 2=5 --yes", K::KindLetter, {"--kind"}),
        cli("plan correct 1 --kind B --set 2=5 --date @ --yes", K::Date, {"--date"}),
        cli("numbering set PK --start @", K::Count, {"--start"}),
        cli("numbering set @", K::KindLetter, {"rodzaj dokumentu"}),
        cli("numbering set PK --mask @ --yes", K::Mask, {"--mask", "mask", "masc"}),
        cli("scheme show @", K::LookupName, {"schemat"}),
        cli("asset show @", K::Id, kAsset),
        cli("asset list --kind @", K::Id, {"--kind", "węz"}),
        cli("asset list --place @", K::Id, {"--place", "węz"}),
        cli("asset list --from @", K::Date, {"--from"}),
        cli("asset list --from 01-01-%Y --to @", K::Date, {"--to"}),
        cli("asset list --sort @", K::LookupName, {"--sort", "sortowan"}),
        cli("asset list --states @", K::LookupName, {"--states"}),
        cli("asset accept @ --date 31-03-%Y", K::Id, kAsset),
        cli("asset accept 3 --date @", K::Date, {"--date"}),
        cli("asset accept 3 --number @", K::Count, {"--number"}),
        cli("asset accept 3 --date 31-03-%Y --order-scheme @ --yes", K::LookupName, {"schemat"}),
        cli("asset revalue @ --date 15-03-%Y --coefficient 1,1", K::Id, kAsset),
        cli("asset revalue 1 --date @ --coefficient 1,1", K::Date, {"--date"}),
        cli("asset revalue 1 --date 15-03-%Y --revaluation-date @ --coefficient 1,1", K::Date,
            {"--revaluation-date"}),
        cli("asset revalue 1 --date 15-03-%Y --coefficient @", K::Rate,
            {"--coefficient", "współczynnik"}),
        cli("asset revalue 1 --date 15-03-%Y --new-value @", K::Amount, {"--new-value", "wartość"}),
        cli("asset revalue 1 --date 15-03-%Y --table @", K::LookupName, {"tabel"}),
        cli("event list @", K::Id, kAsset),
        cli("order list --issued-from @ --issued-to 31-12-%Y", K::Date, {"--issued-from"}),
        cli("order list --posted-from 01-01-%Y --posted-to @", K::Date, {"--posted-to"}),
        cli("order show @", K::Id, kOrder),
        cli("order approve @ --yes", K::Id, kOrder),
        cli("order delete @ --yes", K::Id, kOrder),
        cli("order make @", K::Id, {"identyfikator", "wydarzeni"}),
        cli("report card @ --kind B --csv @OUT", K::Id, kAsset + QStringList{"ID"}),
        cli("report card 1 --kind @ --csv @OUT", K::KindLetter, {"--kind"}),
        cli("report card 1 --kind B --pdf @", K::OutputPath, {"plik"}),
        cli("report card 1 --kind B --csv @", K::OutputPath, {"plik"}),
        cli("report card 1 --kind B --xlsx @", K::OutputPath, {"plik"}),
        cli("report global @ --kind B --csv @OUT", K::Id, kAsset + QStringList{"ID"}),
        cli("report global 1 --kind @ --csv @OUT", K::KindLetter, {"--kind"}),
        cli("report global 1 --kind B --years @ --csv @OUT", K::LookupName, {"--years"}),
        cli("report global 1 --kind B --pdf @", K::OutputPath, {"plik"}),
        cli("plan global @ --kind B", K::Id, kAsset),
        cli("plan global 1 --kind @", K::KindLetter, {"--kind"}),
        cli("month close --date @ --yes", K::Date, {"--date"}),
        cli("tree add places --parent @ --name Nowe --analytic 9", K::Id, kNode),
        cli("tree edit places @ --name Nowe", K::Id, kNode),
        cli("tree add places --parent 1 --name @ --analytic 9", K::Name, {"nazw"}),
        cli("tree add groups --parent 0 --name @", K::Name, {"nazw"}),
        cli("tree edit places 1 --name @", K::Name, {"nazw"}),
        cli("tree add places --parent 1 --name Nowe --description @ --analytic 9", K::Name,
            {"opis"}),
        cli("tree add kinds --parent 1 --name Nowe --analytic @", K::Name, {"analityki"}),
        cli("kst add 80 Q --name @ --min 1 --max 2", K::Name, {"nazw"}),
        cli("tree delete places @ --yes", K::Id, kNode),
        cli("kst show @", K::Symbol, {"symbol"}),
        cli("revaluation-table add @", K::Name, {"nazw"}),
        cli("revaluation-table show @", K::LookupName, {"tabel"}),
        cli("revaluation-table delete @ --yes", K::LookupName, {"tabel"}),
        cli("kst show 809 --table @", K::Year, {"--table", "tabel"}),
        cli("kst add @ Q --name Nowa --min 1 --max 2", K::Symbol, {"symbol"}),
        cli("kst add 80 Q --name Nowa --min @ --max 20", K::Rate, {"--min", "stawk"}),
        cli("kst add 80 Q --name Nowa --min 1 --max @", K::Rate, {"--max", "stawk"}),
        cli("writeoff @ --date 28-02-%Y", K::Id, kAsset),
        cli("writeoff 1 --date @", K::Date, {"--date"}),
        cli("writeoff 1 --date 28-02-%Y --order-scheme @ --yes", K::LookupName, {"schemat"}),
        cli("group attach @ 1", K::Id, kNode),
        cli("group attach 1 @", K::Id, kAsset),
        cli("--firm @ asset list", K::Count, {"--firm", "firm"}),
        cli("--year @ asset list", K::Year, {"--year", "rok"}),
        cli("--user @ asset list", K::LookupName, {"użytkownik"}),
        cli("--user KASIA --password-stdin asset list", K::LookupName, {"hasł"}, Payload::Password),
        cli("asset add", K::LookupName, {}, Payload::AssetJson),
        cli("asset edit 3", K::LookupName, {}, Payload::EditJson),
        cli("asset import @FILE", K::LookupName, kFile, Payload::AssetCsv),
        admin("firm add @ Nowa", K::Count, {"firm"}),
        admin("firm add 7 Nowa --kst @", K::Year, {"--kst", "tabel"}),
        admin("firm add 7 @", K::Name, {"nazw"}),
        admin("user add @ Nowy", K::Name, {"identyfikator"}),
        admin("user add NOWY @", K::Name, {"nazw"}),
        admin("user add NOWY Nowy --rights @", K::Rights, {"uprawnie"}),
        admin("grant --user KASIA --firm @ --rights 1", K::Count, {"--firm", "firm"}),
        admin("grant --user @ --firm 1 --rights 1", K::LookupName, {"użytkownik"}),
        admin("grant --user KASIA --firm 1 --rights @", K::Rights, {"uprawnie"}),
        admin("group add @", K::Count, {"grup"}),
        admin("kst import @FILE", K::LookupName, kFile, Payload::KstCsv),
        admin("user set-password KASIA --password-stdin", K::LookupName, {"hasł"},
              Payload::AdminPassword),
    };
}

// Which words of the card's own messages name a column of the register: a refusal names the
// column by its name (as the input gave it) or by these.
QHash<QString, QStringList> ColumnWords()
{
    // Keys are register column names that the Mutator may report in Damaged::names; looking up a
    // name that is not listed gives an empty list, so only the column name itself is then
    // expected.
    return {
        {QStringLiteral("WARTOSC_POCZ"), {QString::fromUtf8("wartość początkow")}},
        {QStringLiteral("STAWKA"), {QStringLiteral("stawk")}},
        {QStringLiteral("IDUZYT"), {QStringLiteral("miejsc")}},
        {QStringLiteral("IDRODZ"), {QStringLiteral("rodzaj")}},
        {QStringLiteral("OKRESLENIE"), {QString::fromUtf8("określeni")}},
        {QStringLiteral("NUMER_EWID"), {QStringLiteral("numer ewidencyjn")}},
        {QStringLiteral("DATA_NABYCIA"), {QStringLiteral("nabyci")}},
        {QStringLiteral("DATA_PRZYJ"), {QString::fromUtf8("przyjęci")}},
        {QStringLiteral("KRST"), {QStringLiteral("symbol")}},
    };
}

// A valid asset of the small installation, and changes the card takes.
const QByteArray kAssetJson =
    R"({"OKRESLENIE":"Lampa biurowa","NUMER_EWID":"ST/0900","WARTOSC_POCZ":1250.4,"STAWKA":20,)"
    R"("IDUZYT":1,"IDRODZ":6,"KRST":"809","DATA_NABYCIA":"2026-01-02","DATA_PRZYJ":"2026-01-02",)"
    R"("POCZ_AMORT_R":"2026-02-01","POCZ_AMORTYZACJI":"2026-02-01"})";
// A partial change of the asset that SetUp accepted, used by "asset edit 3"; only the listed
// fields change.
const QByteArray kEditJson =
    R"({"OKRESLENIE":"Centrala","WARTOSC_POCZ":6100,"STAWKA":25,"DATA_NABYCIA":"2026-01-20"})";
// Header and one valid row of a register import, separated by ";"; make passes the row through
// ThisYear but leaves the header as it is.
const QByteArray kAssetCsvHeader =
    "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;IDUZYT;IDRODZ;KRST;WARTOSC_POCZ;STAWKA";
const QByteArray kAssetCsvRow = "Tokarka;ST/0910;15-03-2026;2026-03-20;1;6;491;12 000,00;10";
// The classification row has no year, so make does not pass it through ThisYear.
const QByteArray kKstCsvHeader = "Symbol;Nazwa;StopOd;StopDo";
const QByteArray kKstCsvRow = "8091;Lampy;10;20";

// The payloads above are written for 2026; the demo firm's year is the calendar year.
QByteArray ThisYear(const QByteArray& text)
{
    // The copy is needed because replace changes its object in place. Every occurrence of "2026"
    // is replaced, so for example "2026-01-02" becomes "2031-01-02" in 2031.
    return QByteArray(text).replace("2026", QByteArray::number(QDate::currentDate().year()));
}

// One generated case, made so it can be run again from the seed and its number.
struct Case
{
    // The program to run, chosen from the template.
    Tool tool;
    QStringList args;
    // Bytes written to the child's standard input; empty for cases without a JSON or password
    // payload.
    QByteArray input;
    // Null unless the case has a CSV payload; the test rewrites the input file only when this is
    // not null.
    QByteArray file; // written to the file the arguments name
    QStringList words;
    // Appears in the fault report, either the damaged value or the percent-encoded payload.
    QString what; // how it was made wrong
};

// The firm's, the dictionaries' and the Administrator tables, read through the store, as one
// digest: a refused command must leave every one of them as it was.
class Digest
{
public:
    // Opens the firm 1, global and administrator databases once and keeps them for the Digest's
    // lifetime; the order is fixed, so the digest of unchanged data stays the same between calls.
    explicit Digest(const AdminTool& tool)
    {
        m_dbs.push_back(tool.firm(1));
        m_dbs.push_back(tool.global());
        m_dbs.push_back(tool.admin());
    }

    // For each table of each database's scope, each row becomes a line of "column=value|" pairs.
    // The lines are sorted, so row order from the SELECT does not matter. The table name and the
    // joined lines are then fed to one SHA-256 hash.
    QByteArray take() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const auto& db : m_dbs) {
            for (const TableDef* t : ScopeTables(db->scope())) {
                // Who works now and what each user chose last come and go with every login;
                // identifiers are handed out at once, outside the operation's save, so a
                // refused operation may leave a gap in them.
                if (t->name == tables::AdLogins || t->name == tables::AdLastChoices ||
                    t->name == tables::Counters)
                    continue;
                QStringList lines;
                // No ORDER BY is given; the sort after the loop makes the digest independent of
                // the order in which rows come back.
                for (const Row& row : db->rows(QStringLiteral("SELECT * FROM ") + t->name)) {
                    QString line;
                    for (const QString& c : row.columns())
                        line += c + QLatin1Char('=') + row.value(c).toString() + QLatin1Char('|');
                    lines << line;
                }
                lines.sort();
                hash.addData(t->name.toUtf8());
                hash.addData(lines.join(QLatin1Char('\n')).toUtf8());
            }
        }
        // Raw 32-byte hash, compared as bytes by the test rather than shown.
        return hash.result();
    }

private:
    // Owned here; the store connections live as long as the Digest.
    std::vector<std::unique_ptr<Database>> m_dbs;
};

// Words that betray a message the user was not meant to read, or not in Polish.
const QRegularExpression kForeign(
    QStringLiteral("\\b(error|invalid|failed|warning|unknown|cannot|could not|returned|"
                   "exception|expected|terminate|abort|segmentation|assert|what\\(\\)|std::|"
                   "QPainter|QSql|QObject|QIODevice|qt\\.)"),
    QRegularExpression::CaseInsensitiveOption);
// A message passes if it has at least one Polish diacritic letter or one of these words;
// UseUnicodePropertiesOption makes \b and \w treat non-ASCII letters as word characters.
const QRegularExpression kPolish(
    QString::fromUtf8(
        "[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(nie|brak|podaj|oczekiwano|musi|niepoprawn\\w*|"
        "nieznan\\w*|opcja|wiersz|pole|plik|polecenie|ujemn\\w*|stawk\\w*|błędn\\w*|data|"
        "kwot\\w*|symbol\\w*)\\b"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

// Each test gets its own AdminTool installation, built by SetUp before the cases run.
class BadInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first: every later command works inside the root that init creates with the
        // demo data.
        tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
        // KASIA gets the password "tajne1" from standard input. The Password template logs in as
        // KASIA, so its inputs differ from a known password, and the AdminPassword template sets
        // KASIA's password.
        tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("user"),
                 QStringLiteral("add"), QStringLiteral("KASIA"), QStringLiteral("Kasia"),
                 QStringLiteral("--password-stdin"), QStringLiteral("--rights"),
                 QStringLiteral("all")},
                "tajne1\n");
        // Without rights in firm 1, KASIA's login cases could be refused for lack of access rather
        // than for the password.
        tool.ok({QStringLiteral("--admin-user"), QStringLiteral("ADMIN"), QStringLiteral("grant"),
                 QStringLiteral("--user"), QStringLiteral("KASIA"), QStringLiteral("--firm"),
                 QStringLiteral("1"), QStringLiteral("--rights"), QStringLiteral("all")});
        // An accepted asset with its plans, so that corrections and write-offs reach their
        // amounts and dates.
        const QString year = QString::number(QDate::currentDate().year());
        // A fatal assertion in SetUp stops gtest before the test body, so no cases run on an
        // incomplete installation.
        ASSERT_EQ(runCli({"asset", "accept", "1", "--date", "10-01-" + year, "--yes"}).exitCode, 0);
        ASSERT_EQ(runCli({"plan", "determine", "1", "--yes"}).exitCode, 0);
        // make substitutes these paths for "@FILE" and "@OUT"; the test writes each CSV payload to
        // file before running the case.
        file = tool.dir() + QStringLiteral("/input.csv");
        out = tool.dir() + QStringLiteral("/out.csv");
    }

    // Every CLI run gets the test root; ms, when given, receives the run's wall time.
    ToolResult runCli(const QStringList& args, const QByteArray& input = {},
                      qint64* ms = nullptr) const
    {
        // The demo's administrator, who has no password, unless the case names a user.
        QStringList all{QStringLiteral("--root"), tool.root()};
        // contains matches whole words only, so a case that names its own user, such as "--user
        // KASIA --password-stdin", is not given a second one.
        if (!args.contains(QStringLiteral("--user")))
            all << QStringLiteral("--user") << QStringLiteral("ADMIN");
        return run(QStringLiteral(VORN_CLI_PROGRAM), all + args, input, ms);
    }

    // Returns the exit code with standard output and standard error; -2 means the run was killed
    // as hung and -1 means it crashed.
    ToolResult run(const QString& program, const QStringList& args, const QByteArray& input,
                   qint64* ms) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The registry and lock directories point inside the test directory, so the child process
        // uses only paths of this installation.
        env.insert(QStringLiteral("VORN_REGISTRY_DIR"), tool.dir() + QStringLiteral("/registry"));
        env.insert(QStringLiteral("VORN_LOCK_DIR"), tool.dir() + QStringLiteral("/lock"));
        env.insert(QStringLiteral("VORN_TEST_PASSWORD_ITERATIONS"), QStringLiteral("1000"));
        // Cleared from the inherited environment, so values set outside the test cannot reach the
        // child process.
        env.remove(QStringLiteral("VORN_PASSWORD"));
        env.remove(QStringLiteral("VORN_ADMIN_PASSWORD"));
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(program, args);
        // Input is written before waiting, and closing the write channel gives the child
        // end-of-file. A program that reads standard input to its end can then finish, even with
        // empty input.
        p.write(input);
        p.closeWriteChannel();
        // When the program does not finish within kHangMs it is killed, and the second wait reaps
        // it before -2 is returned with no output.
        if (!p.waitForFinished(kHangMs)) {
            p.kill();
            p.waitForFinished();
            if (ms)
                *ms = timer.elapsed();
            return {-2, {}, {}};
        }
        if (ms)
            *ms = timer.elapsed();
        // A crash is reported as -1 whatever exit code QProcess reports.
        const int code = p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
        return {code, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Each call takes as many draws from m as its path needs, so the cases depend on the seed and
    // on the order in which make is called.
    Case make(Mutator& m, const Template& t) const
    {
        // Starts from the template's words and expected words, with empty input and a null file.
        Case c{t.tool, t.args, {}, {}, t.words, {}};
        // Resolves all three markers in one pass over the arguments.
        const auto fill = [&](const QString& value) {
            for (QString& a : c.args) {
                if (a == QLatin1String("@"))
                    a = value;
                else if (a == QLatin1String("@FILE"))
                    a = file;
                else if (a == QLatin1String("@OUT"))
                    a = out;
            }
        };
        // Payload templates have no bare "@", so fill({}) only resolves "@FILE" and "@OUT".
        if (t.payload != Payload::None) {
            fill({});
            Mutator::Damaged d;
            switch (t.payload) {
            case Payload::AssetJson:
                // The three lists group the asset's fields by the kind of value they hold in the
                // JSON: numbers, texts and dates.
                d = m.json(ThisYear(kAssetJson), {"WARTOSC_POCZ", "STAWKA", "IDUZYT", "IDRODZ"},
                           {"OKRESLENIE", "NUMER_EWID"}, {"DATA_NABYCIA", "DATA_PRZYJ"});
                c.input = d.text;
                break;
            case Payload::EditJson:
                d = m.json(ThisYear(kEditJson), {"WARTOSC_POCZ", "STAWKA"}, {"OKRESLENIE"},
                           {"DATA_NABYCIA"});
                c.input = d.text;
                break;
            case Payload::AssetCsv:
                d = m.csv(kAssetCsvHeader, ThisYear(kAssetCsvRow), false);
                c.file = d.text;
                break;
            case Payload::KstCsv:
                d = m.csv(kKstCsvHeader, kKstCsvRow, true);
                c.file = d.text;
                break;
            default: {
                // Logging in: a wrong, empty or broken password. Setting one: only what no
                // password may be (an empty one removes the password).
                static const QList<QByteArray> login = {"zle\n",
                                                        "\n",
                                                        "",
                                                        QByteArray("taj\0ne1\n", 9),
                                                        "taj\xff\xfene1\n",
                                                        QByteArray(200000, 'a') + "\n"};
                // QByteArray with an explicit length keeps the NUL byte; a plain string literal
                // would end at it.
                static const QList<QByteArray> set = {
                    QByteArray("ab\0cd\n", 6), "ab\xff\xfe\n", "a\x01\x02b\n",
                    QByteArray(200000, 'a') + "\n", "123456789\n"};
                c.input = m.pick(t.payload == Payload::Password ? login : set);
                // No column is involved, so the refusal must mention the password word instead.
                d.names = QStringLiteral("hasł");
            }
            }
            // The named field and its message words are added to any template words; for example a
            // damaged "STAWKA" expects "STAWKA" or "stawk".
            c.words << d.names << ColumnWords().value(d.names);
            // The first 400 bytes of input and file are percent-encoded, with the listed
            // punctuation kept readable, so control and non-ASCII bytes show as %XX in the report.
            c.what =
                QStringLiteral("dane: ") +
                QString::fromUtf8((c.input + c.file).left(400).toPercentEncoding(" {}\":,;[]-_"));
        } else {
            const QString value = m.value(t.kind);
            fill(value);
            c.what = QStringLiteral("wartość \"%1\"").arg(value);
            // A quarter of the cases break the command line instead of the value.
            switch (m.below(12)) {
            case 0:
                // Before the command or after all its words, never between an option and its
                // value.
                c.args.insert(m.below(2) ? 0 : c.args.size(), QStringLiteral("--zzz-opcja"));
                c.words = QStringList{QStringLiteral("--zzz-opcja")};
                c.what = QStringLiteral("nieznana opcja");
                break;
            case 1: {
                // Only the first matching option is repeated; for example "year add --rok V --end
                // 31-12-2031" gains a second "--rok V" at the end.
                const qsizetype o = c.args.indexOf(QRegularExpression(
                    QStringLiteral("^--(date|kind|rok|end|name|firm|set|min)$")));
                // Requires a word after the option. When no listed option is present, the case
                // stays a plain bad-value case.
                if (o >= 0 && o + 1 < c.args.size()) {
                    c.args << c.args.at(o) << c.args.at(o + 1);
                    c.words = QStringList{c.args.at(o)};
                    c.what = QStringLiteral("powtórzona opcja");
                }
                break;
            }
            case 2: {
                // Drops the trailing value only when the word before it is an option; "asset list
                // --sort V" becomes "asset list --sort", while a command ending in "--yes" is left
                // unchanged.
                const QString last = c.args.last();
                if (c.args.size() > 1 &&
                    c.args.at(c.args.size() - 2).startsWith(QLatin1String("--")) &&
                    !last.startsWith(QLatin1String("--"))) {
                    c.args.removeLast();
                    c.words = QStringList{c.args.last()};
                    c.what = QStringLiteral("opcja bez wartości");
                }
                break;
            }
            default:
                break;
            }
        }
        // Added last, so insertions made at index 0 above stay after the administrator login.
        if (t.tool == Tool::Admin)
            c.args = QStringList{QStringLiteral("--admin-user"), QStringLiteral("ADMIN")} + c.args;
        return c;
    }

    // What is wrong with how the program took the case; empty when it refused it well.
    QString judge(const Case& c, const ToolResult& r, qint64 ms, bool changed) const
    {
        // The checks run in order: hang, crash, any exit code other than 1 or 2 (0 means the input
        // was accepted), changed data, and then the message itself.
        if (r.exitCode == -2)
            return QStringLiteral("zawieszenie (ponad %1 ms)").arg(kHangMs);
        if (r.exitCode == -1)
            return QStringLiteral("awaria programu");
        if (r.exitCode != 1 && r.exitCode != 2)
            return QStringLiteral("kod wyjścia %1").arg(r.exitCode);
        if (changed)
            return QStringLiteral("odmowa, a dane zmienione");
        // The message only, without the usage that follows it.
        const QString message = r.err.left(r.err.indexOf(QStringLiteral("Użycie:"))).trimmed();
        if (message.isEmpty())
            return QStringLiteral("pusty komunikat");
        if (message.contains(kForeign) || !message.contains(kPolish))
            return QStringLiteral("komunikat nie po polsku");
        // A case passes this check if its word list is empty or if any single word appears in the
        // message.
        bool named = c.words.isEmpty();
        for (const QString& w : c.words)
            named = named || message.contains(w, Qt::CaseInsensitive);
        if (!named)
            return QStringLiteral("komunikat nie wskazuje pola (%1)")
                .arg(c.words.join(QLatin1Char('/')));
        Q_UNUSED(ms);
        return {};
    }

    // Owns the test installation; its root and directory feed every child run.
    AdminTool tool;
    QString file;
    QString out;
};

TEST_F(BadInputTest, EveryMalformedInputIsRefusedAndChangesNothing)
{
    // Built once, so %Y and %N keep the year they had when the test began.
    const QList<Template> templates = Templates();
    Mutator m(Seed());
    // Opened once for the whole loop. Resetting before after each case blames a change only on the
    // case that made it, not on every later case.
    const Digest digest(tool);
    QByteArray before = digest.take();
    const int count = CaseCount();
    QStringList faults;
    qint64 slowest = 0;
    for (int i = 0; i < count; ++i) {
        // Walks the templates in turn: with T templates, case i uses template i % T.
        const Case c = make(m, templates.at(i % templates.size()));
        if (!c.file.isNull()) {
            QFile f(file);
            // Truncate removes the previous case's longer contents before the new payload is
            // written.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.file);
        }
        qint64 ms = 0;
        const ToolResult r = c.tool == Tool::Cli ? runCli(c.args, c.input, &ms)
                                                 : run(ToolBinary(), c.args, c.input, &ms);
        // Killed runs count too, so a hang shows here as about kHangMs.
        slowest = std::max(slowest, ms);
        const QByteArray after = digest.take();
        const QString fault = judge(c, r, ms, after != before);
        before = after;
        if (!fault.isEmpty())
            // Joined, not formatted: the case's own text may hold "%1".
            faults << QStringLiteral("#") + QString::number(i) + QLatin1Char(' ') +
                          (c.tool == Tool::Cli ? QStringLiteral("vornst-cli")
                                               : QStringLiteral("vornst-admin")) +
                          QStringLiteral(": ") + c.args.join(QLatin1Char(' ')) +
                          QStringLiteral(" [") + fault + QStringLiteral("] (") + c.what +
                          QStringLiteral(")\n    kod ") + QString::number(r.exitCode) +
                          QStringLiteral(", stderr: ") + r.err.left(300).trimmed();
    }
    // The seed and case count printed here, with each fault's number, are enough to rerun a
    // failing case.
    std::printf("badinput: seed %llu, %d cases, %lld faults, slowest %lld ms\n",
                static_cast<unsigned long long>(Seed()), count,
                static_cast<long long>(faults.size()), static_cast<long long>(slowest));
    // All faults are listed in a single failure message after the loop, so one bad case does not
    // hide the others.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
