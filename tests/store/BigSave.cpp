// Saves many rows in one operation, as a workstation would, and can be stopped half-way:
//   store_big_save <firm folder> <assets> [--no-disk-wait]
// Draws the identifiers, then saves for every asset the asset, a book write-off of January
// 2024 and its plan row written off (state "T"), in that order of row sets. Before the events
// are written it prints "HALF" and waits for a line on its input; after the save "SAVED"
// and waits again. A failed save prints its window ("WINDOW ..." and "DETAIL ..." lines) and
// ends with exit code 3. --no-disk-wait: commits do not wait for the disk (enough when only
// the program, not the machine, is stopped).
#include "common/Messages.h"
#include "store/Counters.h"
#include "store/SaveOperation.h"
#include "store/Schema.h"
#include "store/Tables.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void waitForALine()
{
    std::string line;
    std::getline(std::cin, line);
}

class PrintedMessages : public vorn::UserMessages
{
public:
    void error(const QString& text, const QString&) override { say("ERROR " + text); }
    void warning(const QString& text) override { say("WARNING " + text); }
    void information(const QString& text) override { say("INFORMATION " + text); }
    bool question(const QString&, vorn::DefaultAnswer, vorn::QuestionIcon) override
    {
        return false;
    }
    void infoWindow(const vorn::InfoWindowRequest& request) override
    {
        say("WINDOW " + request.text);
        for (const QString& d : request.info)
            say("DETAIL " + d);
    }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace vorn;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const int count = args[2].toInt();
    OpenOptions options;
    options.synchronousWrites = !args.contains(QStringLiteral("--no-disk-wait"));
    try {
        auto db = OpenScope(Scope::Firm, args[1], options);
        RowSet assets(tables::Assets);
        RowSet events(tables::Events);
        RowSet plans(tables::PlanRows);
        for (int i = 0; i < count; ++i) {
            const qint64 asset = NextNumber(*db, 1);
            const qint64 event = NextNumber(*db, 2);
            assets.append(Row({{"ID", asset},
                               {"OKRESLENIE", QStringLiteral("Środek %1").arg(asset)},
                               {"KOD", "P"},
                               {"WARTOSC_POCZ", 1200.0},
                               {"WART_ZAKT", 1200.0},
                               {"ZAKTUAL_UMORZ", 10.0},
                               {"DOTYCHCZAS_UMORZ", 10.0},
                               {"KWOTABOB", 0.0},
                               {"POD_ZAKTUAL_UMORZ", 0.0},
                               {"POD_DOT_UMORZ", 0.0},
                               {"KWOTABOP", 0.0}}));
            events.append(Row({{"ID", event},
                               {"ID_SRODKA", asset},
                               {"TYP", 4},
                               {"KWOTA1", 10.0},
                               {"DATA1", QDate(2024, 1, 31)}}));
            plans.append(Row({{"ID", NextNumber(*db, 5)},
                              {"ID_SRODKA", asset},
                              {"ROK", 2024},
                              {"MIESIAC", 1},
                              {"ID_WYDARZENIE", event},
                              {"KWOTA", 10.0},
                              {"RODZAJ_AMORT", "B"},
                              {"UMORZENIE", "T"}}));
        }
        events.completeOnSave([](Database&, RowSet&) {
            say(QStringLiteral("HALF"));
            waitForALine();
        });
        PrintedMessages messages;
        if (!SaveOperation(*db, {&assets, &events, &plans}, true, false, messages))
            return 3;
        say(QStringLiteral("SAVED"));
        waitForALine();
    } catch (const VornError& e) {
        say(QStringLiteral("FAILED ") + e.message());
        return 1;
    }
    return 0;
}
