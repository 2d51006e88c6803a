/*
 * Runs the administrator's work on whole firms: archive, export, repair or upgrade, chosen by the
 * AdminCommand given at construction. The command picks the caption and button text, the
 * archive-date column and the restore button, and it hides the firm list for upgrade, which takes
 * no firms. reload() refills the list from the firm register and keeps the checked firms. run()
 * passes the checked numbers to work(), which calls Maintenance or FirmRepair, and the returned
 * lines become the report that saveReport() writes out. restore() lists the archived copies of the
 * firm under the cursor, asks which copy to use and whether to go on, and hands the choice to
 * Maintenance.
 */
#include "ui/admin/FirmWorkWindow.h"

#include "administrator/FirmRegister.h"
#include "administrator/FirmRepair.h"
#include "administrator/Installation.h"
#include "administrator/Maintenance.h"
#include "common/Messages.h"
#include "store/Database.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

using admin::AdminCommand;

// Holds the caption and button text of one command as UTF-8 literals, which the constructor reads
// with QString::fromUtf8.
struct WorkTexts
{
    const char* caption;
    const char* button;
};

// Every command not named here, Upgrade among them, gets the update texts.
WorkTexts textsOf(AdminCommand command)
{
    switch (command) {
    case AdminCommand::Archive:
        return {"ARCHIWIZACJA", "&Archiwizuj"};
    case AdminCommand::Export:
        return {"EKSPORT DO VORN-FK", "&Eksportuj"};
    case AdminCommand::Repair:
        return {"NAPRAWA BAZ DANYCH", "&Napraw"};
    default:
        return {"AKTUALIZACJA BAZ DANYCH", "&Aktualizuj"};
    }
}

QString stamp(const QDateTime& when)
{
    // Uses day-month-year with two-digit day and month and a 24-hour time. It serves both the
    // archive column and the names of the copies offered in restore().
    return when.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

} // namespace

TfrmPraceFirm::TfrmPraceFirm(AdminPlace place, AdminCommand command, QWidget* parent)
    : QDialog(parent), m_place(std::move(place)), m_command(command)
{
    const WorkTexts texts = textsOf(command);
    setObjectName(QStringLiteral("frmPraceFirm"));
    setWindowTitle(QString::fromUtf8(texts.caption));
    lstFirmy = new QTreeWidget;
    lstFirmy->setObjectName(QStringLiteral("lstFirmy"));
    lstFirmy->setRootIsDecorated(false);
    QStringList headers{QStringLiteral("Numer"), QStringLiteral("Nazwa firmy")};
    // Only archiving adds the third column, which holds the date of the last archive.
    if (command == AdminCommand::Archive)
        headers << QStringLiteral("Data archiwizacji");
    lstFirmy->setHeaderLabels(headers);
    lstFirmy->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Upgrade passes no firms to Maintenance, so its list is hidden and run() does not ask for
    // marks.
    lstFirmy->setVisible(command != AdminCommand::Upgrade);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbPostep"));
    // The range 0..1 at value 0 is the idle state. run() switches to a busy bar and then back to
    // 0..1, ending full on success.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_report = new QPlainTextEdit;
    m_report->setObjectName(QStringLiteral("memRaport"));
    m_report->setReadOnly(true);
    btnWykonaj = new QPushButton(QString::fromUtf8(texts.button));
    btnWykonaj->setObjectName(QStringLiteral("btnWykonaj"));
    btnOdtworz = new QPushButton(QStringLiteral("&Odtwórz z kopii"));
    btnOdtworz->setObjectName(QStringLiteral("btnOdtworz"));
    btnOdtworz->setVisible(command == AdminCommand::Archive);
    btnZapisz = new QPushButton(QStringLiteral("&Zapisz raport"));
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    // showReport() enables this button once a report has lines.
    btnZapisz->setEnabled(false);
    auto* btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnWykonaj, &QPushButton::clicked, this, [this] { run(); });
    connect(btnOdtworz, &QPushButton::clicked, this, [this] { restore(); });
    connect(btnZapisz, &QPushButton::clicked, this, [this] { saveReport(); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWykonaj);
    buttons->addWidget(btnOdtworz);
    buttons->addWidget(btnZapisz);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstFirmy, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_report, 1);
    layout->addLayout(buttons);
    resize(720, 520);
    reload();
}

void TfrmPraceFirm::reload()
{
    // The marks and the first-fill state are read before clear() wipes them.
    const QList<int> marked = markedFirms();
    const bool first = lstFirmy->topLevelItemCount() == 0;
    lstFirmy->clear();
    RunTold(m_place.messages, [&] {
        auto admin = m_place.installation.openAdmin();
        const admin::Maintenance maintenance(m_place.installation, m_place.now());
        for (const Row& firm : admin::FirmRegister(m_place.installation, *admin).firmsOfModule()) {
            const int number = int(firm.integer(QStringLiteral("NUMER")));
            QStringList cells{QString::number(number), firm.str(QStringLiteral("NAZWAPELNA"))};
            if (m_command == AdminCommand::Archive) {
                // A firm that was never archived has no date and shows "nigdy".
                const auto last = maintenance.lastArchive(number);
                cells << (last ? stamp(*last) : QStringLiteral("nigdy"));
            }
            auto* item = new QTreeWidgetItem(lstFirmy, cells);
            item->setData(0, Qt::UserRole, number);
            // On the first fill every firm is checked. Later fills keep only the numbers that were
            // checked, so a firm added since stays unchecked. For example, marks {2, 5} over firms
            // 2, 3, 5 keep 2 and 5 checked and leave 3 unchecked.
            item->setCheckState(0, first || marked.contains(number) ? Qt::Checked : Qt::Unchecked);
        }
    });
    // clear() dropped the current item, so the cursor goes back to the first firm, which is the
    // firm restore() acts on.
    if (!lstFirmy->currentItem() && lstFirmy->topLevelItemCount() > 0)
        lstFirmy->setCurrentItem(lstFirmy->topLevelItem(0));
}

QList<int> TfrmPraceFirm::markedFirms() const
{
    QList<int> out;
    // Numbers come in list order, taken from the UserRole data of column 0.
    for (int i = 0; i < lstFirmy->topLevelItemCount(); ++i)
        if (lstFirmy->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << lstFirmy->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return out;
}

void TfrmPraceFirm::markOnly(const QList<int>& firms)
{
    for (int i = 0; i < lstFirmy->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstFirmy->topLevelItem(i);
        // Checks exactly the given numbers and unchecks the rest; numbers that have no row are
        // ignored.
        item->setCheckState(0, firms.contains(item->data(0, Qt::UserRole).toInt()) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    }
}

QStringList TfrmPraceFirm::work(const QList<int>& firms)
{
    const admin::Maintenance maintenance(m_place.installation, m_place.now());
    switch (m_command) {
    case AdminCommand::Archive:
        // The archive reports its own count, which replaces the busy bar with done of total.
        // processEvents() lets the bar repaint while the work runs.
        return maintenance.archive(firms, [this](int done, int total) {
            m_progress->setRange(0, total);
            m_progress->setValue(done);
            QApplication::processEvents();
        });
    case AdminCommand::Export:
        return maintenance.exportOrders(firms);
    case AdminCommand::Repair: {
        const admin::FirmRepair::Outcome outcome =
            admin::FirmRepair(m_place.installation, m_place.now(), m_place.workstation,
                              m_place.messages)
                .run(firms);
        QStringList lines = outcome.lines;
        // An incomplete repair adds a closing line, so the saved report shows it too.
        if (!outcome.complete)
            lines << QStringLiteral("Nie wszystkie poprawki zostały zapisane.");
        return lines;
    }
    default:
        // Upgrade works without the firm list.
        return maintenance.upgrade();
    }
}

bool TfrmPraceFirm::run()
{
    const QList<int> firms = markedFirms();
    // Every command except Upgrade needs at least one marked firm. The refusal returns false
    // before any database is opened.
    if (m_command != AdminCommand::Upgrade && firms.isEmpty()) {
        m_place.messages.information(QStringLiteral("Nie zaznaczono żadnej firmy."));
        return false;
    }
    // Busy while the work gives no count of its own.
    m_progress->setRange(0, 0);
    // The button is disabled because the archive callback calls processEvents(), which could
    // otherwise accept a second click while the work runs.
    btnWykonaj->setEnabled(false);
    // Lets the busy bar and the disabled button paint before the work blocks the event loop.
    QApplication::processEvents();
    QStringList lines;
    const bool done = RunTold(m_place.messages, [&] { lines = work(firms); });
    btnWykonaj->setEnabled(true);
    m_progress->setRange(0, 1);
    // The bar ends full on success and empty after a refusal. A failed run leaves the earlier
    // report in place.
    m_progress->setValue(done ? 1 : 0);
    if (done)
        showReport(lines);
    // The list is reloaded even after a failure, so the archive dates follow what was written;
    // reload() keeps the marks.
    reload();
    return done;
}

void TfrmPraceFirm::showReport(const QStringList& lines)
{
    // The lines are joined with newlines, and saveReport() splits them back the same way.
    m_report->setPlainText(lines.join(QLatin1Char('\n')));
    btnZapisz->setEnabled(!lines.isEmpty());
}

QString TfrmPraceFirm::report() const
{
    return m_report->toPlainText();
}

bool TfrmPraceFirm::restore(const QString& folder)
{
    const QTreeWidgetItem* item = lstFirmy->currentItem();
    // Without a firm under the cursor nothing is asked and nothing is restored.
    if (!item)
        return false;
    const int firm = item->data(0, Qt::UserRole).toInt();
    const admin::Maintenance maintenance(m_place.installation, m_place.now());
    QString chosen = folder;
    QString made;
    const bool listed = RunTold(m_place.messages, [&] {
        const QList<admin::FirmArchive> copies = maintenance.archivesOf(firm);
        // With no copies, chosen stays empty when no folder was passed in, and the message below
        // reports it.
        if (copies.isEmpty())
            return;
        QStringList names;
        for (const admin::FirmArchive& copy : copies)
            names << stamp(copy.made);
        int index = 0;
        // With no folder given, the user picks a copy by its date. The choices follow the order of
        // archivesOf(), and the first one is preselected.
        if (chosen.isEmpty()) {
            bool ok = false;
            const QString name = QInputDialog::getItem(
                this, QStringLiteral("ODTWORZENIE DANYCH"),
                QStringLiteral("Kopia danych firmy nr %1 z dnia:").arg(firm), names, 0, false, &ok);
            if (!ok)
                return;
            // The picked text is mapped back to its copy's folder through its position in names.
            index = int(names.indexOf(name));
            chosen = copies.at(index).folder;
        }
        // The date for the question is looked up by folder, so it also serves a folder passed in
        // by the caller.
        for (const admin::FirmArchive& copy : copies)
            if (copy.folder == chosen)
                made = stamp(copy.made);
    });
    // RunTold has already reported a refused listing. Only a successful listing that ends without
    // a folder shows the no-copy message.
    if (!listed || chosen.isEmpty()) {
        if (listed)
            m_place.messages.information(
                QStringLiteral("Firma nr %1 nie ma kopii danych w archiwum.").arg(firm));
        return false;
    }
    // Replacing the data needs an explicit yes; the default answer is No.
    if (!m_place.messages.question(
            QStringLiteral("Dane firmy nr %1 zostaną zastąpione kopią z dnia %2.\nCzy chcesz "
                           "kontynuować?")
                .arg(firm)
                .arg(made),
            DefaultAnswer::No, QuestionIcon::Exclamation))
        return false;
    QStringList lines;
    const bool done = RunTold(m_place.messages, [&] {
        // The firm, the chosen folder, the workstation and FirmRepair::kLeaveWaitMs go to
        // Maintenance. The returned lines replace the report only on success.
        lines =
            maintenance.restore(firm, chosen, m_place.workstation, admin::FirmRepair::kLeaveWaitMs);
    });
    if (done)
        showReport(lines);
    return done;
}

bool TfrmPraceFirm::saveReport(const QString& file)
{
    QString target = file;
    // An empty name opens the save dialog with raport.txt suggested. A cancelled dialog gives an
    // empty name, so the method returns false.
    if (target.isEmpty())
        target = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz raport"),
                                              QStringLiteral("raport.txt"),
                                              QStringLiteral("Pliki tekstowe (*.txt)"));
    if (target.isEmpty())
        return false;
    return RunTold(m_place.messages,
                   [&] { admin::SaveReportFile(target, report().split(QLatin1Char('\n'))); });
}

} // namespace vorn
