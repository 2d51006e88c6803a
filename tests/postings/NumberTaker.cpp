// Issues documents of one kind on a firm database, as a second workstation would:
//   postings_number_taker <firm folder> <kind> <how many> <issue date dd-mm-yyyy>
// Prints each saved document's number on its own line; a refused save prints
// "REFUSED <message>" instead.
#include "common/Dates.h"
#include "postings/DocumentNumbering.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    vorn::OpenOptions options;
    options.synchronousWrites = false;
    QTextStream out(stdout);
    try {
        auto db = vorn::OpenScope(vorn::Scope::Firm, args[1], options);
        const QString kind = args[2];
        const int count = args[3].toInt();
        const QDate date = vorn::ParseDate(args[4]);
        vorn::FiscalYearRow row{date.year(), QDate(date.year(), 1, 1), QDate(date.year(), 12, 31),
                                QDate(date.year() - 1, 12, 31)};
        const vorn::FiscalYearContext year = vorn::FiscalYearContext::fromRow(row);
        for (int i = 0; i < count; ++i) {
            vorn::RowSet documents(vorn::DocumentTableOf(kind).table);
            try {
                const qint64 id =
                    vorn::AppendNumberedDocument(*db, year, documents, {kind, date, 0, {}, {}});
                vorn::ApplyChanges(*db, {&documents});
                out << documents.at(documents.indexOfId(id)).str(QStringLiteral("NUMERDOK"))
                    << '\n';
            } catch (const vorn::DataError& e) {
                out << "REFUSED " << e.message() << '\n';
            } catch (const vorn::ValidationError& e) {
                out << "REFUSED " << e.message() << '\n';
            }
            out.flush();
        }
    } catch (const vorn::VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
