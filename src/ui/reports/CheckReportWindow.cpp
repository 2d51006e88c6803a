/*
 * Shows a check report as HTML in a modal dialog that can print it to a chosen printer or save it
 * as RTF. QtReportViewer opens one such dialog for each report. The save path comes from the
 * replaceable askFileName, which by default is a save-file dialog suggesting the report's title as
 * the name.
 */
#include "ui/reports/CheckReportWindow.h"

#include "common/Messages.h"
#include "ui/grid/DataEntryDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vorn {

CheckReportWindow::CheckReportWindow(CheckReport report, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_report(std::move(report)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmRaport"));
    setWindowTitle(m_report.title);
    m_view = new QTextBrowser;
    m_view->setHtml(m_report.toHtml());
    btnDrukuj = new QPushButton(QStringLiteral("&Drukuj"));
    btnZapisz = new QPushButton(QStringLiteral("&Zapisz"));
    btnZamknij = new QPushButton(QStringLiteral("Za&mknij"));
    connect(btnDrukuj, &QPushButton::clicked, this, &CheckReportWindow::print);
    connect(btnZapisz, &QPushButton::clicked, this, &CheckReportWindow::save);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDrukuj);
    buttons->addWidget(btnZapisz);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);
    resize(640, 480);
    PrepareDataEntryDialog(this);

    askFileName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz raport"), m_report.title,
                                            QStringLiteral("Dokument RTF (*.rtf)"));
    };
}

void CheckReportWindow::print()
{
    // With no printer available, the print dialog is not shown and the user is told.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        m_messages.information(QStringLiteral("Brak zdefiniowanej bieżącej drukarki."));
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The text browser's document is what gets printed, so the printout is the shown HTML and not
    // the RTF.
    if (dialog.exec() == QDialog::Accepted)
        m_view->document()->print(&printer);
}

bool CheckReportWindow::save()
{
    // When there is no askFileName, or the path is empty as after a cancelled dialog, save returns
    // false and shows no message.
    QString path = askFileName ? askFileName() : QString();
    if (path.isEmpty())
        return false;
    // The extension is checked case-insensitively: "raport.RTF" stays as it is, while "raport"
    // becomes "raport.rtf".
    if (!path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive))
        path += QStringLiteral(".rtf");
    // A failed write names the path in the error and returns false.
    if (!m_report.saveRtf(path)) {
        m_messages.error(QStringLiteral("Nie można zapisać pliku: ") + path);
        return false;
    }
    return true;
}

void QtReportViewer::show(const CheckReport& report)
{
    // The report is copied into the window, which runs modal and is gone when show returns.
    CheckReportWindow window(report, m_messages, m_parent);
    window.exec();
}

} // namespace vorn
