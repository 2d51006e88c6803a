/*
 * Holds the program's module for one piece of administrator work that needs everyone else out. The
 * constructor does all its checks inside one write on the locked login table: it drops stale rows
 * and rows this holder left behind, refuses when another holder is at work, takes the mark and
 * adds its own login row. After the commit a LoginKeeper keeps that row fresh until release stops
 * it and deletes the row as the object dies. others and waitForOthers read the login table against
 * the fresh-since time fixed at construction.
 */
#include "administrator/ModuleHold.h"

#include "common/Errors.h"
#include "shell/LoginInterfaces.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QElapsedTimer>
#include <QThread>

namespace vorn::admin {

namespace {

// This is how many failed takes of the mark are allowed before the hold is refused. With kPollMs
// at 200 that means eleven tries and about two seconds of sleep in all.
constexpr int kMarkTries = 10;

} // namespace

ModuleHold::ModuleHold(Database& admin, const Workstation& workstation, const QDateTime& now,
                       const QString& holder, const QString& work)
    : m_tables(admin), m_module(ModuleCode(ModuleST)), m_holder(holder), m_work(work),
      m_freshSince(now.addSecs(-LoginStaleSeconds())), m_mark(admin.folder(), m_module, holder)
{
    // The checks and the added row all happen under the lock on the login table, so no other hold
    // can come in between them.
    WriteTransaction tx(admin);
    admin.lockTable(tables::AdLogins);
    m_tables.removeStaleLogins(m_module, m_freshSince);
    for (const LoginRecord& login : m_tables.logins(m_module)) {
        // Only rows under this holder's own name are judged here. Rows of other holders are judged
        // by ModuleHolderAtWork below.
        if (login.user != m_holder)
            continue;
        // Left by work that was cut short: of this workstation, or whose mark is free.
        if ((login.computer == workstation.computerName() && login.ip == workstation.ipAddress()) ||
            ModuleHoldMark::StateOf(admin.folder(), m_module, login.user) ==
                ModuleHoldMark::State::Free)
            m_tables.removeLogin(m_module, login.user);
        else
            throw VornError(
                QStringLiteral("%1 trwa już na stanowisku %2.").arg(m_work, login.computer));
    }
    if (const auto other = ModuleHolderAtWork(admin, m_module, m_freshSince))
        throw VornError(QStringLiteral("Użytkownik \"%1\" wykonuje operacje, które wymagają "
                                       "wyłączności dostępu do danych modułu; %2 nie jest teraz "
                                       "możliwa.")
                            .arg(*other, m_work.toLower()));
    m_own.module = m_module;
    m_own.user = m_holder;
    m_own.loginTime = now;
    m_own.computer = workstation.computerName();
    m_own.ip = workstation.ipAddress();
    m_own.holdsModule = true;
    m_own.process = OwnProcess();
    // The mark is taken before the row is written, so this holder's row exists only while its mark
    // is held. That is what lets a later hold treat a row whose mark is free as left over.
    takeMark();
    m_tables.addLogin(m_own);
    tx.commit();
    // The keeper starts only after the commit. It refreshes the committed row at an interval
    // derived from the stale period, which keeps the row from going stale while the object lives.
    m_keeper = std::make_unique<LoginKeeper>(admin.folder(), m_own,
                                             LoginRefreshIntervalMs(LoginStaleSeconds()));
}

ModuleHold::~ModuleHold()
{
    // release swallows VornError, so destruction never throws because of the login table; an
    // exception escaping a destructor would end the program.
    release();
}

QStringList ModuleHold::others()
{
    QStringList out;
    // A row counts as working when its login time is at or after the fresh-since time fixed at
    // construction. The holder's own row is skipped.
    for (const LoginRecord& login : m_tables.logins(m_module))
        if (login.user != m_holder && login.loginTime >= m_freshSince)
            out << QStringLiteral("%1 (%2)").arg(login.user.trimmed(), login.computer);
    return out;
}

void ModuleHold::waitForOthers(int ms)
{
    QElapsedTimer waited;
    waited.start();
    QStringList working = others();
    // This polls every kPollMs until nobody else is registered or `ms` has elapsed. With ms 1000
    // that is about five more looks after the first; with ms 0 only the first look decides.
    while (!working.isEmpty() && waited.elapsed() < ms) {
        QThread::msleep(kPollMs);
        working = others();
    }
    if (!working.isEmpty())
        throw VornError(QStringLiteral("%1 nie jest możliwa, dopóki w programie pracują inni "
                                       "użytkownicy: %2.")
                            .arg(m_work, working.join(QStringLiteral(", "))));
}

// Another program that only looks at the mark holds it for an instant.
void ModuleHold::takeMark()
{
    for (int tries = 0; !m_mark.take(); ++tries) {
        if (tries == kMarkTries)
            throw VornError(QStringLiteral("%1 trwa już na innym stanowisku.").arg(m_work));
        QThread::msleep(kPollMs);
    }
}

void ModuleHold::release()
{
    // The keeper is stopped before the row is deleted, so its refreshing ends before the row goes.
    m_keeper.reset();
    try {
        m_tables.removeOwnLogin(m_own);
    } catch (const VornError&) {
        // The row stays until the next holder on this workstation removes it, or its mark,
        // free from now on, lets anyone do so; the module is not held meanwhile.
    }
}

} // namespace vorn::admin
