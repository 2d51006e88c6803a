/*
 * Runs the repair checks over the firms of the module while the tool holds the module. run works
 * out the firm numbers from the Administrator database, takes the module hold and waits for other
 * users to leave. It then calls repairFirm for each firm in turn, and every call appends to one
 * shared Outcome. For each firm the outcome gets a heading, the primary-key report, the write-off
 * and accumulated-depreciation checks, and the plans check of each fiscal year. Any failed check
 * adds its failure text and clears complete.
 */
#include "administrator/FirmRepair.h"

#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/ModuleHold.h"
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
        // Both questions about working alone are answered yes without asking, because the hold
        // already keeps other users out. Every other question, and every error, warning and
        // information, reaches the wrapped messages unchanged.
        if (text == kPlansCheckQuestion || text == kAloneCheckQuestion)
            return true;
        return m_user.question(text, defaultAnswer, icon);
    }
    void infoWindow(const InfoWindowRequest& request) override { m_user.infoWindow(request); }
    using UserMessages::error;

private:
    // Kept by reference, so the wrapped messages must outlive this object; repairFirm keeps one
    // only for the time of one firm.
    UserMessages& m_user;
};

// Indents each text of a check report by two spaces, so it reads under its firm's heading line.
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
    // An empty list means every firm FirmRegister lists for the module. Given numbers keep their
    // order, and each one goes through require before the module is held.
    if (numbers.isEmpty()) {
        for (const Row& firm : FirmRegister(m_installation, *admin).firmsOfModule())
            numbers << int(firm.integer(QStringLiteral("NUMER")));
    } else {
        for (int number : numbers)
            FirmRegister(m_installation, *admin).require(number);
    }
    // The hold is taken only once the firm list is known, and it lasts until run returns, so all
    // firms are repaired under one hold. waitForOthers gets m_leaveWaitMs, which is 5000 unless
    // the caller passes another value.
    ModuleHold hold(*admin, m_workstation, m_now, kHolder, QStringLiteral("Naprawa baz danych"));
    hold.waitForOthers(m_leaveWaitMs);
    Outcome outcome;
    for (int number : numbers)
        repairFirm(number, outcome);
    // numbers can be empty here only when the module has no firms, so the outcome then holds just
    // this line.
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
    // The primary-key report is listed but never clears complete; only step can do that.
    addReport(lines, CheckPrimaryKeys(*firm, header));
    // Adds text on success and failure otherwise. Once any step fails, complete stays false for
    // the rest of the run, including later firms.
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
    const FirmFiscalYears years(*firm);
    for (const FiscalYearRow& year : years.fiscalYears()) {
        // When CheckPlans returns no report, only the failure line for that year is recorded,
        // through step with done false, which also clears complete.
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
