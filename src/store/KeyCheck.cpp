#include "store/KeyCheck.h"

#include "store/Counters.h"
#include "store/Database.h"
#include "store/WriteTransaction.h"

namespace vorn {

namespace {

// One counter in one short transaction; the report line when it was raised.
QString raiseCounter(Database& db, const CountedTable& pair)
{
    WriteTransaction tx(db);
    const std::optional<CounterRaise> raise = CatchUpCounter(db, pair.counter, pair.table);
    QString line;
    if (raise)
        line = QStringLiteral("\"%1\"    %2 > %3")
                   .arg(CounterName(pair.counter))
                   .arg(raise->from)
                   .arg(raise->to);
    tx.commit();
    return line;
}

} // namespace

CheckReport CheckPrimaryKeys(Database& db, const ReportHeader& header, ProgressSink* progress)
{
    if (progress)
        progress->start(kCheckProgressCaption, QString(), int(CountedTables().size()));
    QStringList raised;
    for (const CountedTable& pair : CountedTables()) {
        if (progress)
            progress->setText(QStringLiteral("Tabela ") + pair.table);
        try {
            const QString line = raiseCounter(db, pair);
            if (!line.isEmpty())
                raised << line;
        } catch (const SqlFailure& e) {
            // A table that cannot be read keeps its counter; the next opening tries again.
            // A database held by another workstation would hold every pair: stop waiting.
            if (db.dialect().isBusy(e.sqlError()))
                break;
        }
        if (progress)
            progress->step();
    }
    if (progress)
        progress->finish();

    CheckReport report;
    report.addHeader(QStringLiteral("Poprawność kluczy głównych"), header);
    if (raised.isEmpty())
        report.add(QStringLiteral("Wszystkie wartości kluczy głównych są poprawne."),
                   ReportStyle::Good);
    else
        report.addSection(QStringLiteral("Poprawione wartości kluczy głównych"), raised,
                          ReportStyle::Fault);
    return report;
}

} // namespace vorn
