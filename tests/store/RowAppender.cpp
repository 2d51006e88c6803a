// Saves rows of a table without a counter one operation at a time, as a second workstation
// would, each row numbered inside its save:
//   store_row_appender <firm folder> <event number> <how many>
// Prints "saved=N failed=M".
#include "common/Messages.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Schema.h"
#include "store/Tables.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

class Silent : public vorn::UserMessages
{
public:
    void error(const QString&, const QString&) override {}
    void warning(const QString&) override {}
    void information(const QString&) override {}
    bool question(const QString&, vorn::DefaultAnswer, vorn::QuestionIcon) override
    {
        return false;
    }
    void infoWindow(const vorn::InfoWindowRequest& request) override
    {
        std::fprintf(stderr, "%s\n", request.info.join(QLatin1Char(' ')).toUtf8().constData());
    }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace vorn;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    OpenOptions options;
    options.synchronousWrites = false;
    try {
        auto db = OpenScope(Scope::Firm, args[1], options);
        Silent messages;
        int saved = 0, failed = 0;
        for (int i = 0, n = args[3].toInt(); i < n; ++i) {
            RowSet details(tables::AcceptanceDetails);
            details.append(Row({{"ID_WYD", args[2].toInt()}, {"OSOBA", "Jan"}}));
            details.numberNewRowsOnSave();
            SaveOperation(*db, {&details}, true, false, messages) ? ++saved : ++failed;
        }
        QTextStream(stdout) << "saved=" << saved << " failed=" << failed << '\n';
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
