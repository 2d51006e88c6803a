#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vorn {

class Database;
class KstIni;
class UserMessages;

// The versions of the classification of fixed assets with rates (KŚT). Each is a shared
// dictionary table of its own; a firm chooses one in its KST.Ini, and an asset's KST_VER
// records the version its KRST was taken from.
enum class ClassificationTable
{
    Kst2000, // D00001ST, "Tabela 2000", KST_VER 1
    Kst2002, // D00005ST, "Tabela 2002", KST_VER 2
    Kst2016  // D00006ST, "Tabela 2016", KST_VER 3: the classification in force since 2018
};

struct ClassificationVersion
{
    ClassificationTable id;
    QString name;            // as written in KST.Ini and offered by "Tabele KŚT"
    QString table;           // the dictionary table
    QString descriptionFile; // in the shared data folder; empty: none
    int kstVer;              // the asset's KST_VER
};

// Every version, in the order "Tabele KŚT" offers them.
const QList<ClassificationVersion>& ClassificationVersions();
const ClassificationVersion& VersionOf(ClassificationTable table);
// The version of that name; none for an empty or unknown name.
std::optional<ClassificationVersion> VersionNamed(const QString& name);
// The version an asset's KST_VER names; none for anything else.
std::optional<ClassificationVersion> VersionOfKstVer(int kstVer);

// The dictionary table of the version a firm's KST.Ini names; D00001ST for nothing or an
// unknown name.
QString ChosenClassificationTable(const KstIni& ini);

inline const QString kMissingClassificationTable =
    QStringLiteral("Baza danych nie zawiera wybranej tabeli.\r\nProszę skontaktować się z "
                   "serwisem VORN.");

// The version in force for a firm: "Tabela 2000" unless its KST.Ini names a known version
// whose table the shared dictionaries hold. A firm that chose a version missing from the
// dictionaries (an installation not yet upgraded) works on "Tabela 2000" and is told so,
// when tell is given, instead of finding its symbols looked up in a table that is not there.
ClassificationTable UseChosenClassification(const KstIni& ini, Database& dictionaries,
                                            UserMessages* tell = nullptr);

inline const QString kMissingDescriptionText = QStringLiteral("Brak pliku z opisem tabeli KŚT.");

// The description file of a version in the shared data folder of the installation whose
// RootPath is given; empty for a version without one.
QString ClassificationDescriptionFile(const QString& rootPath, ClassificationTable table);

// "&Zatwierdź" of "Tabele KŚT": when the dictionaries hold the version's table, it becomes the
// firm's choice in KST.Ini and the version in force; otherwise the message why not, and
// nothing changes.
std::optional<QString> ChangeClassificationVersion(KstIni& ini, Database& dictionaries,
                                                   ClassificationTable chosen,
                                                   ClassificationTable& inForce);

inline const QString kNoticeCaption = QStringLiteral("Uwaga");
inline const QString kNoticeCheckText = QStringLiteral("Nie pokazuj więcej tego komunikatu");
QString ClassificationNoticeText();

// Whether the notice is due for what KST.Ini holds: for "Tabela 2000" while KomunikatBrak is
// "0", and for a firm that has chosen nothing yet.
bool ClassificationNoticeDue(const QString& tableChoice, const QString& noticeFlag);

// The notice that tells a firm still on "Tabela 2000" about the newer table, in the
// check-message box ("Uwaga") whose check box "Nie pokazuj więcej tego komunikatu" is bound to
// KomunikatBrak: shown when due, the state of its check box written back; a firm without a
// choice that checks the box is put on "Tabela 2000" for good. True when it was shown.
bool ClassificationNotice(KstIni& ini, UserMessages& messages);

} // namespace vorn
