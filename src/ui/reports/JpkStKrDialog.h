#pragma once

#include "common/FirmIdentity.h"
#include "common/FiscalYear.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vorn {

class Database;
class UserMessages;

// What the dialog works on: the firm's database, its identity as the Administrator module
// keeps it, its fiscal years and the working year (chosen first).
struct JpkStKrExportInput
{
    Database* firm = nullptr;
    FirmIdentity identity;
    QList<FiscalYearRow> years;
    int workingYear = 0;
};

// "Eksport JPK_ST_KR": the fiscal year and the purpose (first filing or correction) chosen,
// the firm's data shown as they go into the file (edited in the administrator's program), the
// file saved where the user chooses with a progress bar over the assets. A refusal (the
// firm's data incomplete, the file not valid) is told in Polish and nothing is written.
class JpkStKrDialog : public QDialog
{
    Q_OBJECT

public:
    JpkStKrDialog(JpkStKrExportInput input, UserMessages& messages, QWidget* parent = nullptr);

    // Asks where the file goes (a suggested path given); empty: the user gave up. The
    // system's file dialog unless replaced.
    std::function<QString(QWidget* parent, const QString& suggested)> choosePath;

    QComboBox* yearBox() const { return m_year; }
    QRadioButton* correctionChoice() const { return m_correction; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* firmMissing() const { return m_missing; }

    // "&Zapisz plik…": true when the file was written.
    bool exportFile();

private:
    QWidget* buildFirm();
    QWidget* buildChoices();

    JpkStKrExportInput m_input;
    UserMessages& m_messages;
    QComboBox* m_year = nullptr;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_correction = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_missing = nullptr;
};

} // namespace vorn
