/*
 * Provides the "kst import" command, which merges a classification CSV file into the
 * installation's common dictionaries. ClassificationTables turns the --table choice into table
 * names, or into every known version when the option is absent. The file is parsed whole and
 * refused on any parse error, or when it has no entries, before the global database is opened.
 * Each chosen table is then merged in turn, and its added and changed counts are printed.
 */
#include "AdminProgram.h"

#include "administrator/ClassificationCsv.h"
#include "administrator/Installation.h"
#include "common/Errors.h"
#include "register/ClassificationVersions.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QFile>

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

QStringList ClassificationTables(const std::optional<QString>& choice)
{
    QStringList all;
    for (const ClassificationVersion& v : ClassificationVersions())
        all << v.table;
    if (!choice)
        return all;
    // The choice is trimmed, then matched against a version's name, against "Tabela " plus the
    // choice, or against its table name ignoring case. The first match yields that table alone.
    const QString c = choice->trimmed();
    for (const ClassificationVersion& v : ClassificationVersions())
        if (v.name == c || v.name == QStringLiteral("Tabela ") + c ||
            c.compare(v.table, Qt::CaseInsensitive) == 0)
            return {v.table};
    // Any other choice is a usage error that lists the three allowed values.
    throw cmdline::UsageError(
        QStringLiteral("nieznana tabela KŚT: %1 (dozwolone: 2000, 2002, 2016)").arg(c));
}

namespace {

int importClassification(const Invocation& inv)
{
    const QString fileName = inv.argument(0, QStringLiteral("PLIK"));
    inv.expectAtMost(1);
    const QStringList tables = ClassificationTables(inv.value(QStringLiteral("table")));
    const Installation installation = InstallationOf(inv);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Nie można otworzyć pliku: ") + fileName);
    // A file that cannot be read as a classification is refused whole.
    const ClassificationFile parsed = ParseClassificationCsv(file.readAll());
    // All parse errors are reported together, one per line, and nothing is merged.
    if (!parsed.errors.isEmpty())
        throw DataError(QStringLiteral("Plik %1 zawiera błędy:\n").arg(fileName) +
                        parsed.errors.join(QLatin1Char('\n')) +
                        QStringLiteral("\nNie zaimportowano żadnej pozycji; tabele "
                                       "klasyfikacji pozostały bez zmian."));
    if (parsed.entries.isEmpty())
        throw DataError(QStringLiteral("Plik %1 nie zawiera żadnej pozycji.").arg(fileName));
    auto global = installation.openGlobal();
    QStringList done;
    // Each table's presence is checked only when the loop reaches it, after the merges of the
    // tables before it have run.
    for (const QString& table : tables) {
        if (!global->hasTable(table))
            throw DataError(QStringLiteral("Słowniki wspólne nie zawierają tabeli %1; należy "
                                           "najpierw uruchomić vornst-admin upgrade.")
                                .arg(table));
        const ClassificationMerge merged = MergeClassification(*global, table, parsed.entries);
        done << QStringLiteral("Tabela %1: dodano %2, zmieniono %3 pozycji.")
                    .arg(table)
                    .arg(merged.added)
                    .arg(merged.updated);
    }
    inv.print(done);
    return ExitOk;
}

} // namespace

// The context is not used; the handler needs only the invocation.
cmdline::CommandGroup KstCommands(const AdminContext&)
{
    return {
        {{QStringLiteral("kst"), QStringLiteral("import")},
         QStringLiteral("PLIK [--table 2000|2002|2016]"),
         QStringLiteral("scalenie pliku Symbol;Nazwa;StopOd;StopDo z tabelami klasyfikacji"),
         {{QStringLiteral("table"), QStringLiteral("2000|2002|2016"),
           QStringLiteral("tylko ta tabela klasyfikacji")}},
         importClassification},
    };
}

} // namespace vorn::admin
