/*
 * Keeps the fixed list of classification versions and maps between the enum, the KST.Ini name, the
 * dictionary table and KST_VER. It also settles which version is in force for a firm, switches it,
 * and shows the notice about the newer table. The list is built once as a function-local static,
 * so VersionOf can hand out references into it.
 */
#include "register/ClassificationVersions.h"

#include "common/Messages.h"
#include "common/Paths.h"
#include "register/KstIni.h"
#include "store/Database.h"
#include "store/Scope.h"
#include "store/Tables.h"

namespace vorn {

const QList<ClassificationVersion>& ClassificationVersions()
{
    // The order here is the order "Tabele KŚT" offers. Kst2000 alone has no description file.
    static const QList<ClassificationVersion> versions{
        {ClassificationTable::Kst2000, KstIni::kTable2000, tables::Classification2000, {}, 1},
        {ClassificationTable::Kst2002, KstIni::kTable2002, tables::Classification2002,
         QStringLiteral("KST02Info.txt"), 2},
        {ClassificationTable::Kst2016, KstIni::kTable2016, tables::Classification2016,
         QStringLiteral("KST16Info.txt"), 3},
    };
    return versions;
}

// A value outside the list falls back to the first entry, Kst2000, so a valid reference is always
// returned.
const ClassificationVersion& VersionOf(ClassificationTable table)
{
    for (const ClassificationVersion& v : ClassificationVersions())
        if (v.id == table)
            return v;
    return ClassificationVersions().first();
}

std::optional<ClassificationVersion> VersionNamed(const QString& name)
{
    for (const ClassificationVersion& v : ClassificationVersions())
        if (v.name == name)
            return v;
    return std::nullopt;
}

std::optional<ClassificationVersion> VersionOfKstVer(int kstVer)
{
    for (const ClassificationVersion& v : ClassificationVersions())
        if (v.kstVer == kstVer)
            return v;
    return std::nullopt;
}

// Unlike UseChosenClassification, this does not check that the dictionaries hold the table.
QString ChosenClassificationTable(const KstIni& ini)
{
    const auto version = VersionNamed(ini.tableChoice());
    return version ? version->table : VersionOf(ClassificationTable::Kst2000).table;
}

ClassificationTable UseChosenClassification(const KstIni& ini, Database& dictionaries,
                                            UserMessages* tell)
{
    const auto chosen = VersionNamed(ini.tableChoice());
    // An empty or unknown name falls back to Kst2000 silently. Only a known name whose table is
    // missing leads to the warning.
    if (!chosen)
        return ClassificationTable::Kst2000;
    if (!dictionaries.hasTable(chosen->table)) {
        if (tell)
            tell->warning(kMissingClassificationTable);
        return ClassificationTable::Kst2000;
    }
    return chosen->id;
}

QString ClassificationDescriptionFile(const QString& rootPath, ClassificationTable table)
{
    const QString file = VersionOf(table).descriptionFile;
    // Kst2000 has no file, so it gives empty text.
    return file.isEmpty() ? QString() : JoinPath({GlobalFolder(rootPath), file});
}

std::optional<QString> ChangeClassificationVersion(KstIni& ini, Database& dictionaries,
                                                   ClassificationTable chosen,
                                                   ClassificationTable& inForce)
{
    // KST.Ini and inForce are changed only after the table is found, so a refusal leaves both as
    // they were.
    const ClassificationVersion& version = VersionOf(chosen);
    if (!dictionaries.hasTable(version.table))
        return kMissingClassificationTable;
    ini.setTableChoice(version.name);
    inForce = chosen;
    return std::nullopt;
}

QString ClassificationNoticeText()
{
    return QStringList{QStringLiteral("Program korzysta z tabeli KŚT z roku 2000. "),
                       QStringLiteral("W bazie danych programu dostępna jest tabela KŚT z roku "
                                      "2002."),
                       QStringLiteral("Aby skorzystać z nowej tabeli należy z menu głównego "
                                      "programu"),
                       QStringLiteral("wywołać funkcję ADMINISTRATOR/WYBÓR TABELI KŚT"),
                       QStringLiteral("i dokonać wyboru odpowiedniej tabeli.")}
        .join(QLatin1Char('\n'));
}

// Example: "" is always due; "Tabela 2000" is due only while the flag is exactly "0"; "Tabela
// 2016" is never due.
bool ClassificationNoticeDue(const QString& tableChoice, const QString& noticeFlag)
{
    if (tableChoice.isEmpty())
        return true;
    return tableChoice == KstIni::kTable2000 && noticeFlag == QLatin1String("0");
}

bool ClassificationNotice(KstIni& ini, UserMessages& messages)
{
    const QString choice = ini.tableChoice();
    if (!ClassificationNoticeDue(choice, ini.noticeFlag()))
        return false;
    const bool checked = messages.checkMessage(kNoticeCaption, ClassificationNoticeText(),
                                               kNoticeCheckText, ini.noticeSuppressed());
    // The check box state is written back whether or not it was checked.
    ini.setNoticeSuppressed(checked);
    // Storing the choice means that later calls see "Tabela 2000" instead of an empty choice.
    if (choice.isEmpty() && checked)
        ini.setTableChoice(KstIni::kTable2000);
    return true;
}

} // namespace vorn
