// Accepts assets one by one, as a second workstation would:
//   operations_acceptance_contender <firm folder> <user> <year> <date> <first> <step> <count>
// accepts the assets first, first + step, ... on the date in the fiscal year; prints
// "ID NUMERDOK" for each, or "REFUSED ID" when it was not accepted.
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "operations/Acceptance.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace vorn;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8)
        return 2;
    OpenOptions options;
    options.synchronousWrites = false;
    try {
        auto firm = OpenScope(Scope::Firm, args[1], options);
        FiscalYearContext year;
        for (const FiscalYearRow& y : FirmFiscalYears(*firm).fiscalYears())
            if (y.rok == args[3].toInt())
                year = FiscalYearContext::fromRow(y);
        AllRights rights;
        ConsoleMessages messages(ConsoleAnswers::No);
        QDate last;
        Workplace place{*firm, nullptr, year, {args[2], args[2]}, rights, messages, &last};
        const QDate date = ParseDate(args[4]);
        QTextStream out(stdout);
        for (int i = 0, id = args[5].toInt(); i < args[7].toInt(); ++i, id += args[6].toInt()) {
            SingleAcceptance acceptance(place);
            SingleAcceptance::Outcome result;
            if (acceptance.Begin(id))
                result = acceptance.Accept({date});
            if (result.accepted)
                out << id << ' ' << result.documentNumber << '\n';
            else
                out << "REFUSED " << id << '\n';
            out.flush();
        }
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
