/*
 * Lets the user pick which version of the fixed-asset classification the firm uses. The combo box
 * lists every known version, starts on the one saved in the ini, and enables the description
 * button only for versions that name a description file. Confirming hands the choice to
 * ChangeClassificationVersion with the ini, the dictionaries and the in-force table. The dialog
 * closes only when that call returns no refusal.
 */
#include "ui/register/TfrmWyborKST.h"

#include "common/Messages.h"
#include "register/KstIni.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/FocusLabels.h"
#include "ui/host/DesktopTools.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vorn {

namespace {

bool openInEditor(const QString& file)
{
    // Uses the desktop's editor program when one is found. Otherwise the file goes to the
    // application the system associates with it, and either path returns whether the start
    // succeeded.
    const QString editor = FindDesktopProgram(EditorProgram());
    if (!editor.isEmpty())
        return QProcess::startDetached(editor, {file});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace

TfrmWyborKST::TfrmWyborKST(KstIni& ini, Database& dictionaries, ClassificationTable& inForce,
                           const QString& rootPath, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_ini(ini), m_dictionaries(dictionaries), m_inForce(inForce),
      m_rootPath(rootPath), m_messages(messages), m_open(openInEditor)
{
    setObjectName(QStringLiteral("frmWyborKST"));
    setWindowTitle(QStringLiteral("Tabele KŚT"));
    setProperty("helpContext", kHelpContext);
    cbxTabela = new QComboBox;
    cbxTabela->setObjectName(QStringLiteral("cbxTabela"));
    for (const ClassificationVersion& v : ClassificationVersions())
        cbxTabela->addItem(v.name, static_cast<int>(v.id));
    // A saved name that is not in the list gives -1, so the first version is chosen instead.
    cbxTabela->setCurrentIndex(std::max(0, cbxTabela->findText(m_ini.tableChoice())));
    btnOpis = new QPushButton(QStringLiteral("Opis tabeli KŚT"));
    btnOpis->setObjectName(QStringLiteral("btnOpis"));
    btnOpis->setAutoDefault(false);
    connect(btnOpis, &QPushButton::clicked, this, &TfrmWyborKST::showDescription);
    connect(cbxTabela, &QComboBox::currentIndexChanged, this, &TfrmWyborKST::updateStates);

    auto* form = new QFormLayout;
    form->addRow(FieldLabel(QStringLiteral("Tabela KŚT :"), cbxTabela), cbxTabela);
    form->addRow(QString(), btnOpis);
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmWyborKST::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareDataEntryDialog(this);
    updateStates();
}

void TfrmWyborKST::setFileOpener(std::function<bool(const QString&)> opener)
{
    m_open = std::move(opener);
}

ClassificationTable TfrmWyborKST::selected() const
{
    return static_cast<ClassificationTable>(cbxTabela->currentData().toInt());
}

void TfrmWyborKST::updateStates()
{
    btnOpis->setEnabled(!VersionOf(selected()).descriptionFile.isEmpty());
}

void TfrmWyborKST::showDescription()
{
    const QString file = ClassificationDescriptionFile(m_rootPath, selected());
    // An empty path means the version has no description, and nothing happens.
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        m_messages.information(kMissingDescriptionText);
        return;
    }
    // m_open defaults to openInEditor and can be replaced through setFileOpener; failing to open
    // reports that the editor is missing.
    if (!m_open(file))
        m_messages.information(EditorProgram().missingText);
}

void TfrmWyborKST::confirm()
{
    // A refusal text means the version was not changed. It is shown and the dialog stays open.
    if (const auto refusal =
            ChangeClassificationVersion(m_ini, m_dictionaries, selected(), m_inForce)) {
        m_messages.error(*refusal);
        return;
    }
    accept();
}

} // namespace vorn
