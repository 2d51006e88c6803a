/*
 * Sends the information window's detail lines to the default printer or to a text file the user
 * picks. Printing draws the lines in one font down the page and starts a new page when it is full;
 * exporting asks for a file name and passes the lines to WriteTextLines, whose error text goes to
 * the error box.
 */
#include "ui/DetailsOutput.h"

#include "common/Messages.h"
#include "common/TextExport.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vorn {

bool WriteTextLines(const QString& fileName, const QStringList& lines, QString* error)
{
    QFile file(fileName);
    // Truncate replaces what an existing file held instead of writing over its start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    for (const QString& line : lines) {
        // The first failed write stops the loop, leaving the lines written so far in the file.
        if (file.write(SpreadsheetText(line).toUtf8() + "\r\n") < 0) {
            *error = file.errorString();
            return false;
        }
    }
    return true;
}

void PrinterAndFileOutput::print(QWidget* parent, const QStringList& lines, const QFont& font)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QMessageBox::critical(parent, kCaptionError,
                              QStringLiteral("Brak drukarki domyślnej w systemie."));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter());
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::critical(parent, kCaptionError,
                              QStringLiteral("Nie można rozpocząć drukowania."));
        return;
    }
    painter.setFont(font);
    const QRect page = painter.viewport();
    const int step = painter.fontMetrics().lineSpacing();
    // y is each line's baseline, one line spacing below the last. With a page 1000 high and a
    // spacing of 20, lines go at 20 up to 1000, fifty to a page; the 51st gets y 1020 and starts
    // the next page.
    int y = step;
    for (const QString& line : lines) {
        if (y > page.height()) {
            printer.newPage();
            y = step;
        }
        painter.drawText(0, y, line);
        y += step;
    }
    painter.end();
}

void PrinterAndFileOutput::exportToFile(QWidget* parent, const QStringList& lines)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text file (*.txt)"));
    dialog.selectFile(QStringLiteral("Blad.txt"));
    // Turning this option off makes the dialog ask before an existing file is replaced; the txt
    // suffix is added when the user types none.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString error;
    if (!WriteTextLines(dialog.selectedFiles().first(), lines, &error))
        QMessageBox::critical(parent, kCaptionError, error);
}

} // namespace vorn
