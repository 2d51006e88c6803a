// Shows the asset card on a firm's tables, for looking at it:
//   ui_card_show <firm folder> <dictionaries folder> <asset ID or "new"> [tab] [edit]
// The card opens for viewing (with "edit" for editing) on the tab given (0 to 4), over the
// firm's first fiscal year; it stays until it is closed.
#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/QtMessages.h"
#include "ui/register/ListPickers.h"
#include "ui/register/TfrmPrzyjecieSrodka.h"

#include <QApplication>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    try {
        vorn::OpenOptions options;
        auto firm = vorn::OpenScope(vorn::Scope::Firm, args[1], options);
        auto global = vorn::OpenScope(vorn::Scope::Global, args[2], options);
        vorn::QtMessages messages;
        vorn::AllRights rights;
        const auto year = vorn::FirmFiscalYears(*firm).fiscalYears().value(0);
        vorn::Workplace workplace{*firm,
                                  global.get(),
                                  vorn::FiscalYearContext::fromRow(year),
                                  {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
                                  rights,
                                  messages};
        vorn::CardOpening opening;
        opening.classification = vorn::ClassificationTable::Kst2002;
        if (args[3] != QLatin1String("new")) {
            opening.mode = args.value(5) == QLatin1String("edit") ? vorn::CardMode::Edit
                                                                  : vorn::CardMode::View;
            opening.assetId = args[3].toLongLong();
        }
        auto card = vorn::AssetCard::Open(workplace, opening);
        if (!card)
            return 1;
        vorn::ListPickers pickers(*firm, global.get(), opening.classification);
        vorn::TfrmPrzyjecieSrodka window(workplace, *card, pickers);
        window.pages()->setCurrentIndex(args.value(4, QStringLiteral("0")).toInt());
        window.move(20, 20);
        window.exec();
    } catch (const vorn::VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
