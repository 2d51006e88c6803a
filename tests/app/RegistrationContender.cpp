// Registers what three other copies of itself register, round by round, as four workstations
// would at the same moment:
//   registration_contender <installation root> <copy> <rounds> <meeting folder>
// Round r (from 1): the fiscal year <first free year> + r - 1 of firm 1, the firm 100 + r, the
// user "U<r>", a new firm database in <meeting folder>/baza<r> that every copy creates, and
// the login of ADMIN from the copy's own workstation ("STACJA<copy>"), held until every copy
// has tried. The copies meet in the folder before each round. Prints one line per attempt:
// "<KIND> <r> OK" or "<KIND> <r> REFUSED <message>"; anything unexpected "<KIND> <r> ERROR ...".
#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/RightsString.h"
#include "administrator/UserRegister.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/AdConnect.h"
#include "shell/FiscalYears.h"
#include "shell/Login.h"
#include "shell/MemoryConfigStore.h"
#include "shell/Modules.h"
#include "shell/Registry.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <functional>

using namespace vorn;

namespace {

struct NoLastYear : LastYearStore
{
    int lastYear() override { return -1; }
    void saveLastYear(int) override {}
};

// Answers every question No and keeps the first line of the last thing said.
struct Refusals : UserMessages
{
    void error(const QString& text, const QString&) override { said(text); }
    void warning(const QString& text) override { said(text); }
    void information(const QString& text) override { said(text); }
    bool question(const QString& text, DefaultAnswer, QuestionIcon) override
    {
        said(text);
        return false;
    }
    void infoWindow(const InfoWindowRequest& request) override { said(request.text); }
    void said(const QString& text) { last = text.section(QStringLiteral("\r\n"), 0, 0); }
    using UserMessages::error;
    QString last;
};

struct Admin : LoginPrompt
{
    bool ask(QString* identifier, QString* password) override
    {
        *identifier = QStringLiteral("ADMIN");
        password->clear();
        return true;
    }
};

struct NoFirm : FirmPicker
{
    std::optional<qint64> pick(const QList<FirmListEntry>&, bool, const QString&, qint64) override
    {
        return std::nullopt;
    }
};

// Waits until every copy has reached the same point (`tag`).
bool meet(const QString& folder, const QString& tag, int copy, int copies)
{
    const auto mark = [&](int c) {
        return QDir(folder).filePath(QStringLiteral("%1-%2").arg(tag).arg(c));
    };
    QFile(mark(copy)).open(QIODevice::WriteOnly);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        int arrived = 0;
        for (int c = 1; c <= copies; ++c)
            arrived += QFile::exists(mark(c));
        if (arrived == copies)
            return true;
        QThread::usleep(200);
    }
    return false;
}

void attempt(QTextStream& out, const char* kind, int round, const std::function<QString()>& work)
{
    QString outcome;
    try {
        const QString refusal = work();
        outcome = refusal.isEmpty() ? QStringLiteral("OK") : QStringLiteral("REFUSED ") + refusal;
    } catch (const ValidationError& e) {
        outcome = QStringLiteral("ERROR ") + e.message();
    } catch (const DataError& e) {
        outcome = QStringLiteral("ERROR ") + e.message();
    } catch (const VornError& e) {
        outcome = QStringLiteral("REFUSED ") + e.message();
    }
    out << kind << ' ' << round << ' ' << outcome.replace(QLatin1Char('\n'), QLatin1Char(' '))
        << '\n';
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const admin::Installation installation(args[1]);
    const int copy = args[2].toInt();
    const int rounds = args[3].toInt();
    const QString meeting = args[4];
    QTextStream out(stdout);

    auto adminDb = installation.openAdmin();
    auto firmDb = installation.openFirm(1);
    ConsoleMessages messages;
    SessionState state;
    state.user.FirmRights = QString(kRightsLength, QLatin1Char('1'));
    NoLastYear last;
    FiscalYearService years(*firmDb, state, messages, last);
    const int firstYear = years.years().last().rok + 1;

    MemoryConfigStore registryOfInstallation;
    MemoryConfigStore::DescribeInstallation(registryOfInstallation, installation.root());
    Refusals told;
    TV2Registry registry(registryOfInstallation, told);
    registry.SetMode(1, 0);
    registry.Load();
    TADConnect connect(registry, told);
    connect.Connect(QStringLiteral("ssnSTLog"), QStringLiteral("dbSTLog"), false,
                    QStringLiteral("ST_LOG%1").arg(copy));
    Admin prompt;
    NoFirm picker;
    const FixedWorkstation workstation(QStringLiteral("STACJA%1").arg(copy),
                                       QStringLiteral("10.0.0.%1").arg(copy));
    TV2Login login(registry, connect, told, prompt, picker, workstation);
    LoginOptions identified;
    identified.offerAdministrator = false;
    identified.alwaysIdentify = true;

    for (int r = 1; r <= rounds; ++r) {
        if (!meet(meeting, QString::number(r), copy, 4)) {
            out << "MEET " << r << " ERROR the other copies did not come\n";
            return 1;
        }
        attempt(out, "YEAR", r, [&] {
            const int rok = firstYear + r - 1;
            const auto refusal = years.CreateYear({rok, QDate(rok, 1, 1), QDate(rok, 12, 31)});
            return refusal ? refusal->message : QString();
        });
        attempt(out, "FIRM", r, [&] {
            admin::FirmRegister(installation, *adminDb)
                .add({100 + r, QStringLiteral("Firma %1").arg(r), {}, {}});
            return QString();
        });
        attempt(out, "USER", r, [&] {
            admin::UserRegister(*adminDb).addUser({QStringLiteral("U%1").arg(r),
                                                   QStringLiteral("Użytkownik %1").arg(r),
                                                   QString(), false, admin::RightsString::None()});
            return QString();
        });
        attempt(out, "SCHEMA", r, [&] {
            OpenOptions create;
            create.createSchema = true;
            OpenScope(Scope::Firm, QDir(meeting).filePath(QStringLiteral("baza%1").arg(r)), create);
            return QString();
        });
        if (!meet(meeting, QStringLiteral("login%1").arg(r), copy, 4)) {
            out << "MEET " << r << " ERROR the other copies did not come\n";
            return 1;
        }
        TV2User user;
        TV2Firm firm;
        int result = 0;
        attempt(out, "LOGIN", r, [&] {
            told.last.clear();
            result = login.LogIn(ModuleST, user, identified, firm);
            return result == kLoginOk ? QString() : told.last;
        });
        // The one logged in stays so until every copy has tried.
        if (!meet(meeting, QStringLiteral("logout%1").arg(r), copy, 4)) {
            out << "MEET " << r << " ERROR the other copies did not come\n";
            return 1;
        }
        if (result == kLoginOk)
            login.LogOut(ModuleST, user, false, false, firm);
    }
    return 0;
}
