// Shows the asset browser on a firm's tables, for looking at it:
//   ui_browser_show <firm folder> <dictionaries folder> [tab node [marked ID...]]
// The browser opens over the firm's first fiscal year on the tree tab given (0 kinds, 1
// places, 2 groups) and its node, with the assets given marked; it stays until it is closed.
#include "common/UserRights.h"
#include "store/FirmFiscalYears.h"
#include "store/Schema.h"
#include "store/Workplace.h"
#include "ui/QtMessages.h"
#include "ui/grid/TDBGridSel.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmSrodkiKart.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    try {
        vorn::OpenOptions options;
        auto firm = vorn::OpenScope(vorn::Scope::Firm, args[1], options);
        auto global = vorn::OpenScope(vorn::Scope::Global, args[2], options);
        vorn::QtMessages messages;
        vorn::AllRights rights;
        const auto year =
            vorn::FiscalYearContext::fromRow(vorn::FirmFiscalYears(*firm).fiscalYears().value(0));
        vorn::AssetBrowserEnv env;
        env.tree.firm = firm.get();
        env.tree.dictionaries = global.get();
        env.tree.messages = &messages;
        env.tree.rights = &rights;
        env.tree.user = {QStringLiteral("ADMIN"), QStringLiteral("Administrator")};
        env.year = year;
        env.classification = vorn::ClassificationTable::Kst2016;
        env.workplace = [&] {
            return vorn::Workplace{*firm, global.get(), year, env.tree.user, rights, messages};
        };
        vorn::TfrmSrodkiKart browser(env);
        browser.resize(1200, 560);
        browser.move(10, 10);
        browser.show();
        if (args.size() >= 5) {
            const int tab = args[3].toInt();
            browser.treeTabs()->setCurrentIndex(tab);
            browser.tree(vorn::TreeKind(tab))->selectKey(args[4].toLongLong());
            browser.refilter();
            vorn::TBitSelect* marks = browser.grid()->selecting().BitSelect;
            for (const QString& id : args.mid(5))
                marks->Set(id.toInt(), 1);
            browser.grid()->viewport()->update();
            // With VORN_SHOW_LOCKS the lock columns are scrolled into view.
            if (qEnvironmentVariableIsSet("VORN_SHOW_LOCKS"))
                browser.grid()->scrollTo(browser.model().index(0, 10));
        }
        // With VORN_SHOW_FILTER the filter dialog is shown over the browser.
        if (qEnvironmentVariableIsSet("VORN_SHOW_FILTER"))
            QTimer::singleShot(200, &browser, [&browser] { browser.openFilter(); });
        return app.exec();
    } catch (const vorn::VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
}
