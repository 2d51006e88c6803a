#include "AdminProgram.h"

#include "ClassificationCsv.h"
#include "Installation.h"
#include "common/Errors.h"
#include "shell/KstIni.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QFile>

namespace vorn::admin {

using cmdline::ExitOk;
using cmdline::Invocation;

QStringList ClassificationTables(const std::optional<QString>& choice)
{
    if (!choice)
        return {tables::Classification2000, tables::Classification2002};
    const QString c = choice->trimmed();
    if (c == QLatin1String("2000") || c == KstIni::kTable2000 ||
        c.compare(tables::Classification2000, Qt::CaseInsensitive) == 0)
        return {tables::Classification2000};
    if (c == QLatin1String("2002") || c == KstIni::kTable2002 ||
        c.compare(tables::Classification2002, Qt::CaseInsensitive) == 0)
        return {tables::Classification2002};
    throw cmdline::UsageError(
        QStringLiteral("nieznana tabela KŚT: %1 (dozwolone: 2000, 2002)").arg(c));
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
    if (!parsed.errors.isEmpty())
        throw DataError(QStringLiteral("Plik %1 zawiera błędy:\n").arg(fileName) +
                        parsed.errors.join(QLatin1Char('\n')) +
                        QStringLiteral("\nNie zaimportowano żadnej pozycji; tabele "
                                       "klasyfikacji pozostały bez zmian."));
    if (parsed.entries.isEmpty())
        throw DataError(QStringLiteral("Plik %1 nie zawiera żadnej pozycji.").arg(fileName));
    auto global = installation.openGlobal();
    QStringList done;
    for (const QString& table : tables) {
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

cmdline::CommandGroup KstCommands(const AdminContext&)
{
    return {
        {{QStringLiteral("kst"), QStringLiteral("import")},
         QStringLiteral("PLIK [--table 2000|2002]"),
         QStringLiteral("scalenie pliku Symbol;Nazwa;StopOd;StopDo z tabelami klasyfikacji"),
         {{QStringLiteral("table"), QStringLiteral("2000|2002"),
           QStringLiteral("tylko ta tabela klasyfikacji")}},
         importClassification},
    };
}

} // namespace vorn::admin
