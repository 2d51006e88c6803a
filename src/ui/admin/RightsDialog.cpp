/*
 * Shows and stores the rights of one holder, either a user or a group, to one firm of the module.
 * The firm box holds firm numbers. The holder box holds user identifiers as strings and group
 * numbers as ints, and the type of the data tells the two apart. load() reads the holder's rights
 * string for the firm's database ID into m_loaded and sets each listed right's check from its
 * character. confirm() writes back m_loaded with the listed characters replaced by the check
 * states, and changing either box reloads the list.
 */
#include "ui/admin/RightsDialog.h"

#include "administrator/FirmRegister.h"
#include "administrator/Installation.h"
#include "administrator/RightNames.h"
#include "administrator/RightsString.h"
#include "administrator/UserRegister.h"
#include "shell/Modules.h"
#include "store/Database.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The holder box keeps a user's identifier, or a group's number as a number.
bool isGroup(const QVariant& holder)
{
    // The constructor adds groups with int data and users with QString data, so the stored type
    // alone tells a group from a user.
    return holder.typeId() == QMetaType::Int;
}

} // namespace

TfrmUprawnienia::TfrmUprawnienia(AdminPlace place, const RightsTarget& target, QWidget* parent)
    : QDialog(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("frmUprawnienia"));
    setWindowTitle(QStringLiteral("UPRAWNIENIA DO FIRMY"));
    cbFirma = new QComboBox;
    cbFirma->setObjectName(QStringLiteral("cbFirma"));
    cbKto = new QComboBox;
    cbKto->setObjectName(QStringLiteral("cbKto"));
    lstUprawnienia = new QListWidget;
    lstUprawnienia->setObjectName(QStringLiteral("lstUprawnienia"));
    // Each right shows its number right-aligned in three places, then a dot and its name; right 7,
    // for example, reads "  7." before its name. The number is kept as UserRole data for load()
    // and edited().
    for (const admin::RightName& right : admin::FirmRightNames()) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1. %2").arg(right.number, 3).arg(right.name), lstUprawnienia);
        item->setData(Qt::UserRole, right.number);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        // Firms carry their number as item data. The rights calls need the database ID, which
        // load() and confirm() look up from that number.
        for (const Row& firm : admin::FirmRegister(m_place.installation, *admin).firmsOfModule())
            cbFirma->addItem(QStringLiteral("%1 - %2")
                                 .arg(firm.integer(QStringLiteral("NUMER")))
                                 .arg(firm.str(QStringLiteral("NAZWASKROCONA"))),
                             int(firm.integer(QStringLiteral("NUMER"))));
        admin::UserRegister users(*admin);
        // A user's data is the trimmed identifier as a QString, which isGroup() reads as a user.
        for (const Row& user : users.users())
            cbKto->addItem(QStringLiteral("Użytkownik %1 - %2")
                               .arg(user.str(QStringLiteral("IDENTYFIKATOR")).trimmed(),
                                    user.str(QStringLiteral("NAZWA")).trimmed()),
                           user.str(QStringLiteral("IDENTYFIKATOR")).trimmed());
        // A group's data is its number as an int, which isGroup() reads as a group.
        for (const Row& group : users.groups())
            cbKto->addItem(QStringLiteral("Grupa nr %1").arg(group.integer(QStringLiteral("ID"))),
                           int(group.integer(QStringLiteral("ID"))));
    });
    // findData() gives -1 for a value that is not in the box, and std::max turns that into the
    // first item. A target group is applied after a target user, so the group wins when both are
    // given.
    if (target.firm != 0)
        cbFirma->setCurrentIndex(std::max(0, cbFirma->findData(target.firm)));
    if (!target.user.isEmpty())
        cbKto->setCurrentIndex(std::max(0, cbKto->findData(target.user)));
    if (target.group)
        cbKto->setCurrentIndex(std::max(0, cbKto->findData(*target.group)));

    auto* btnWszystkie = new QPushButton(QStringLiteral("&Wszystkie"));
    btnWszystkie->setObjectName(QStringLiteral("btnWszystkie"));
    auto* btnZadne = new QPushButton(QStringLiteral("Ż&adne"));
    btnZadne->setObjectName(QStringLiteral("btnZadne"));
    connect(btnWszystkie, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(btnZadne, &QPushButton::clicked, this, [this] { checkAll(false); });
    auto* marks = new QHBoxLayout;
    marks->addWidget(btnWszystkie);
    marks->addWidget(btnZadne);
    marks->addStretch();
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmUprawnienia::confirm);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Firma:"), cbFirma);
    form->addRow(QStringLiteral("&Dla:"), cbKto);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lstUprawnienia, 1);
    layout->addLayout(marks);
    layout->addLayout(buttons.row);
    // These signals are connected only after the boxes are filled and preset, so setup triggers no
    // loads; the single load() below reads the starting pair.
    connect(cbFirma, &QComboBox::currentIndexChanged, this, &TfrmUprawnienia::load);
    connect(cbKto, &QComboBox::currentIndexChanged, this, &TfrmUprawnienia::load);
    resize(560, 560);
    PrepareDataEntryDialog(this);
    load();
}

void TfrmUprawnienia::load()
{
    // m_loaded is reset first, so with no firm, no holder or a refused read the list follows
    // None() and not the previous pair.
    m_loaded = admin::RightsString::None();
    if (cbFirma->currentIndex() >= 0 && cbKto->currentIndex() >= 0) {
        RunTold(m_place.messages, [&] {
            auto admin = m_place.installation.openAdmin();
            // Rights are keyed by the firm's ID column, not by the number shown in the box.
            const qint64 firmId = admin::FirmRegister(m_place.installation, *admin)
                                      .require(cbFirma->currentData().toInt())
                                      .integer(QStringLiteral("ID"));
            admin::UserRegister users(*admin);
            const QVariant holder = cbKto->currentData();
            m_loaded = isGroup(holder) ? users.groupRights(holder.toInt(), ModuleST, firmId)
                                       : users.userRights(holder.toString(), ModuleST, firmId);
        });
    }
    for (int i = 0; i < lstUprawnienia->count(); ++i) {
        QListWidgetItem* item = lstUprawnienia->item(i);
        const int n = item->data(Qt::UserRole).toInt();
        // Right number n is character n-1 of the string; right 1, for example, is checked when the
        // first character is '1'.
        item->setCheckState(m_loaded.at(n - 1) == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
    }
}

QString TfrmUprawnienia::edited() const
{
    // Starts from the string as read, so rights without a row keep their stored characters and
    // only the listed ones change.
    QString rights = m_loaded;
    for (int i = 0; i < lstUprawnienia->count(); ++i) {
        const QListWidgetItem* item = lstUprawnienia->item(i);
        rights[item->data(Qt::UserRole).toInt() - 1] =
            item->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    }
    return rights;
}

void TfrmUprawnienia::confirm()
{
    // Nothing is stored without both a firm and a holder, and the dialog stays open.
    if (cbFirma->currentIndex() < 0 || cbKto->currentIndex() < 0)
        return;
    const bool done = RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        const qint64 firmId = admin::FirmRegister(m_place.installation, *admin)
                                  .require(cbFirma->currentData().toInt())
                                  .integer(QStringLiteral("ID"));
        admin::UserRegister users(*admin);
        const QVariant holder = cbKto->currentData();
        // edited() builds on m_loaded, which the box signals keep loaded for the pair now shown.
        if (isGroup(holder))
            users.grantGroup(holder.toInt(), ModuleST, firmId, edited());
        else
            users.grantUser(holder.toString(), ModuleST, firmId, edited());
    });
    if (done)
        accept();
}

void TfrmUprawnienia::checkAll(bool held)
{
    for (int i = 0; i < lstUprawnienia->count(); ++i)
        lstUprawnienia->item(i)->setCheckState(held ? Qt::Checked : Qt::Unchecked);
}

bool TfrmUprawnienia::shown(int right) const
{
    // The first row with that number decides. A number that has no row reads as not held.
    for (int i = 0; i < lstUprawnienia->count(); ++i)
        if (lstUprawnienia->item(i)->data(Qt::UserRole).toInt() == right)
            return lstUprawnienia->item(i)->checkState() == Qt::Checked;
    return false;
}

void TfrmUprawnienia::setShown(int right, bool held)
{
    // Every row with that number is set; an unknown number changes nothing.
    for (int i = 0; i < lstUprawnienia->count(); ++i)
        if (lstUprawnienia->item(i)->data(Qt::UserRole).toInt() == right)
            lstUprawnienia->item(i)->setCheckState(held ? Qt::Checked : Qt::Unchecked);
}

} // namespace vorn
