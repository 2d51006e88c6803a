/*
 * Repairs the databases of the listed firms, or of every firm of module ST when none is given,
 * while holding the module exclusively. run first checks the numbers. It then builds a ModuleHold,
 * which in one write transaction clears stale and abandoned repair rows, refuses when another
 * repair or an exclusive holder is active, takes the hold mark and adds its own login row. A
 * LoginKeeper keeps that row fresh. run waits for other users to leave and repairs each firm in
 * turn, collecting report lines. The hold is released when run returns or throws.
 */
#include "FirmRepair.h"

#include "FirmRegister.h"
#include "Installation.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/AdministratorTables.h"
#include "shell/LoginInterfaces.h"
#include "shell/LoginPresence.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/KeyCheck.h"
#include "store/RepairChecks.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QElapsedTimer>
#include <QThread>

namespace vorn::admin {

namespace {

// Pause between polls, used both when retrying the hold mark and while waiting for others to
// leave.
constexpr int kPollMs = 200;

// The checks ask whether the user works alone; holding the module, the tool knows he does.
// Everything else goes to the user as it is.
class HeldModuleMessages : public UserMessages
{
public:
    explicit HeldModuleMessages(UserMessages& user) : m_user(user) {}
    void error(const QString& text, const QString& code = {}) override { m_user.error(text, code); }
    void warning(const QString& text) override { m_user.warning(text); }
    void information(const QString& text) override { m_user.information(text); }
    bool question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon) override
    {
        // Only these two questions are answered yes without asking; every other question reaches
        // the user with its own default and icon.
        if (text == kPlansCheckQuestion || text == kAloneCheckQuestion)
            return true;
        return m_user.question(text, defaultAnswer, icon);
    }
    void infoWindow(const InfoWindowRequest& request) override { m_user.infoWindow(request); }
    using UserMessages::error;

private:
    UserMessages& m_user;
};

// The module held by the repair's login row and its mark for as long as the object lives, the
// row kept fresh while the repair runs. Rows of programs gone (not refreshed for the stale
// period) count for nothing and go, and so does a repair's row whose mark is free: the repair
// that wrote it has ended, however it ended.
class ModuleHold
{
public:
    ModuleHold(Database& admin, const Workstation& workstation, const QDateTime& now)
        : m_tables(admin), m_module(ModuleCode(ModuleST)),
          m_freshSince(now.addSecs(-LoginStaleSeconds())),
          m_mark(admin.folder(), m_module, FirmRepair::kHolder)
    {
        // The clean-up, the checks, the mark and the new row all happen inside this transaction
        // with the logins table locked; the row is committed only after the mark is taken.
        WriteTransaction tx(admin);
        admin.lockTable(tables::AdLogins);
        // m_freshSince is now minus the stale period; rows not refreshed since then are removed
        // first.
        m_tables.removeStaleLogins(m_module, m_freshSince);
        for (const LoginRecord& login : m_tables.logins(m_module)) {
            if (login.user != FirmRepair::kHolder)
                continue;
            // Left by a repair that was cut short: of this workstation, or whose mark is free.
            if ((login.computer == workstation.computerName() &&
                 login.ip == workstation.ipAddress()) ||
                ModuleHoldMark::StateOf(admin.folder(), m_module, login.user) ==
                    ModuleHoldMark::State::Free)
                m_tables.removeLogin(m_module, login.user);
            else
                throw VornError(QStringLiteral("Naprawa baz danych trwa już na stanowisku %1.")
                                    .arg(login.computer));
        }
        // A fresh user who holds the module for exclusive work blocks the repair, and the message
        // names that user.
        if (const auto holder = ModuleHolderAtWork(admin, m_module, m_freshSince))
            throw VornError(QStringLiteral("Użytkownik \"%1\" wykonuje operacje, które wymagają "
                                           "wyłączności dostępu do danych modułu; naprawa baz "
                                           "danych nie jest teraz możliwa.")
                                .arg(*holder));
        m_own.module = m_module;
        m_own.user = FirmRepair::kHolder;
        m_own.loginTime = now;
        m_own.computer = workstation.computerName();
        m_own.ip = workstation.ipAddress();
        m_own.holdsModule = true;
        m_own.process = OwnProcess();
        // The mark is taken before the row is added, so while this row exists other repairs find
        // the mark busy and do not remove it as abandoned.
        takeMark();
        m_tables.addLogin(m_own);
        tx.commit();
        // The keeper starts only after commit, refreshing the row at an interval derived from the
        // stale period.
        m_keeper = std::make_unique<LoginKeeper>(admin.folder(), m_own,
                                                 LoginRefreshIntervalMs(LoginStaleSeconds()));
    }
    // Releasing in the destructor drops the keeper and the row on every exit from run, including a
    // throw.
    ~ModuleHold() { release(); }
    ModuleHold(const ModuleHold&) = delete;
    ModuleHold& operator=(const ModuleHold&) = delete;

    // The others registered in the module: "JAN (STACJA2)".
    QStringList others()
    {
        // This tool's own rows are skipped, and so are rows older than the fresh-since moment
        // fixed at construction.
        QStringList out;
        for (const LoginRecord& login : m_tables.logins(m_module))
            if (login.user != FirmRepair::kHolder && login.loginTime >= m_freshSince)
                out << QStringLiteral("%1 (%2)").arg(login.user.trimmed(), login.computer);
        return out;
    }

private:
    // Another program that only looks at the mark holds it for an instant.
    void takeMark()
    {
        // With kMarkTries at 10 there are eleven attempts and ten pauses, so the hold gives up
        // after about 2 seconds of waiting.
        for (int tries = 0; !m_mark.take(); ++tries) {
            if (tries == kMarkTries)
                throw VornError(QStringLiteral("Naprawa baz danych trwa już na innym "
                                               "stanowisku."));
            QThread::msleep(kPollMs);
        }
    }

    static constexpr int kMarkTries = 10;

    bool release()
    {
        // The keeper is destroyed before the row is removed, so its refreshing stops first.
        m_keeper.reset();
        try {
            m_tables.removeOwnLogin(m_own);
            return true;
        } catch (const VornError&) {
            return false; // the row stays; the next repair on this workstation removes it
        }
    }

    AdministratorTables m_tables;
    QString m_module;
    QDateTime m_freshSince;
    ModuleHoldMark m_mark;
    LoginRecord m_own;
    std::unique_ptr<LoginKeeper> m_keeper;
};

// Each report text goes two spaces in, under its firm's heading line.
void addReport(QStringList& lines, const CheckReport& report)
{
    for (const QString& text : report.texts())
        lines << QStringLiteral("  ") + text;
}

} // namespace

FirmRepair::Outcome FirmRepair::run(const QList<int>& firms) const
{
    auto admin = m_installation.openAdmin();
    QList<int> numbers = firms;
    // An empty list means all the module's firms in number order. A given list is checked first,
    // so an unknown number throws before the module is held.
    if (numbers.isEmpty()) {
        for (const Row& firm : FirmRegister(m_installation, *admin).firmsOfModule())
            numbers << int(firm.integer(QStringLiteral("NUMER")));
    } else {
        for (int number : numbers)
            FirmRegister(m_installation, *admin).require(number);
    }
    ModuleHold hold(*admin, m_workstation, m_now);
    QElapsedTimer waited;
    waited.start();
    QStringList others = hold.others();
    // Others are polled every 200 ms until none remain or m_leaveWaitMs passes. If any remain, the
    // repair is refused, naming each as "USER (COMPUTER)".
    while (!others.isEmpty() && waited.elapsed() < m_leaveWaitMs) {
        QThread::msleep(kPollMs);
        others = hold.others();
    }
    if (!others.isEmpty())
        throw VornError(QStringLiteral("Naprawa baz danych nie jest możliwa, dopóki w programie "
                                       "pracują inni użytkownicy: %1.")
                            .arg(others.join(QStringLiteral(", "))));
    Outcome outcome;
    for (int number : numbers)
        repairFirm(number, outcome);
    // With no firms, the outcome's only line says the module has none.
    if (numbers.isEmpty())
        outcome.lines << QStringLiteral("Brak firm w module ST.");
    return outcome;
}

void FirmRepair::repairFirm(int number, Outcome& outcome) const
{
    auto firm = m_installation.openFirm(number);
    HeldModuleMessages messages(m_messages);
    const ReportHeader header{QStringLiteral("VORN 2000 - Administrator"), number, m_now, kHolder};
    QStringList& lines = outcome.lines;
    lines << QStringLiteral("Firma nr %1:").arg(number);
    // The primary-key report is only listed; it never changes outcome.complete.
    addReport(lines, CheckPrimaryKeys(*firm, header));
    // step prints the success text or the failure text. Any failure clears outcome.complete, and
    // it stays cleared for the rest of the run, across firms.
    const auto step = [&](bool done, const QString& text, const QString& failure) {
        lines << QStringLiteral("  ") + (done ? text : failure);
        outcome.complete = outcome.complete && done;
    };
    step(CheckWriteOffAmounts(*firm, messages, AssetScope{}),
         QStringLiteral("Kwoty odpisów sprawdzone i zaokrąglone do groszy."),
         QStringLiteral("Kontrola kwot odpisów nie powiodła się; nic nie zmieniono."));
    step(CheckAccumulatedDepreciation(*firm, messages, AssetScope{}),
         QStringLiteral("Umorzenie narastające środków przeliczone z bilansu otwarcia i odpisów."),
         QStringLiteral("Przeliczenie umorzenia nie powiodło się; nic nie zmieniono."));
    // Plans are checked year by year. A year whose check gives no report prints a failure line and
    // marks the outcome incomplete, and the following years are still checked.
    const FirmFiscalYears years(*firm);
    for (const FiscalYearRow& year : years.fiscalYears()) {
        const auto report = CheckPlans(*firm, messages, years, year.rok, AssetScope{}, header);
        if (report)
            addReport(lines, *report);
        else
            step(false, {},
                 QStringLiteral("Kontrola planów roku %1 nie powiodła się; nic nie zmieniono.")
                     .arg(year.rok));
    }
}

} // namespace vorn::admin
