/*
 * Shows the JPK_ST_KR export choices and writes the file. The constructor builds the year and
 * purpose box, then the read-only firm box, which also creates the label of missing firm data
 * placed under it, then a progress bar and the save and close buttons. Saving runs exportFile: the
 * chosen year, the purpose and the identity make a header, the firm is checked, choosePath asks
 * for a path, and the file is written with its progress shown. Only a written file closes the
 * dialog.
 */
#include "ui/reports/JpkStKrDialog.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "reports/JpkStKrFile.h"
#include "ui/DialogButtons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vorn {

namespace {

QString askForPath(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz plik JPK_ST_KR"), suggested,
                                        QStringLiteral("Pliki XML (*.xml)"));
}

QLineEdit* shownText(const QString& text)
{
    // Read-only and focused only by a click, so tabbing skips the firm's fields, which cannot be
    // edited here.
    auto* edit = new QLineEdit(text);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

} // namespace

JpkStKrDialog::JpkStKrDialog(JpkStKrExportInput input, UserMessages& messages, QWidget* parent)
    : QDialog(parent), choosePath(askForPath), m_input(std::move(input)), m_messages(messages)
{
    setObjectName(QStringLiteral("dlgJpkStKr"));
    setWindowTitle(QStringLiteral("Eksport JPK_ST_KR"));
    setMinimumWidth(640);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildChoices());
    layout->addWidget(buildFirm());
    // m_missing exists only after buildFirm has run on the line before, so this order must stay.
    layout->addWidget(m_missing);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("prbSrodki"));
    // Its text once the file is being made.
    m_progress->setFormat(QString());
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("&Zapisz plik…"), QStringLiteral("&Zamknij"));
    m_save = buttons.confirm;
    // The dialog stays open after a refusal, so the user can choose again.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (exportFile())
            accept();
    });
    layout->addLayout(buttons.row);
}

QWidget* JpkStKrDialog::buildChoices()
{
    auto* box = new QGroupBox(QStringLiteral("Plik"));
    auto* grid = new QGridLayout(box);
    m_year = new QComboBox;
    m_year->setObjectName(QStringLiteral("cmbRok"));
    for (const FiscalYearRow& y : m_input.years)
        m_year->addItem(QStringLiteral("%1 (%2 - %3)")
                            .arg(y.rok)
                            .arg(FormatDate(y.dataPocz), FormatDate(y.dataKonca)),
                        y.rok);
    // findData gives -1 when the working year is not in the list, and the first year is chosen
    // then.
    m_year->setCurrentIndex(std::max(0, m_year->findData(m_input.workingYear)));
    auto* yearLabel = new QLabel(QStringLiteral("&Rok obrachunkowy :"));
    yearLabel->setBuddy(m_year);
    grid->addWidget(yearLabel, 0, 0);
    grid->addWidget(m_year, 0, 1);
    m_first = new QRadioButton(QStringLiteral("&Złożenie pliku"));
    m_first->setObjectName(QStringLiteral("rbZlozenie"));
    // First filing is the default; both radio buttons end up in the same box, so checking one
    // unchecks the other.
    m_first->setChecked(true);
    m_correction = new QRadioButton(QStringLiteral("&Korekta pliku"));
    m_correction->setObjectName(QStringLiteral("rbKorekta"));
    grid->addWidget(new QLabel(QStringLiteral("Cel złożenia :")), 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(m_correction, 2, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* JpkStKrDialog::buildFirm()
{
    auto* box = new QGroupBox(QStringLiteral("Dane firmy w pliku"));
    auto* grid = new QGridLayout(box);
    const QList<FirmIdentityField>& fields = FirmIdentityFields();
    // The full name across the box, the other fields in two columns under it.
    const int half = static_cast<int>(fields.size() / 2);
    for (int i = 0; i < fields.size(); ++i) {
        const FirmIdentityField& f = fields.at(i);
        // The first field spans the top row; with nine fields half is 4, so fields 1 to 4 fill
        // rows 1 to 4 in columns 0 and 1, and fields 5 to 8 rows 1 to 4 in columns 2 and 3.
        const int row = i == 0 ? 0 : 1 + (i - 1) % half;
        const int column = i == 0 ? 0 : ((i - 1) / half) * 2;
        grid->addWidget(new QLabel(f.label + QStringLiteral(" :")), row, column);
        QLineEdit* value = shownText(m_input.identity.*f.member);
        value->setObjectName(QStringLiteral("edt") + f.column);
        value->setCursorPosition(0);
        grid->addWidget(value, row, column + 1, 1, i == 0 ? 3 : 1);
    }
    m_missing = new QLabel(this);
    m_missing->setObjectName(QStringLiteral("lblBrakiFirmy"));
    m_missing->setWordWrap(true);
    m_missing->setStyleSheet(QStringLiteral("color: #b00000"));
    // Each missing item goes on its own line in red; the label stays hidden when nothing is
    // missing.
    const QStringList missing = MissingForControlFile(m_input.identity);
    m_missing->setText(missing.join(QLatin1Char('\n')));
    m_missing->setVisible(!missing.isEmpty());
    auto* note = new QLabel(QStringLiteral("Dane firmy wprowadza i zmienia administrator."));
    // The note sits on the row under the two columns and spans all four grid columns.
    grid->addWidget(note, half + 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

bool JpkStKrDialog::exportFile()
{
    const int index = m_year->currentIndex();
    // No year chosen, for example with an empty year list, or no firm database: nothing is written
    // and the dialog stays open.
    if (index < 0 || index >= m_input.years.size() || !m_input.firm)
        return false;
    JpkStKrHeader header;
    header.year = m_input.years.at(index);
    header.correction = m_correction->isChecked();
    header.firm = m_input.identity;
    try {
        // The firm's data first: nobody is asked for a file that cannot be made.
        CheckJpkStKrFirm(header.firm);
        // The suggestion is JPK_ST_KR-<rok>.xml in the user's documents folder.
        const QString suggested =
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(QStringLiteral("JPK_ST_KR-%1.xml").arg(header.year.rok));
        const QString path = choosePath(this, suggested);
        // An empty path means the save dialog was cancelled; the dialog stays open without a
        // message.
        if (path.isEmpty())
            return false;
        JpkStKrFileOptions options;
        // Shows for example "12 z 40 środków" as the writer reports the assets done and their
        // total.
        m_progress->setFormat(QStringLiteral("%v z %m środków"));
        options.progress = [this](qsizetype done, qsizetype total) {
            m_progress->setMaximum(static_cast<int>(total));
            m_progress->setValue(static_cast<int>(done));
            // Lets the bar repaint during the write while clicks and keys stay queued until it
            // ends.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // Disabled during the write so saving cannot start twice; it is enabled again on success
        // and on refusal.
        m_save->setEnabled(false);
        const JpkStKrFileResult result = WriteJpkStKrFile(*m_input.firm, header, path, options);
        m_save->setEnabled(true);
        m_messages.information(QStringLiteral("Zapisano plik JPK_ST_KR za rok %1 (%2 środków): %3")
                                   .arg(header.year.rok)
                                   .arg(result.rows)
                                   .arg(QDir::toNativeSeparators(path)));
        return true;
    } catch (const VornError& e) {
        // A refusal empties the bar and leaves the dialog open, so the user can change the choice
        // and save again.
        m_save->setEnabled(true);
        m_progress->setValue(0);
        m_messages.error(e);
    }
    return false;
}

} // namespace vorn
