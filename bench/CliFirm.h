#pragma once

#include "ProgramRun.h"
#include "RawConnection.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vorn::bench {

// The operations measured, in the order a firm goes through them.
enum class Operation
{
    Import,
    Accept,
    DeterminePlans,
    WriteOff
};

// An installation made by vornst-admin with one firm (a year, a place, a user with every
// right) on SQLite, or on a PostgreSQL server in a database of its own, and the CSV of
// `assets` assets to import. Its firm goes through the operations one after another through
// vornst-cli; before one, a copy of the firm's database may be kept for the raw write of the
// same rows. Everything it made is removed with it: the folder, and the database on the server.
class CliFirm
{
public:
    CliFirm(int assets, std::optional<ServerLogin> server);
    ~CliFirm();
    CliFirm(const CliFirm&) = delete;
    CliFirm& operator=(const CliFirm&) = delete;

    // Runs through the command line the operations before `op` not run yet.
    void prepare(Operation op);
    // A copy of the firm's database as it is now, the firm prepared for `op`.
    void keepCopyBefore(Operation op);
    // The operation run through vornst-cli; the firm must be prepared for it.
    ProgramRun run(Operation op);
    // The firm's database itself, for counting its rows.
    std::unique_ptr<RawConnection> firm() const;
    // The copy of the database as it was before `op`, to write into; removed by dropCopy.
    std::unique_ptr<RawConnection> copyBefore(Operation op) const;
    void dropCopy(Operation op);

    int assets() const { return m_assets; }

private:
    void lay();
    void dropServerDatabase();
    QStringList arguments(Operation op) const;
    void admin(const QStringList& arguments);
    void cli(const QStringList& arguments);
    QString copyName(Operation op) const;
    QString firmFile() const;

    int m_assets;
    std::optional<ServerLogin> m_server;
    QTemporaryDir m_dir;
    int m_done = 0;            // operations run
    QList<Operation> m_copies; // the copies kept
};

} // namespace vorn::bench
