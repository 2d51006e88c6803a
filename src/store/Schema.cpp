#include "store/Schema.h"
#include "store/SchemaContents.h"

#include "store/KeyCheck.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

namespace {

const QString kVersionTable = QStringLiteral("VORNSCHEMA");

QString createTableSql(const SqlDialect& dialect, const TableDef& table)
{
    QStringList parts;
    for (const ColumnDef& c : table.columns)
        parts << c.name + QLatin1Char(' ') + dialect.columnType(c);
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QLatin1Char(',')));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString createIndexSql(const SqlDialect& dialect, const TableDef& table, const IndexDef& index)
{
    QStringList cols;
    for (const QString& c : index.columns)
        cols << (index.caseInsensitive ? dialect.caseInsensitiveColumn(c) : c);
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
             cols.join(QLatin1Char(',')));
}

void createIndex(Database& db, const QString& table, const IndexDef& index)
{
    db.exec(createIndexSql(db.dialect(), *FindTable(table), index));
}

void createTable(Database& db, const TableDef& table)
{
    db.exec(createTableSql(db.dialect(), table));
    for (const IndexDef& i : table.indexes)
        db.exec(createIndexSql(db.dialect(), table, i));
}

void createBaseTables(Database& db)
{
    for (const TableDef* t : ScopeTables(db.scope()))
        createTable(db, *t);
    if (db.scope() == Scope::Firm)
        db.exec(QStringLiteral("INSERT INTO verinf (Wersja) VALUES (:w)"),
                {{QStringLiteral("w"), kFirmDataVersion}});
}

// The group symbols' index on UPPER(NAZWA), which folds Polish letters on every engine (it
// was NAZWA COLLATE NOCASE, which folds A-Z only).
void foldGroupNames(Database& db)
{
    const TableDef* groups = FindTable(QStringLiteral("F00002ST"));
    for (const IndexDef& i : groups->indexes) {
        if (!i.caseInsensitive)
            continue;
        db.exec(QStringLiteral("DROP INDEX %1").arg(i.name));
        db.exec(createIndexSql(db.dialect(), *groups, i));
    }
}

// Rows of `table` that repeat the value of `key` (compared as `keyExpression`), by that
// value: the lowest ID of each value is the row every reader has been finding, the others
// are copies left by registrations that once ran side by side. A copy nothing refers to is
// removed; one that is referred to stops the step, naming the value, so that nothing in use
// is lost.
struct Copies
{
    QString table;
    QString keyExpression;
    QString what;                              // "Numer firmy %1", shown with the value
    QList<QPair<QString, QString>> references; // table, column holding the ID
};

void removeUnusedCopies(Database& db, const Copies& copies)
{
    const QList<Row> extra = db.rows(
        QStringLiteral("SELECT T.ID AS ID, %2 AS KLUCZ FROM %1 T WHERE T.ID > (SELECT MIN(O.ID) "
                       "FROM %1 O WHERE %3 = %2)")
            .arg(copies.table, copies.keyExpression.arg(QStringLiteral("T")),
                 copies.keyExpression.arg(QStringLiteral("O"))));
    QStringList used;
    for (const Row& row : extra) {
        const QVariantMap id{{QStringLiteral("id"), row.value(QStringLiteral("ID"))}};
        bool referred = false;
        for (const auto& [table, column] : copies.references)
            referred =
                referred ||
                db.scalar(
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :id").arg(table, column),
                      id)
                        .toInt() > 0;
        if (referred)
            used << copies.what.arg(row.str(QStringLiteral("KLUCZ")));
        else
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = :id").arg(copies.table), id);
    }
    if (!used.isEmpty())
        throw DataError(QStringLiteral("Tabela %1 zawiera powtórzenia, które są w użyciu: %2. "
                                       "Należy usunąć zbędne wiersze przed aktualizacją.")
                            .arg(copies.table, used.join(QStringLiteral(", "))));
}

// A fiscal year's number is unique within the firm. Rows repeated whole (two workstations
// once added the same year at the same moment) are one year: the copies go. Years are
// referred to by their number, never by ID.
void uniqueYearNumbers(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE ID NOT IN (SELECT MIN(ID) FROM %1 GROUP BY ROK, "
                           "DATA_POCZ, DATA_KONCA, ZAMKNIETYDO)")
                .arg(tables::FiscalYears));
    QStringList repeated;
    for (const Row& r : db.rows(QStringLiteral("SELECT ROK FROM %1 GROUP BY ROK HAVING "
                                               "COUNT(*) > 1 ORDER BY ROK")
                                    .arg(tables::FiscalYears)))
        repeated << r.str(QStringLiteral("ROK"));
    if (!repeated.isEmpty())
        throw DataError(QStringLiteral("Lata obrachunkowe %1 występują kilkakrotnie z różnymi "
                                       "datami; należy usunąć zbędne lata przed aktualizacją.")
                            .arg(repeated.join(QStringLiteral(", "))));
    createIndex(db, tables::FiscalYears,
                {QStringLiteral("F00001ST_UNQROK"), {QStringLiteral("ROK")}, false, true});
}

// A firm's number and a user's identifier name one row each.
void uniqueFirmsAndUsers(Database& db)
{
    removeUnusedCopies(db, {tables::AdFirms,
                            QStringLiteral("%1.Numer"),
                            QStringLiteral("numer firmy %1"),
                            {{tables::AdUserFirmRights, QStringLiteral("firmaid")},
                             {tables::AdGroupFirmRights, QStringLiteral("firmaid")},
                             {tables::AdLastChoices, QStringLiteral("LASTFIRMAID")}}});
    removeUnusedCopies(db, {tables::AdUsers,
                            QStringLiteral("UPPER(TRIM(%1.IDENTYFIKATOR))"),
                            QStringLiteral("identyfikator %1"),
                            {{tables::AdUserFirmRights, QStringLiteral("uzytkownikid")},
                             {tables::AdGroupMembers, QStringLiteral("uzytkid")},
                             {tables::AdLastChoices, QStringLiteral("UZYTKOWNIKID")}}});
    createIndex(db, tables::AdFirms,
                {QStringLiteral("D00002AD_UNQNUMER"), {QStringLiteral("Numer")}, false, true});
    createIndex(
        db, tables::AdUsers,
        {QStringLiteral("D00013AD_UNQIDENT"), {QStringLiteral("IDENTYFIKATOR")}, true, true});
}

// A login row names the process of its program, so that another program on the same computer
// can tell a program at work from one that died, whichever account runs either.
void loginProcessColumn(Database& db)
{
    if (HasColumn(db, tables::AdLogins, kLoginProcessColumn))
        return;
    ColumnDef process;
    process.name = kLoginProcessColumn;
    process.type = ColumnType::Integer;
    process.key = kLoginProcessColumn;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(tables::AdLogins, kLoginProcessColumn, db.dialect().columnType(process)));
}

// The classification of 2016 keeps the layout of the older two.
TableDef classification2016()
{
    TableDef t;
    for (const TableDef& base : BaseTables())
        if (base.name == tables::Classification2000)
            t = base;
    t.name = tables::Classification2016;
    t.indexes = {
        {tables::Classification2016 + QStringLiteral("_IDXSYMBOL"), {QStringLiteral("Symbol")}}};
    return t;
}

// Per asset: intangible (WNIP "T"), the kind of the acquisition document, the reason of the
// removal, the KSeF number of the sale invoice and the share (%) of the tax write-offs that is
// not a cost. Empty where not given.
TableDef assetTaxFileData()
{
    TableDef t;
    t.name = tables::AssetTaxFileData;
    t.scope = Scope::Firm;
    const auto text = [](const char* name, int length) {
        return ColumnDef{QString::fromLatin1(name), ColumnType::Text, length, {}};
    };
    t.columns = {{QStringLiteral("ID"), ColumnType::Integer, 0, {}},
                 text("WNIP", 1),
                 text("RODZAJ_NAB", 1),
                 text("PRZYCZYNA_WYKR", 1),
                 text("NR_KSEF", 36),
                 {QStringLiteral("NKUP_PROC"), ColumnType::Float, 0, {}}};
    t.primaryKey = {QStringLiteral("ID")};
    t.indexColumns();
    return t;
}

void createTableStep(Database& db, const QString& table)
{
    createTable(db, *FindTable(table));
}

QList<SchemaStep> stepsOf(Scope scope)
{
    QList<SchemaStep> steps{{1, QStringLiteral("Tabele podstawowe"), createBaseTables}};
    if (scope == Scope::Firm)
        steps << SchemaStep{2, QStringLiteral("Jednoznaczne numery lat obrachunkowych"),
                            uniqueYearNumbers}
              << SchemaStep{3, QStringLiteral("Indeks symboli grup bez względu na wielkość liter"),
                            foldGroupNames}
              << SchemaStep{4, QStringLiteral("Dane środków do pliku JPK_ST_KR"),
                            [](Database& db) { createTableStep(db, tables::AssetTaxFileData); }};
    if (scope == Scope::Admin)
        steps << SchemaStep{2,
                            QStringLiteral("Jednoznaczne numery firm i identyfikatory "
                                           "użytkowników"),
                            uniqueFirmsAndUsers}
              << SchemaStep{3, QStringLiteral("Proces programu w rejestracji użytkownika"),
                            loginProcessColumn};
    if (scope == Scope::Global)
        steps << SchemaStep{2, QStringLiteral("Tabela KŚT 2016"),
                            [](Database& db) { createTableStep(db, tables::Classification2016); }}
              // The layout stays; the administrator tool adds the symbols as the step's
              // contents.
              << SchemaStep{
                     3, QStringLiteral("Symbole wykazu stawek amortyzacyjnych w tabeli KŚT 2016"),
                     [](Database&) {}};
    return steps;
}

// The database files of an installation are read and written by their owner, and by the
// group too where their folder is shared with a group (group-writable); by nobody else. The
// Administrator's keeps the users' password digests: an existing one is set so as well. A
// firm's or the dictionaries' file of another account stays as its owner set it.
void protectDatabaseFile(Scope scope, const QString& folder, const QString& file)
{
    QFileDevice::Permissions wanted = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (QFileInfo(folder).permissions().testFlag(QFileDevice::WriteGroup))
        wanted |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    if (!QFileInfo::exists(file)) {
        // Another creator of the same new database may make the file between the look and
        // the creation: his file serves as well.
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, wanted) &&
            !QFileInfo::exists(file))
            throw DataError(QStringLiteral("Nie można utworzyć pliku bazy danych: ") + file);
    }
    if (QFile::permissions(file) == wanted || QFile::setPermissions(file, wanted))
        return;
    if (scope == Scope::Admin)
        throw DataError(QStringLiteral("Nie można ograniczyć dostępu do pliku: ") + file);
}

void writeVersion(Database& db, int version)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(kVersionTable));
    db.exec(QStringLiteral("INSERT INTO %1 (VERSION) VALUES (:v)").arg(kVersionTable),
            {{QStringLiteral("v"), version}});
}

} // namespace

const QList<TableDef>& AddedTables()
{
    static const QList<TableDef> added{classification2016(), assetTaxFileData()};
    return added;
}

const QList<SchemaStep>& SchemaSteps(Scope scope)
{
    static const QList<SchemaStep> firm = stepsOf(Scope::Firm);
    static const QList<SchemaStep> global = stepsOf(Scope::Global);
    static const QList<SchemaStep> admin = stepsOf(Scope::Admin);
    switch (scope) {
    case Scope::Firm:
        return firm;
    case Scope::Global:
        return global;
    case Scope::Admin:
        break;
    }
    return admin;
}

int LatestSchemaVersion(Scope scope)
{
    return SchemaSteps(scope).isEmpty() ? 0 : SchemaSteps(scope).last().version;
}

int StoredSchemaVersion(Database& db)
{
    if (!db.hasTable(kVersionTable))
        return 0;
    return db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM %1").arg(kVersionTable)).toInt();
}

void CreateScopeSchema(Database& db)
{
    if (StoredSchemaVersion(db) != 0)
        throw DataError(QStringLiteral("Baza danych zawiera już tabele."));
    UpgradeScopeSchema(db);
}

void UpgradeScopeSchema(Database& db)
{
    UpgradeScopeSchema(db, StepContents{});
}

void UpgradeScopeSchema(Database& db, const StepContents& contents)
{
    // A new database gets all its steps in one write; an existing one each step in its own.
    if (StoredSchemaVersion(db) == 0) {
        try {
            WriteTransaction tx(db);
            // Another workstation may have created it while this one waited for the write.
            if (StoredSchemaVersion(db) != 0)
                return;
            db.exec(QStringLiteral("CREATE TABLE %1 (VERSION INTEGER)").arg(kVersionTable));
            for (const SchemaStep& step : SchemaSteps(db.scope()))
                step.apply(db);
            writeVersion(db, LatestSchemaVersion(db.scope()));
            tx.commit();
        } catch (const SqlFailure&) {
            // Where a transaction locks nothing by itself, two creators meet only at the first
            // table's name: the one refused finds the other's whole layout once it is stored.
            if (StoredSchemaVersion(db) == 0)
                throw;
        }
        return;
    }
    for (const SchemaStep& step : SchemaSteps(db.scope())) {
        if (step.version <= StoredSchemaVersion(db))
            continue;
        WriteTransaction tx(db);
        // Another workstation may have taken the step while this one waited for the write (on
        // engines whose transactions do not lock the database, the version table's lock).
        db.lockTable(kVersionTable);
        if (step.version <= StoredSchemaVersion(db))
            continue;
        step.apply(db);
        if (const auto content = contents.constFind(step.version); content != contents.constEnd())
            (*content)(db);
        writeVersion(db, step.version);
        tx.commit();
    }
}

bool HasColumn(Database& db, const QString& table, const QString& column)
{
    QSqlDatabase handle = db.handle();
    for (const ColumnInfo& c : db.dialect().columns(handle, table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool MakeInstallationFolder(const QString& folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
         !QFileInfo::exists(path) && !missing.contains(path); path = QFileInfo(path).path())
        missing.prepend(path);
    if (!QDir().mkpath(folder))
        return false;
    const QFileDevice::Permissions shared =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    for (const QString& made : std::as_const(missing))
        if (QFileInfo(QFileInfo(made).path()).permissions().testFlag(QFileDevice::WriteGroup) &&
            !QFile::setPermissions(made, QFile::permissions(made) | shared))
            return false;
    return true;
}

QString TableOpenError(const QString& table)
{
    return QStringLiteral("Błąd podczas otwierania tabeli") + QStringLiteral("\r\n") +
           QStringLiteral("Opis: ") + table;
}

std::unique_ptr<Database> OpenScope(Scope scope, const QString& folder, const OpenOptions& options)
{
    const QList<const TableDef*> tables = ScopeTables(scope);
    if (options.createSchema) {
        MakeInstallationFolder(folder);
        PlaceNewScope(scope, folder);
    } else if (!ScopeDatabaseExists(scope, folder)) {
        throw DataError(TableOpenError(tables.first()->name));
    }
    const auto dialect = ScopeDialect(scope, folder);
    if (options.createSchema && !ReadServerPlacement(scope, folder))
        protectDatabaseFile(scope, folder, dialect->databaseName(folder, ScopeFileName(scope)));

    auto db = std::make_unique<Database>(scope, folder, dialect, options);
    // Several creators of one new database at once: each step is taken by one of them.
    if (options.createSchema && StoredSchemaVersion(*db) == 0)
        UpgradeScopeSchema(*db);
    for (const TableDef* t : tables)
        if (!db->hasTable(t->name))
            throw DataError(TableOpenError(t->name));
    if (scope == Scope::Firm)
        CheckPrimaryKeys(*db, ReportHeader{});
    return db;
}

int FirmDataVersion(const QString& firmFolder, const OpenOptions& options)
{
    if (!ScopeDatabaseExists(Scope::Firm, firmFolder))
        return -1;
    try {
        Database db(Scope::Firm, firmFolder, ScopeDialect(Scope::Firm, firmFolder), options);
        const QVariant v = db.scalar(QStringLiteral("SELECT Wersja FROM verinf"));
        return v.isValid() ? v.toInt() : -1;
    } catch (const VornError&) {
        // Unreadable is an answer here: the login tells it (AD_0029) and stops.
        return -1;
    }
}

} // namespace vorn
