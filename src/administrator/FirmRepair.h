#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {
class UserMessages;
class Workstation;
} // namespace vorn

namespace vorn::admin {

class Installation;

// "Naprawa baz danych": the program's repair checks (primary keys, write-off amounts,
// accumulated depreciation, the plans of every fiscal year) run over whole firms while
// nobody else works in the module. For the time of the repair the tool holds the module (a
// login row that keeps everyone else from starting the program), waits a few seconds for
// users still leaving (the program that handed over closes while the tool starts), refuses
// while anyone still works, and gives the module back on every path, so the program can be
// started again at once.
class FirmRepair
{
public:
    // The name the repair's login row carries; the login's refusal names it.
    static inline const QString kHolder = QStringLiteral("NAPRAWA");
    static constexpr int kLeaveWaitMs = 5000;

    FirmRepair(const Installation& installation, QDateTime now, const Workstation& workstation,
               UserMessages& messages, int leaveWaitMs = kLeaveWaitMs)
        : m_installation(installation), m_now(std::move(now)), m_workstation(workstation),
          m_messages(messages), m_leaveWaitMs(leaveWaitMs)
    {
    }

    struct Outcome
    {
        QStringList lines; // the reports, firm by firm
        bool complete = true;
    };
    // `firms` empty: every firm of the module. Throws VornError when the module cannot be
    // had for the repair.
    Outcome run(const QList<int>& firms) const;

private:
    void repairFirm(int number, Outcome& outcome) const;

    const Installation& m_installation;
    QDateTime m_now;
    const Workstation& m_workstation;
    UserMessages& m_messages;
    int m_leaveWaitMs;
};

} // namespace vorn::admin
