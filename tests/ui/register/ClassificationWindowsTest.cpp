/*
 * Tests for the classification tree window and the dialog that picks the classification version in
 * force. The RegisterFixture tests build a TfrmStawki on the fixture's environment and check what
 * it shows, which buttons the user's rights enable, how the entry editor refuses and then accepts
 * a subgroup, and where the selection lands after a deletion. The VersionDialog fixture gives each
 * test a fresh directory with a KstIni on it, so the dialog's starting choice, its description
 * file and its refusal of a version whose table is gone can be checked against what it writes
 * back. Messages go to the fixture's `messages`, whose texts the tests compare.
 */
#include "RegisterFixture.h"

#include "register/KstIni.h"
#include "register/TreeModel.h"
#include "support/TestEnv.h"
#include "ui/register/TDBTreeViewTQW.h"
#include "ui/register/TfrmEdPozKRST.h"
#include "ui/register/TfrmStawki.h"
#include "ui/register/TfrmWyborKST.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace vorn;
using namespace vorn::test;

namespace {

// Denies exactly the right numbers in its set and grants every other number, so one class covers
// each row of the rights table below.
class MissingRights : public UserRights
{
public:
    explicit MissingRights(QSet<int> missing) : m_missing(std::move(missing)) {}
    // The refusal message is sent only when a UserMessages is passed; with none the right is only
    // probed, and nothing is shown.
    bool HasFirmRight(int n, UserMessages* tell = nullptr) const override
    {
        if (m_missing.contains(n) && tell)
            tell->information(QStringLiteral("Brak uprawnień"));
        return !m_missing.contains(n);
    }

private:
    // An empty set grants every right, which is the first case of
    // ClassificationButtonsFollowTheRights.
    QSet<int> m_missing;
};

using CM = ClassificationWindowMode;

// Browse mode hides the choose button. A node's text joins symbol, name and the two rates with " -
// ", the rates written with a decimal comma (2,5). Key 3 hangs under key 2, and key 1 is current
// on opening.
TEST_F(RegisterFixture, ClassificationTreeOfTheVersionInForce)
{
    TfrmStawki w(env(), ClassificationTable::Kst2016, CM::Browse);
    EXPECT_EQ(w.windowTitle(), "KLASYFIKACJA ŚRODKÓW TRWAŁYCH");
    EXPECT_FALSE(w.chooseButton()->isVisibleTo(&w));
    EXPECT_EQ(w.helpContext(), 12);
    EXPECT_EQ(w.model()->textOfKey(3), "010 - Grunty orne - 0 - 0");
    EXPECT_EQ(w.model()->textOfKey(4), "1 - BUDYNKI I LOKALE - 0 - 2,5");
    EXPECT_EQ(w.model()->parentKeyOf(3), std::optional<qint64>(2));
    EXPECT_EQ(w.tree()->currentKey(), std::optional<qint64>(1));
}

// ChooseForCard opens on the node whose symbol equals the one passed, here key 3 for "010".
// choose() accepts the dialog and hands back that symbol through chosenSymbol.
TEST_F(RegisterFixture, ChoosingForTheCardStartsOnTheAssetsSymbol)
{
    TfrmStawki w(env(), ClassificationTable::Kst2016, CM::ChooseForCard, QStringLiteral("010"));
    EXPECT_EQ(w.helpContext(), 58);
    EXPECT_EQ(w.tree()->currentKey(), std::optional<qint64>(3));
    w.choose();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.chosenSymbol(), std::optional<QString>(QStringLiteral("010")));

    // A symbol the table does not hold starts on the first node.
    TfrmStawki other(env(), ClassificationTable::Kst2016, CM::ChooseForFilter,
                     QStringLiteral("999"));
    EXPECT_EQ(other.tree()->currentKey(), std::optional<qint64>(1));
}

// Each row names the rights missing and the buttons expected enabled. The group and subgroup
// buttons share one field because the rows expect them to follow the same right: without right 1
// both are off, without 2 only edit, without 3 only delete.
TEST_F(RegisterFixture, ClassificationButtonsFollowTheRights)
{
    struct
    {
        QSet<int> missing;
        bool edit, group, delete_;
    } cases[] = {
        {{}, true, true, true},
        {{1}, true, false, true},
        {{2}, false, true, true},
        {{3}, true, true, false},
    };
    for (const auto& c : cases) {
        MissingRights rights(c.missing);
        // A fresh window per case, built on an environment that carries that case's rights.
        TfrmStawki w(env(&rights), ClassificationTable::Kst2016, CM::Browse);
        EXPECT_EQ(w.editButton()->isEnabled(), c.edit);
        EXPECT_EQ(w.groupButton()->isEnabled(), c.group);
        EXPECT_EQ(w.subgroupButton()->isEnabled(), c.group);
        EXPECT_EQ(w.deleteButton()->isEnabled(), c.delete_);
    }
}

// OnModal registers the handler before editEntry opens the modal editor. The handler first enters
// a minimum of 10 over a maximum of 5, which confirm refuses with one message while the editor
// stays open, then valid rates. The new symbol is the fixed part "010" followed by the typed "5",
// so "0105" becomes the current node.
TEST_F(RegisterFixture, NewSubgroupThroughTheEntryEditor)
{
    TfrmStawki w(env(), ClassificationTable::Kst2016, CM::Browse);
    w.tree()->selectKey(3);
    OnModal<TfrmEdPozKRST>([](TfrmEdPozKRST* editor) {
        EXPECT_EQ(editor->windowTitle(), "GRUPA KŚT - [WPROWADZANIE]");
        EXPECT_EQ(editor->fixedPart()->text(), "010");
        EXPECT_EQ(editor->helpContext(), 13);
        editor->symbolEdit()->setText(QStringLiteral("5"));
        editor->nameEdit()->setText(QStringLiteral("Plantacje wikliny"));
        editor->minRateEdit()->setText(QStringLiteral("10"));
        editor->maxRateEdit()->setText(QStringLiteral("5"));
        editor->confirm(); // refused, stays open on the minimum
        EXPECT_TRUE(editor->isVisible());
        editor->minRateEdit()->setText(QStringLiteral("0"));
        editor->maxRateEdit()->setText(QStringLiteral("10"));
        editor->confirm();
    });
    w.editEntry(KstEntryMode::NewSubgroup);
    // Exactly one message: the refused first confirmation. The accepted one adds nothing.
    EXPECT_EQ(messages.texts(), QStringList{"Stawka minimalna przekracza maksymalną."});
    const auto key = w.tree()->currentKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(w.model()->textOfKey(*key), "0105 - Plantacje wikliny - 0 - 10");

    // Under a symbol of four characters no subgroup is offered.
    messages.clear();
    // The current node is now the four-character "0105", so this call is refused with a message
    // only. No OnModal handler is queued for a second editor.
    w.editEntry(KstEntryMode::NewSubgroup);
    EXPECT_EQ(messages.texts(), QStringList{"Symbol grupy może mieć maksymalnie niż 4 znaki."});
}

// messages.answer(true) answers the deletion question in advance. Deleting key 3 makes its former
// parent, key 2, current and drops key 3 from the model.
TEST_F(RegisterFixture, DeletionMovesToTheFormerParent)
{
    TfrmStawki w(env(), ClassificationTable::Kst2016, CM::Browse);
    w.tree()->selectKey(3);
    messages.answer(true);
    w.deleteEntry();
    EXPECT_EQ(w.tree()->currentKey(), std::optional<qint64>(2));
    EXPECT_FALSE(w.model()->indexOfKey(3).isValid());
}

// --- "Tabele KŚT" ---------------------------------------------------------------------------

class VersionDialog : public RegisterFixture
{
protected:
    // root must stay declared above ini, because members are initialised in declaration order and
    // ini is built on root. A fresh directory per test keeps a choice written by one test out of
    // the next.
    VersionDialog() : root(FreshDir(QStringLiteral("kst-versions"))), ini(root, 4) {}
    QString root;
    KstIni ini;
    // Passed to the dialog, which changes it when a version is confirmed;
    // MissingTableKeepsTheVersionInForce reads it back.
    ClassificationTable inForce = ClassificationTable::Kst2000;
};

// An empty stored choice and an unknown one both show "Tabela 2000", a known choice is shown as
// stored, and the box holds three versions every time.
TEST_F(VersionDialog, StartsOnTheFirmsChoice)
{
    const QList<QPair<QString, QString>> cases{
        {QString(), "Tabela 2000"}, {"Tabela 2002", "Tabela 2002"}, {"Tabela 1999", "Tabela 2000"}};
    for (const auto& [choice, shown] : cases) {
        ini.setTableChoice(choice);
        TfrmWyborKST dialog(ini, *dictionaries, inForce, root, messages);
        // qPrintable(choice) labels a failure with the stored choice of that case.
        EXPECT_EQ(dialog.tableBox()->currentText(), shown) << qPrintable(choice);
        EXPECT_EQ(dialog.tableBox()->count(), 3);
    }
}

TEST_F(VersionDialog, DescriptionOfAVersion)
{
    TfrmWyborKST dialog(ini, *dictionaries, inForce, root, messages);
    QStringList opened;
    // The recorder stands in for opening the file and reports success, so the test sees which path
    // would be opened.
    dialog.setFileOpener([&](const QString& file) {
        opened << file;
        return true;
    });
    EXPECT_FALSE(dialog.descriptionButton()->isEnabled()); // "Tabela 2000" has none
    dialog.tableBox()->setCurrentText(QStringLiteral("Tabela 2002"));
    ASSERT_TRUE(dialog.descriptionButton()->isEnabled());
    dialog.showDescription();
    // The button is enabled for "Tabela 2002", but until its file exists showDescription only
    // tells the user.
    EXPECT_EQ(messages.texts(), QStringList{"Brak pliku z opisem tabeli KŚT."});

    const QString file = QDir(root).filePath(QStringLiteral("Data/ST/KST02Info.txt"));
    // The Data/ST folders must exist before QFile can create the file in WriteOnly mode. An empty
    // file is enough, since only its path reaches the opener.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    dialog.showDescription();
    EXPECT_EQ(opened, QStringList{file});
}

// With D00005ST dropped, choosing "Tabela 2002" is refused. The dialog is not accepted, shows the
// message, and leaves both inForce and the stored choice as they were.
TEST_F(VersionDialog, MissingTableKeepsTheVersionInForce)
{
    dictionaries->exec(QStringLiteral("DROP TABLE D00005ST"));
    TfrmWyborKST dialog(ini, *dictionaries, inForce, root, messages);
    dialog.tableBox()->setCurrentText(QStringLiteral("Tabela 2002"));
    dialog.confirm();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.texts(), QStringList{"Baza danych nie zawiera wybranej tabeli.\r\nProszę "
                                            "skontaktować się z serwisem VORN."});
    EXPECT_EQ(inForce, ClassificationTable::Kst2000);
    EXPECT_EQ(ini.tableChoice(), QString());

    dialog.tableBox()->setCurrentText(QStringLiteral("Tabela 2016"));
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(inForce, ClassificationTable::Kst2016);
    // A new KstIni on the same directory reads "Tabela 2016", so the choice was stored and not
    // only held by `ini`.
    EXPECT_EQ(KstIni(root, 4).tableChoice(), "Tabela 2016");
}

} // namespace
