// Shows a window of the trees or of the classification on an installation's firm, for
// looking at it:
//   ui_tree_show <installation root> <firm number> places|kinds|groups|kst|node|kst-entry
// "places" is "MIEJSCA UŻYTKOWANIA" on the card's place, "kinds" the same window as
// "RODZAJE KSIĘGOWE", "groups" the group-or-kind choice, "kst" the classification in force,
// "node" the node editor "GRUPA" for a new sub-place of place 1, "kst-entry" the editor
// "GRUPA KŚT" for a new subgroup of 010. The window stays until it is closed.
#include "common/UserRights.h"
#include "register/ClassificationEntries.h"
#include "register/KstIni.h"
#include "register/TreeNodeEditor.h"
#include "store/Schema.h"
#include "store/Scope.h"
#include "ui/PolishApplication.h"
#include "ui/QtMessages.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmDlgGrupyRodzaje.h"
#include "ui/register/TfrmEdPozKRST.h"
#include "ui/register/TfrmObslugaDrzewaGrupy.h"
#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmWyborMiejsca.h"

#include "register/TreeModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

using namespace vorn;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpPolishApplication(app);
    const QStringList args = app.arguments();
    // Without a root, firm number and window name the tool exits with 2, as it does for an unknown
    // window name.
    if (args.size() < 4)
        return 2;
    try {
        const QString root = args[1];
        // toInt yields 0 for text that is not a number.
        const int firmNumber = args[2].toInt();
        OpenOptions options;
        auto firm = OpenScope(Scope::Firm, FirmFolder(root, firmNumber), options);
        auto global = OpenScope(Scope::Global, GlobalFolder(root), options);
        QtMessages messages;
        AllRights rights;
        // Fields in order: firm, dictionaries, messages, rights, user, dialog profile. The profile
        // sits in the temp folder, so option boxes persist between runs of the tool.
        RegisterWindowEnv env{firm.get(),
                              global.get(),
                              &messages,
                              &rights,
                              {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
                              QDir::temp().filePath(QStringLiteral("ui_tree_show_Dlg.ini"))};
        const QString window = args[3];
        // The version is resolved for every window name but used only by "kst" and "kst-entry".
        const auto version = UseChosenClassification(KstIni(root, firmNumber), *global, &messages);
        if (window == QLatin1String("places") || window == QLatin1String("kinds")) {
            // The mode and the starting key both depend on the window name.
            TfrmWyborMiejsca w(env,
                               window == QLatin1String("places") ? PlaceWindowMode::CardPlace
                                                                 : PlaceWindowMode::CardKind,
                               window == QLatin1String("places") ? 1 : 6);
            // Both option boxes are turned on before the window runs.
            w.analyticsBox()->setChecked(true);
            w.expandedBox()->setChecked(true);
            w.move(20, 20);
            w.exec();
        } else if (window == QLatin1String("groups")) {
            TfrmDlgGrupyRodzaje w(env);
            w.move(20, 20);
            w.exec();
        } else if (window == QLatin1String("kst")) {
            TfrmStawki w(env, version, ClassificationWindowMode::ChooseForCard,
                         QStringLiteral("10"));
            // Expands the node of the first key, then selects the current key, or key 0 when there
            // is none.
            w.tree()->expand(w.model()->indexOfKey(*w.model()->firstKey()));
            w.tree()->selectKey(w.tree()->currentKey().value_or(0));
            w.move(20, 20);
            w.exec();
        } else if (window == QLatin1String("node")) {
            // The node editor works on the firm directly, not through env; the editor prepares a
            // new child under key 1.
            TreeNodeEditor editor(*firm, messages);
            TfrmObslugaDrzewaGrupy w(
                editor, editor.Prepare(TreeKind::Places, NodeEditMode::NewChild, 1), messages);
            w.nameEdit()->setText(QStringLiteral("Pokój socjalny, piętro II"));
            w.descriptionEdit()->setText(QStringLiteral("Kuchnia, łazienka, źródło wody pitnej"));
            w.analyticEdit()->setText(QStringLiteral("13"));
            w.move(20, 20);
            w.exec();
        } else if (window == QLatin1String("kst-entry")) {
            ClassificationEntries entries(*global, version, rights, messages);
            const auto parent = entries.bySymbol(QStringLiteral("010"));
            // When the classification has no "010" entry, the tool exits with 1.
            if (!parent)
                return 1;
            TfrmEdPozKRST w(
                entries,
                entries.Prepare(KstEntryMode::NewSubgroup, parent->integer(QStringLiteral("ID"))),
                messages);
            w.symbolEdit()->setText(QStringLiteral("5"));
            w.nameEdit()->setText(QStringLiteral("Plantacje wikliny (grunty orne)"));
            w.minRateEdit()->setText(QStringLiteral("0"));
            w.maxRateEdit()->setText(QStringLiteral("10"));
            w.move(20, 20);
            w.exec();
        } else {
            return 2;
        }
    } catch (const VornError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
