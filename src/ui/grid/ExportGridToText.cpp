/*
 * Writes a grid to a text file the user names. The chooser supplies the file name. GridAsText
 * turns the shown columns and every model row into text through TabSeparatedText. ExportGridToText
 * writes the result in one piece and reports success or failure through UserMessages.
 */
#include "ui/grid/ExportGridToText.h"

#include "common/Messages.h"
#include "common/TextExport.h"
#include "ui/grid/TDBGridSel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace vorn {

QByteArray GridAsText(const TDBGridSel& grid)
{
    QStringList titles;
    QList<QStringList> rows;
    const QAbstractItemModel* model = grid.model();
    // A grid without a model gives the text of empty titles and no rows.
    if (!model)
        return TabSeparatedText(titles, rows);
    const QList<int> columns = grid.visibleColumns();
    for (int c : columns)
        titles.append(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList line;
        for (int c : columns) {
            const QModelIndex cell = model->index(r, c);
            const QVariant own = cell.data(kExportTextRole);
            // A model value under kExportTextRole takes precedence over the text the grid shows
            // for that cell.
            line.append(own.isValid() ? own.toString() : grid.cellText(cell));
        }
        rows.append(line);
    }
    return TabSeparatedText(titles, rows);
}

ExportFileChooser SaveDialogChooser(QWidget* parent)
{
    // The parent is captured as a plain pointer, so it must outlive the returned chooser.
    return [parent](const QString& proposed) {
        QFileDialog dialog(parent, QStringLiteral("Eksport do zbioru tekstowego"), proposed,
                           QStringLiteral("Zbiory tekstowe (*.TXT);;Wszystkie zbiory (*.*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("TXT"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        // Cancelling, or accepting with no file selected, gives an empty name, which
        // ExportGridToText treats as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
}

bool ExportGridToText(TDBGridSel& grid, const QString& proposedFileName, UserMessages& messages,
                      const ExportFileChooser& chooser)
{
    const QString file = chooser ? chooser(proposedFileName) : QString();
    if (file.isEmpty())
        return false;
    // The wait cursor is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray text = GridAsText(grid);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves an existing file as it was.
    QSaveFile out(file);
    const bool written =
        out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
    QApplication::restoreOverrideCursor();
    const QString shown = QDir::toNativeSeparators(file);
    if (!written) {
        messages.error(QStringLiteral("Błąd zapisu do zbioru \"%1\".").arg(shown));
        return false;
    }
    messages.information(QStringLiteral("Eksport do zbioru \"%1\" zakończony.").arg(shown));
    return true;
}

} // namespace vorn
