/*
 * Builds a firm in a temporary folder by running the admin and command-line programs, then moves
 * it through the operations of Operation in their order, with m_done counting those run. lay makes
 * the installation, firm, user, year and place and writes the assets' CSV; prepare runs the
 * earlier operations not yet run, and run runs only the next one. keepCopyBefore keeps the
 * database as it is before an operation, and m_copies records which copies exist for copyBefore
 * and dropCopy. On a server the firm gets a database of its own, dropped if the constructor fails
 * and in the destructor.
 */
#include "CliFirm.h"

#include "store/ServerPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace vorn::bench {

namespace {

// The schema the firm's tables live in on the server; the copies are made beside it.
const QString kFirmSchema = QStringLiteral("f00001");

QString operationName(Operation op)
{
    switch (op) {
    case Operation::Import:
        return QStringLiteral("import");
    case Operation::Accept:
        return QStringLiteral("accept");
    case Operation::DeterminePlans:
        return QStringLiteral("plans");
    case Operation::WriteOff:
        return QStringLiteral("writeoff");
    }
    return {};
}

QString serverUrl(const ServerLogin& s)
{
    ServerAddress address;
    address.host = s.host;
    address.port = s.port;
    address.database = s.database;
    address.user = s.user;
    return address.url();
}

// A statement run on the server's maintenance database (making or dropping databases).
void onMaintenance(const ServerLogin& s, const QString& sql)
{
    // The handle lives in its own block, so no QSqlDatabase refers to the connection when
    // removeDatabase drops it.
    const QString name = QStringLiteral("opbench-maintenance");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        // The server's postgres database, since a database cannot be dropped while connected to
        // it.
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(s.user);
        const bool done = db.open() && QSqlQuery(db).exec(sql);
        const QString error = db.lastError().text();
        db.close();
        // A failure is only logged, so dropping the database from the destructor or from the
        // constructor's catch does not throw from here.
        if (!done)
            qWarning("%s: %s", qPrintable(sql), qPrintable(error));
    }
    QSqlDatabase::removeDatabase(name);
}

void writeAssetsCsv(const QString& file, int assets)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BenchFailure(QStringLiteral("cannot write %1").arg(file));
    QTextStream out(&f);
    // Every row is alike except for the name and number: i = 3 gives Środek 3 and ST/3, 12000,00
    // with a decimal comma, rate 10, tax rate 20 linear.
    out << "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;WARTOSC_POCZ;STAWKA;POCZ_AMORTYZACJI;"
           "POD_POCZ_AMORT;POD_STAWKA;POD_METODA_AMORT;IDUZYT\n";
    for (int i = 1; i <= assets; ++i)
        out << QStringLiteral("Środek %1;ST/%1;10-02-2024;10-02-2024;12000,00;10;01-03-2024;"
                              "01-03-2024;20;L;1\n")
                   .arg(i);
}

} // namespace

CliFirm::CliFirm(int assets, std::optional<ServerLogin> server)
    : m_assets(assets), m_server(std::move(server))
{
    if (!m_dir.isValid())
        throw BenchFailure(QStringLiteral("no temporary folder"));
    // The process id in the name keeps benchmark programs run at the same time on one server
    // apart.
    if (m_server) // a database of its own, made by init and dropped with the firm
        m_server->database =
            QStringLiteral("vorn_opbench_%1").arg(QCoreApplication::applicationPid());
    // A throwing constructor runs no destructor, so the server database made by init is dropped
    // here before the failure goes on.
    try {
        lay();
    } catch (const BenchFailure&) {
        dropServerDatabase();
        throw;
    }
}

// The installation, its firm, year, place and user, and the CSV file of the assets.
void CliFirm::lay()
{
    for (const char* folder : {"locks", "registry", "logs"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    qputenv("VORN_LOCK_DIR", m_dir.filePath(QStringLiteral("locks")).toLocal8Bit());
    qputenv("VORN_REGISTRY_DIR", m_dir.filePath(QStringLiteral("registry")).toLocal8Bit());
    QStringList init{QStringLiteral("init"), m_dir.filePath(QStringLiteral("root"))};
    if (m_server)
        init << QStringLiteral("--server") << serverUrl(*m_server);
    admin(init);
    admin({QStringLiteral("firm"), QStringLiteral("add"), QStringLiteral("1"),
           QStringLiteral("Pomiar")});
    admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("JAN"),
           QStringLiteral("Jan Nowak"), QStringLiteral("--rights"), QStringLiteral("41"),
           QStringLiteral("--admin")});
    // JAN is made an administrator and then given every right on firm 1.
    admin({QStringLiteral("grant"), QStringLiteral("--user"), QStringLiteral("JAN"),
           QStringLiteral("--firm"), QStringLiteral("1"), QStringLiteral("--rights"),
           QStringLiteral("all")});
    cli({QStringLiteral("year"), QStringLiteral("add"), QStringLiteral("--rok"),
         QStringLiteral("2024"), QStringLiteral("--start"), QStringLiteral("01-01-2024"),
         QStringLiteral("--end"), QStringLiteral("31-12-2024")});
    cli({QStringLiteral("tree"), QStringLiteral("add"), QStringLiteral("places"),
         QStringLiteral("--parent"), QStringLiteral("0"), QStringLiteral("--name"),
         QStringLiteral("Hala"), QStringLiteral("--analytic"), QStringLiteral("1")});
    writeAssetsCsv(m_dir.filePath(QStringLiteral("assets.csv")), m_assets);
}

CliFirm::~CliFirm()
{
    dropServerDatabase();
}

void CliFirm::dropServerDatabase()
{
    if (m_server)
        onMaintenance(
            *m_server,
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_server->database));
}

void CliFirm::prepare(Operation op)
{
    // Operation(m_done) relies on the enum counting 0 to 3 in the order of the steps: from a new
    // firm, prepare(WriteOff) runs Import, Accept and DeterminePlans and leaves m_done at 3.
    while (m_done < int(op)) {
        const ProgramRun r = run(Operation(m_done));
        if (r.exitCode != 0)
            throw BenchFailure(r.errors);
    }
    // A firm cannot go back: asking for an operation already run throws.
    if (m_done > int(op))
        throw BenchFailure(QStringLiteral("the firm is past %1").arg(operationName(op)));
}

ProgramRun CliFirm::run(Operation op)
{
    // Only the next operation may run; m_done advances whatever the exit code, so the caller
    // checks r.exitCode.
    if (m_done != int(op))
        throw BenchFailure(QStringLiteral("the firm is not ready for %1").arg(operationName(op)));
    ProgramRun r = RunProgram(QStringLiteral(VORN_CLI_PROGRAM), arguments(op),
                              m_dir.filePath(QStringLiteral("logs")));
    ++m_done;
    return r;
}

QStringList CliFirm::arguments(Operation op) const
{
    // Every operation runs on firm 1 and year 2024 in the installation's root.
    QStringList args{QStringLiteral("--root"), m_dir.filePath(QStringLiteral("root")),
                     QStringLiteral("--firm"), QStringLiteral("1"),
                     QStringLiteral("--year"), QStringLiteral("2024")};
    // One argument per id, 1 to m_assets; with 3 assets, accept and plan determine get 1 2 3.
    QStringList ids;
    for (int i = 1; i <= m_assets; ++i)
        ids << QString::number(i);
    switch (op) {
    case Operation::Import:
        return args << QStringLiteral("asset") << QStringLiteral("import")
                    << m_dir.filePath(QStringLiteral("assets.csv"));
    case Operation::Accept:
        return args << QStringLiteral("asset") << QStringLiteral("accept") << ids
                    << QStringLiteral("--date") << QStringLiteral("10-02-2024");
    case Operation::DeterminePlans:
        return args << QStringLiteral("plan") << QStringLiteral("determine") << ids;
    case Operation::WriteOff:
        return args << QStringLiteral("writeoff") << QStringLiteral("--all")
                    << QStringLiteral("--date") << QStringLiteral("31-03-2024");
    }
    return args;
}

void CliFirm::admin(const QStringList& arguments)
{
    const ProgramRun r = RunProgram(QStringLiteral(VORN_ADMIN_PROGRAM), arguments,
                                    m_dir.filePath(QStringLiteral("logs")));
    if (r.exitCode != 0)
        throw BenchFailure(
            QStringLiteral("vornst-admin %1: %2").arg(arguments.join(QLatin1Char(' ')), r.errors));
}

void CliFirm::cli(const QStringList& arguments)
{
    const ProgramRun r =
        RunProgram(QStringLiteral(VORN_CLI_PROGRAM),
                   QStringList{QStringLiteral("--root"), m_dir.filePath(QStringLiteral("root")),
                               QStringLiteral("--firm"), QStringLiteral("1")} +
                       arguments,
                   m_dir.filePath(QStringLiteral("logs")));
    if (r.exitCode != 0)
        throw BenchFailure(
            QStringLiteral("vornst-cli %1: %2").arg(arguments.join(QLatin1Char(' ')), r.errors));
}

QString CliFirm::firmFile() const
{
    return m_dir.filePath(QStringLiteral("root/DATA/F00001/ST/firm.sqlite"));
}

QString CliFirm::copyName(Operation op) const
{
    // Accept gives the schema before_accept on a server, or the file before-accept.sqlite in the
    // temporary folder.
    return m_server ? QStringLiteral("before_%1").arg(operationName(op))
                    : m_dir.filePath(QStringLiteral("before-%1.sqlite").arg(operationName(op)));
}

// SQLite: the file copied. PostgreSQL: a schema beside the firm's, each table made like the
// firm's (its indexes too) and filled with its rows.
void CliFirm::keepCopyBefore(Operation op)
{
    // A copy is only of the state right before op, so the firm must be at op exactly.
    if (m_done != int(op))
        throw BenchFailure(QStringLiteral("the firm is not ready for %1").arg(operationName(op)));
    // An earlier copy for op goes first, since QFile::copy does not overwrite and CREATE SCHEMA
    // fails on an existing name.
    dropCopy(op);
    if (!m_server) {
        if (!QFile::copy(firmFile(), copyName(op)))
            throw BenchFailure(QStringLiteral("cannot copy %1").arg(firmFile()));
    } else {
        auto db = firm();
        db->execute(QStringLiteral("CREATE SCHEMA %1").arg(copyName(op)));
        // Each table of the firm's schema is made with LIKE ... INCLUDING ALL and then filled with
        // all its rows.
        for (const QVariantList& table : db->select(
                 QStringLiteral(
                     "SELECT table_name FROM information_schema.tables WHERE table_schema = '%1'")
                     .arg(kFirmSchema))) {
            const QString from = kFirmSchema + QLatin1Char('.') + table[0].toString();
            const QString to = copyName(op) + QLatin1Char('.') + table[0].toString();
            db->execute(QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL)").arg(to, from));
            db->execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from));
        }
    }
    // Recorded so that dropCopy and copyBefore act only on copies that exist.
    m_copies << op;
}

void CliFirm::dropCopy(Operation op)
{
    if (!m_copies.removeAll(op))
        return;
    if (!m_server)
        QFile::remove(copyName(op));
    else
        firm()->execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(copyName(op)));
}

std::unique_ptr<RawConnection> CliFirm::firm() const
{
    // A new connection on each call, to the firm's schema on a server or to its file otherwise.
    return m_server ? OpenServerSchema(*m_server, kFirmSchema) : OpenSqliteFile(firmFile());
}

std::unique_ptr<RawConnection> CliFirm::copyBefore(Operation op) const
{
    if (!m_copies.contains(op))
        throw BenchFailure(QStringLiteral("no copy before %1").arg(operationName(op)));
    return m_server ? OpenServerSchema(*m_server, copyName(op)) : OpenSqliteFile(copyName(op));
}

} // namespace vorn::bench
