/*
 * Backs the administrator tool's maintenance commands: archive and restore of firm data, export of
 * unposted orders, schema upgrades, and lists of firms and users. Firm numbers go through
 * firmsOrAll, which reads an empty list as every firm of the module. A firm's data is either a
 * database file in its folder or a schema on a server, as its server placement says. archive and
 * restore both choose the copy's file name from that placement, so the two must agree. Each
 * command returns report lines for the user.
 */
#include "administrator/Maintenance.h"

#include "administrator/ClassificationCsv.h"
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/ModuleHold.h"
#include "administrator/RightsString.h"
#include "common/Errors.h"
#include "common/Paths.h"
#include "postings/OrderRegister.h"
#include "shell/AdministratorTables.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/ServerDatabase.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace vorn::admin {

namespace {

QString firmLabel(int number)
{
    // Pads the number to five digits, so firm 7 gives "F00007" and folders of different firms sort
    // by number.
    return QStringLiteral("F%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Turns a value into one cell of a tab-separated line. Dates become dd-MM-yyyy, tabs and line
// feeds become spaces, and carriage returns are dropped, so a field can never split a row or a
// column.
QString cell(const QVariant& value)
{
    QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(u"dd-MM-yyyy")
                                                      : value.toString();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    return text;
}

// Replaces a file by a copy of another: written beside it first, so the file is either the old
// one or the whole copy.
void replaceFile(const QString& from, const QString& to)
{
    // The copy first goes to a sibling name; the target is touched only once the whole copy
    // exists.
    const QString next = to + QStringLiteral(".odtwarzany");
    QFile::remove(next);
    if (!QFile::copy(from, next))
        throw DataError(QStringLiteral("Nie można skopiować pliku %1 do %2.").arg(from, next));
    // A journal left beside the old database would otherwise be taken as belonging to the new
    // file, which SQLite would then roll back against.
    QFile::remove(to + QStringLiteral("-journal"));
    QFile::remove(to);
    if (!QFile::rename(next, to))
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + to);
}

} // namespace

// QSaveFile replaces the file only on commit, so a failed write leaves the earlier file. The lines
// are joined by CRLF and the last one is also ended.
void SaveReportFile(const QString& file, const QStringList& lines)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + file);
    out.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!out.commit())
        throw DataError(QStringLiteral("Nie można zapisać pliku: ") + file);
}

// Given numbers keep their order and duplicates, each checked by require; an empty list gives
// every firm of the module.
QList<int> Maintenance::firmsOrAll(const QList<int>& firms) const
{
    auto admin = m_installation.openAdmin();
    FirmRegister register_(m_installation, *admin);
    QList<int> out;
    if (firms.isEmpty()) {
        for (const Row& firm : register_.firmsOfModule())
            out << int(firm.integer(QStringLiteral("NUMER")));
    } else {
        for (int number : firms)
            out << int(register_.require(number).integer(QStringLiteral("NUMER")));
    }
    return out;
}

QString Maintenance::archiveFolder(int firm) const
{
    return JoinPath({m_installation.root(), QStringLiteral("ARCHIWUM"), firmLabel(firm)});
}

// Copies each firm into ARCHIWUM/Fnnnnn/<stamp> and records the archive date in the Administrator
// tables. progress is called after each firm with the count done and the total, for example 1 of
// 3, then 2 of 3.
QStringList Maintenance::archive(const QList<int>& firms, const FirmProgress& progress) const
{
    QStringList done;
    auto admin = m_installation.openAdmin();
    const QList<int> numbers = firmsOrAll(firms);
    for (int number : numbers) {
        // Never over an earlier copy, even one made in the same second.
        const QString stamp = m_now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString base = JoinPath({archiveFolder(number), stamp});
        QString target = base;
        // If the stamp folder exists, the names tried are base-2, base-3 and so on, until one is
        // free.
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = base + QStringLiteral("-%1").arg(n);
        if (!QDir().mkpath(target))
            throw DataError(QStringLiteral("Nie można utworzyć katalogu: ") + target);
        const auto onServer = ReadServerPlacement(Scope::Firm, m_installation.firmFolder(number));
        // A firm on a server: the server's own copy of the firm's schema (pg_restore reads
        // it back).
        const QString copy = JoinPath({target, onServer ? onServer->schema + QStringLiteral(".dump")
                                                        : ScopeFileName(Scope::Firm)});
        // The copy takes its file name from the firm's placement as it is now; restore reads the
        // placement the same way to find the file.
        if (onServer) {
            DumpServerSchema(*onServer, copy);
        } else {
            auto firm = m_installation.openFirm(number);
            // A copy made by the database itself stays consistent while others write.
            try {
                firm->exec(QStringLiteral("VACUUM INTO :file"), {{QStringLiteral("file"), copy}});
            } catch (const SqlFailure& e) {
                throw DataError(QStringLiteral("Nie udało się wykonać kopii danych firmy nr %1 "
                                               "(%2).")
                                    .arg(number)
                                    .arg(e.message()));
            }
        }
        const QString ini =
            JoinPath({m_installation.firmFolder(number), QStringLiteral("KST.Ini")});
        // The firm's KST.Ini is copied when present, and a failed copy of it does not stop the
        // archive.
        if (QFileInfo::exists(ini))
            QFile::copy(ini, JoinPath({target, QStringLiteral("KST.Ini")}));

        // The archive date is written only after the copy has succeeded, since any failure above
        // throws first.
        AdministratorTables(*admin).setArchiveDate(ModuleST, number, m_now);
        done << QStringLiteral("Firma nr %1: kopia danych w %2; data archiwizacji: %3.")
                    .arg(number)
                    .arg(copy, m_now.toString(QStringLiteral("dd-MM-yyyy HH:mm")));
        if (progress)
            progress(int(done.size()), int(numbers.size()));
    }
    // done is empty only when there are no firms, because each archived firm adds a line.
    if (done.isEmpty())
        done << QStringLiteral("Brak firm do archiwizacji.");
    return done;
}

std::optional<QDateTime> Maintenance::lastArchive(int firm) const
{
    auto admin = m_installation.openAdmin();
    return AdministratorTables(*admin).archiveDate(ModuleST, firm);
}

QList<FirmArchive> Maintenance::archivesOf(int firm) const
{
    QList<FirmArchive> out;
    const QDir folder(archiveFolder(firm));
    // Folders whose first 15 characters are not a valid stamp are skipped. entryList sorts by name
    // ascending and each entry is prepended, so the list runs newest first.
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // "yyyyMMdd-HHmmss", with "-2", "-3" for later copies of the same second.
        const QDateTime made =
            QDateTime::fromString(name.left(15), QStringLiteral("yyyyMMdd-HHmmss"));
        if (made.isValid())
            out.prepend({folder.filePath(name), made});
    }
    return out;
}

// Refuses any folder that archivesOf does not list for this firm, or one lacking the copy file the
// current placement expects. Only then does it hold the module, wait for others to leave, and put
// the copy back.
QStringList Maintenance::restore(int firm, const QString& folder, const Workstation& workstation,
                                 int leaveWaitMs) const
{
    // Called only for its check: require throws for a number that is not a firm of the module.
    firmsOrAll({firm}); // a firm of the module
    const QString copyFolder = QDir(folder).absolutePath();
    bool ofTheFirm = false;
    for (const FirmArchive& archive : archivesOf(firm))
        ofTheFirm = ofTheFirm || QDir(archive.folder).absolutePath() == copyFolder;
    if (!ofTheFirm)
        throw VornError(
            QStringLiteral("Katalog %1 nie jest kopią danych firmy nr %2.").arg(folder).arg(firm));
    const QString firmFolder = m_installation.firmFolder(firm);
    const auto onServer = ReadServerPlacement(Scope::Firm, firmFolder);
    const QString copy = JoinPath({copyFolder, onServer ? onServer->schema + QStringLiteral(".dump")
                                                        : ScopeFileName(Scope::Firm)});
    if (!QFileInfo::exists(copy))
        throw VornError(QStringLiteral("W katalogu %1 nie ma kopii danych firmy.").arg(folder));

    auto admin = m_installation.openAdmin();
    ModuleHold hold(*admin, workstation, m_now, kRestoreHolder,
                    QStringLiteral("Odtworzenie danych z archiwum"));
    hold.waitForOthers(leaveWaitMs);
    // A server firm gets its schema restored from the dump; an embedded one gets its database file
    // replaced.
    if (onServer)
        RestoreServerSchema(*onServer, copy);
    else
        replaceFile(copy, JoinPath({firmFolder, ScopeFileName(Scope::Firm)}));
    const QString ini = JoinPath({copyFolder, QStringLiteral("KST.Ini")});
    // KST.Ini is restored only when the copy has one, so a firm's current KST.Ini stays when the
    // archive lacks it.
    if (QFileInfo::exists(ini))
        replaceFile(ini, JoinPath({firmFolder, QStringLiteral("KST.Ini")}));
    return {QStringLiteral("Firma nr %1: dane odtworzono z kopii w %2.").arg(firm).arg(folder)};
}

// Writes one tab-separated file per firm that has unapproved orders, one row per order line. Firms
// with none get only a report line and no file. Nothing in the firm's data is changed.
QStringList Maintenance::exportOrders(const QList<int>& firms) const
{
    QStringList done;
    const QString folder = JoinPath({m_installation.root(), QStringLiteral("EKSPORT")});
    for (int number : firmsOrAll(firms)) {
        auto firm = m_installation.openFirm(number);
        const QList<Row> orders =
            firm->rows(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY DATAWYST, NUMER")
                           .arg(tables::OrderHeaders, kOrderNotApproved));
        if (orders.isEmpty()) {
            done << QStringLiteral("Firma nr %1: brak niezaksięgowanych poleceń księgowania.")
                        .arg(number);
            continue;
        }
        // The EKSPORT folder is made only once some firm has orders to write.
        if (!QDir().mkpath(folder))
            throw DataError(QStringLiteral("Nie można utworzyć katalogu: ") + folder);
        const QString file =
            JoinPath({folder, QStringLiteral("%1-PK-%2.txt")
                                  .arg(firmLabel(number),
                                       m_now.toString(QStringLiteral("yyyyMMdd-HHmmss")))});
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw DataError(QStringLiteral("Nie można zapisać pliku: ") + file);
        QTextStream text(&out);
        text << "NUMERDOK\tDATAWYST\tDATAKSIEG\tOPERACJA\tKONTOWN\tKONTOMA\tKWOTA\r\n";
        int lines = 0;
        for (const Row& order : orders) {
            for (const Row& line :
                 firm->rows(QStringLiteral("SELECT * FROM %1 WHERE IDPK=:id ORDER BY ID")
                                .arg(tables::OrderLines),
                            {{QStringLiteral("id"), order.integer(QStringLiteral("ID"))}})) {
                // Each row repeats the order's number and dates before the line's own fields; the
                // amount is written with exactly two decimals, so 12.5 becomes "12.50".
                text << cell(order.value(QStringLiteral("NUMERDOK"))) << '\t'
                     << cell(order.value(QStringLiteral("DATAWYST"))) << '\t'
                     << cell(order.value(QStringLiteral("DATAKSIEG"))) << '\t'
                     << cell(line.value(QStringLiteral("OPERACJA"))) << '\t'
                     << cell(line.value(QStringLiteral("KONTOWN"))) << '\t'
                     << cell(line.value(QStringLiteral("KONTOMA"))) << '\t'
                     << QString::number(line.num(QStringLiteral("KWOTA")), 'f', 2) << "\r\n";
                ++lines;
            }
        }
        text.flush();
        if (!out.commit())
            throw DataError(QStringLiteral("Nie można zapisać pliku: ") + file);
        done << QStringLiteral("Firma nr %1: %2 poleceń księgowania (%3 pozycji) zapisano w %4; "
                               "polecenia nie zostały oznaczone jako zaksięgowane.")
                    .arg(number)
                    .arg(orders.size())
                    .arg(lines)
                    .arg(file);
    }
    if (done.isEmpty())
        done << QStringLiteral("Brak firm w module ST.");
    return done;
}

// Upgrades the schema of the Administrator database, then the shared dictionaries, then every
// firm. For each one it reports whether the stored version changed.
QStringList Maintenance::upgrade() const
{
    QStringList done;
    // Compares the stored schema version before and after UpgradeScopeSchema, so a database
    // already current reports its version instead of a change.
    const auto step = [&done](Database& db, const QString& what,
                              const StepContents& contents = {}) {
        const int before = StoredSchemaVersion(db);
        UpgradeScopeSchema(db, contents);
        const int after = StoredSchemaVersion(db);
        done << (before == after
                     ? QStringLiteral("%1: układ tabel aktualny (wersja %2).").arg(what).arg(after)
                     : QStringLiteral("%1: układ tabel uaktualniony z wersji %2 do %3.")
                           .arg(what)
                           .arg(before)
                           .arg(after));
    };
    step(*m_installation.openAdmin(), QStringLiteral("Baza modułu Administrator"));
    {
        auto global = m_installation.openGlobal();
        QStringList added;
        // ShippedClassificationSteps fills added with lines about the tables its steps add, and
        // those lines follow the dictionaries' report.
        step(*global, QStringLiteral("Słowniki wspólne"), ShippedClassificationSteps(added));
        done << added;
        // A classification table a step has just added starts with the shipped one.
        done << FillShippedClassification(*global);
        done << InstallClassificationDescriptions(m_installation.globalFolder());
    }
    for (int number : firmsOrAll({})) {
        auto firm = m_installation.openFirm(number);
        const QString what = QStringLiteral("Firma nr %1").arg(number);
        step(*firm, what);
        const int version =
            firm->scalar(QStringLiteral("SELECT MAX(Wersja) FROM %1").arg(tables::FirmVersion))
                .toInt();
        // An older data version is replaced by a single row holding kFirmDataVersion, in one
        // transaction. A newer one is only reported, and an equal one adds no line.
        if (version < kFirmDataVersion) {
            WriteTransaction tx(*firm);
            firm->exec(QStringLiteral("DELETE FROM %1").arg(tables::FirmVersion));
            firm->exec(
                QStringLiteral("INSERT INTO %1 (Wersja) VALUES (:w)").arg(tables::FirmVersion),
                {{QStringLiteral("w"), kFirmDataVersion}});
            tx.commit();
            done << QStringLiteral("%1: wersja danych zmieniona z %2 na %3.")
                        .arg(what)
                        .arg(version)
                        .arg(kFirmDataVersion);
        } else if (version > kFirmDataVersion) {
            done << QStringLiteral("%1: wersja danych %2 jest nowsza niż wersja programu (%3); "
                                   "pozostawiono bez zmian.")
                        .arg(what)
                        .arg(version)
                        .arg(kFirmDataVersion);
        }
    }
    return done;
}

// One tab-separated line per firm of the module: number, short name, full name.
QStringList Maintenance::listFirms() const
{
    auto admin = m_installation.openAdmin();
    QStringList out;
    for (const Row& firm : FirmRegister(m_installation, *admin).firmsOfModule())
        out << QStringLiteral("%1\t%2\t%3")
                   .arg(firm.integer(QStringLiteral("NUMER")))
                   .arg(firm.str(QStringLiteral("NAZWASKROCONA")),
                        firm.str(QStringLiteral("NAZWAPELNA")));
    if (out.isEmpty())
        out << QStringLiteral("Brak firm w module ST.");
    return out;
}

// One tab-separated line per user: identifier, name, whether administrator, rights from OPCJEAD,
// and the ST firms granted to the user, comma-separated, or "brak" when none.
QStringList Maintenance::listUsers() const
{
    auto admin = m_installation.openAdmin();
    QStringList out;
    AdministratorTables tables(*admin);
    for (const Row& user : tables.users()) {
        QStringList firms;
        for (int number : tables.firmNumbersGrantedTo(ModuleST, user.integer(QStringLiteral("ID"))))
            firms << QString::number(number);
        out << QStringLiteral("%1\t%2\tadministrator: %3\tuprawnienia: %4\tfirmy: %5")
                   .arg(user.str(QStringLiteral("IDENTYFIKATOR")),
                        user.str(QStringLiteral("NAZWA")),
                        user.str(QStringLiteral("CZYADMIN")) == QLatin1String("T")
                            ? QStringLiteral("tak")
                            : QStringLiteral("nie"),
                        RightsString::ToList(user.str(QStringLiteral("OPCJEAD"))),
                        firms.isEmpty() ? QStringLiteral("brak") : firms.join(QLatin1Char(',')));
    }
    if (out.isEmpty())
        out << QStringLiteral("Brak użytkowników.");
    return out;
}

} // namespace vorn::admin
