/*
 * Builds the inventory-list printout dialog: a date field set to the given day, two read-only node
 * fields with "..." buttons that call the injected NodeChooser, and two subtree check boxes. The
 * chosen group and place are held in m_group and m_place. showNode is the only method that writes
 * them and their text fields, and both the constructor and chooseNode go through it. confirm
 * checks the day with CheckInventoryDay before accepting, and options() then turns the current
 * state into InventoryOptions.
 */
#include "ui/reports/TfrmDlgWydrukSI.h"

#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Node names are shown but never typed: the field is read-only, so a chooser button is the only
// way to change m_group or m_place, and the text and the stored identifier stay in step.
QLineEdit* nodeField(const QString& name)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(220);
    return e;
}

QPushButton* chooserButton(const QString& name)
{
    auto* b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(name);
    // With autoDefault off, a focused "..." button does not take over Enter, so Enter stays with
    // the dialog's own default button.
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

} // namespace

TfrmDlgWydrukSI::TfrmDlgWydrukSI(UserMessages& messages, NodeChooser choose,
                                 const std::optional<NamedNode>& group,
                                 const std::optional<NamedNode>& place, QWidget* parent,
                                 const QDate& today)
    : QDialog(parent), m_messages(messages), m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("frmDlgWydrukSI"));
    setWindowTitle(QStringLiteral("SPIS INWENTARYZACYJNY"));
    edDzien = new DateField(QStringLiteral("edDzien"));
    edDzien->setMessages(&m_messages);
    edDzien->setDate(today);
    edGrupa = nodeField(QStringLiteral("edGrupa"));
    edMiejsce = nodeField(QStringLiteral("edMiejsce"));
    btnGrupa = chooserButton(QStringLiteral("btnGrupa"));
    btnMiejsce = chooserButton(QStringLiteral("btnMiejsce"));
    cbPodrzedneGrupy = new QCheckBox(QStringLiteral("Uwzględnij podrzędne grupy"));
    cbPodrzedneGrupy->setObjectName(QStringLiteral("cbPodrzedneGrupy"));
    cbPodrzedneMiejsca = new QCheckBox(QStringLiteral("Uwzględnij podrzędne miejsca"));
    cbPodrzedneMiejsca->setObjectName(QStringLiteral("cbPodrzedneMiejsca"));
    connect(btnGrupa, &QPushButton::clicked, this, &TfrmDlgWydrukSI::chooseGroup);
    connect(btnMiejsce, &QPushButton::clicked, this, &TfrmDlgWydrukSI::choosePlace);

    auto* grid = new QGridLayout;
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Na dzień :"), edDzien), 0, 0);
    grid->addWidget(edDzien, 0, 1);
    grid->addWidget(label(QStringLiteral("Dla grupy :"), edGrupa), 1, 0);
    grid->addWidget(edGrupa, 1, 1);
    grid->addWidget(btnGrupa, 1, 2);
    grid->addWidget(cbPodrzedneGrupy, 2, 1);
    grid->addWidget(label(QStringLiteral("Dla miejsca użytkowania :"), edMiejsce), 3, 0);
    grid->addWidget(edMiejsce, 3, 1);
    grid->addWidget(btnMiejsce, 3, 2);
    grid->addWidget(cbPodrzedneMiejsca, 4, 1);

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmDlgWydrukSI::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    // The starting nodes go through showNode, so an empty optional leaves the member unset and
    // shows kInventoryAllText, just as a later choice of the top node would.
    showNode(TreeKind::Groups, group);
    showNode(TreeKind::Places, place);
}

InventoryOptions TfrmDlgWydrukSI::options() const
{
    InventoryOptions o;
    o.day = edDzien->date();
    // An unset node leaves that option empty, meaning no narrowing by that tree. Its subtree box
    // is read only when a node is set, so in that case the box's state is ignored.
    if (m_group)
        o.group = AssetListNode{TreeKind::Groups, m_group->id, cbPodrzedneGrupy->isChecked()};
    if (m_place)
        o.place = AssetListNode{TreeKind::Places, m_place->id, cbPodrzedneMiejsca->isChecked()};
    return o;
}

void TfrmDlgWydrukSI::confirm()
{
    // CheckInventoryDay gives a refusal text, or nothing when the day is acceptable. On refusal
    // the error is shown, focus goes back to the date field and the dialog stays open.
    if (const auto refusal = CheckInventoryDay(edDzien->date())) {
        m_messages.error(*refusal);
        edDzien->setFocus();
        return;
    }
    accept();
}

void TfrmDlgWydrukSI::chooseNode(TreeKind tree)
{
    // Without a chooser the "..." buttons do nothing.
    if (!m_choose)
        return;
    // The tree window starts at the node shown now, or with no start while kInventoryAllText is
    // shown.
    const std::optional<NamedNode>& shown = tree == TreeKind::Groups ? m_group : m_place;
    const auto chosen =
        m_choose(tree, shown ? std::optional<qint64>(shown->id) : std::nullopt, this);
    // The result has two levels. An empty outer value means the window was closed, and nothing
    // changes. An empty inner value means the top was chosen, so the member is cleared. For
    // example, a result holding NamedNode{7, "X"} stores id 7 and shows "X".
    if (chosen)
        showNode(tree, *chosen);
}

void TfrmDlgWydrukSI::showNode(TreeKind tree, const std::optional<NamedNode>& node)
{
    const bool groups = tree == TreeKind::Groups;
    (groups ? m_group : m_place) = node;
    (groups ? edGrupa : edMiejsce)->setText(node ? node->name : kInventoryAllText);
}

} // namespace vorn
