#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {
class Workstation;
}

namespace vorn::admin {

class Installation;

// Told after each firm of a long piece of work: how many are done of how many.
using FirmProgress = std::function<void(int done, int total)>;

// One copy of a firm's data in ARCHIWUM: its folder and when it was made.
struct FirmArchive
{
    QString folder;
    QDateTime made;
};

// The Administrator's work on whole firms that this tool does in its least form: copies for
// archiving, the export of accounting orders to a text file, and the upgrade of databases.
// Each returns the lines that tell the user what was done.
// A report of the Administrator's work (the repair's) kept in a text file, a line each
// (UTF-8). DataError when the file cannot be written.
void SaveReportFile(const QString& file, const QStringList& lines);

class Maintenance
{
public:
    // The name the restore's login row carries; the login's refusal names it.
    static inline const QString kRestoreHolder = QStringLiteral("ARCHIWUM");

    Maintenance(const Installation& installation, QDateTime now)
        : m_installation(installation), m_now(std::move(now))
    {
    }

    // A consistent copy of the firm's database and its KST.Ini in
    // root/ARCHIWUM/Fnnnnn/<date and time>/, and the archiving date of the firm in this
    // program's module (D00001AD) set to now. `firms` empty: every firm of the module.
    QStringList archive(const QList<int>& firms, const FirmProgress& progress = {}) const;
    // The archiving date of the firm in this program's module; none when never archived.
    std::optional<QDateTime> lastArchive(int firm) const;
    // The copies of the firm, newest first.
    QList<FirmArchive> archivesOf(int firm) const;
    // Puts the firm's data back as the copy in `folder` (one of archivesOf) holds them, its
    // KST.Ini too, while the module is held for it (nobody else may work in the program
    // meanwhile; see ModuleHold). The database file, or the schema on the server, is replaced
    // whole.
    QStringList restore(int firm, const QString& folder, const Workstation& workstation,
                        int leaveWaitMs) const;
    // Accounting orders (F00008ST with their lines F00009ST) not yet posted, as tab-separated
    // text in root/EKSPORT; nothing in the firm changes, since no finance-accounting module
    // takes them over here.
    QStringList exportOrders(const QList<int>& firms) const;
    // Runs the pending layout steps of the Administrator database, the shared dictionaries and
    // every firm, and brings each firm's data version up to the program's.
    QStringList upgrade() const;

    QStringList listFirms() const;
    QStringList listUsers() const;

private:
    QList<int> firmsOrAll(const QList<int>& firms) const;
    QString archiveFolder(int firm) const;

    const Installation& m_installation;
    QDateTime m_now;
};

} // namespace vorn::admin
