// Holds one asset's card open for editing, as a second workstation would:
//   register_card_holder <firm folder> <user> <asset>
// Prints "open" once the card is open (and "read-only" when it opened so), then keeps it open
// until a line arrives on its input and closes it without saving.
#include "common/Messages.h"
#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    vorn::OpenOptions options;
    options.synchronousWrites = false;
    try {
        auto db = vorn::OpenScope(vorn::Scope::Firm, args[1], options);
        vorn::ConsoleMessages messages(vorn::ConsoleAnswers::Yes);
        vorn::AllRights rights;
        const auto year = vorn::FirmFiscalYears(*db).fiscalYears().value(0);
        vorn::Workplace workplace{
            *db,    nullptr, vorn::FiscalYearContext::fromRow(year), {args[2], args[2]},
            rights, messages};
        vorn::CardOpening opening;
        opening.mode = vorn::CardMode::Edit;
        opening.assetId = args[3].toLongLong();
        auto card = vorn::AssetCard::Open(workplace, opening);
        QTextStream out(stdout);
        out << (card && card->readOnly() ? "read-only\n" : "open\n");
        out.flush();
        QTextStream(stdin).readLine();
        if (card)
            card->close();
    } catch (const vorn::VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
