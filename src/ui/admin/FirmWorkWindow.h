#pragma once

#include "administrator/SuiteSwitches.h"
#include "ui/admin/AdminPlace.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace vorn {

// The windows of the work on whole firms: "ARCHIWIZACJA" (with the date of each firm's last
// archive and the restore of a copy), "EKSPORT DO VORN-FK", "NAPRAWA BAZ DANYCH" (its report
// savable) and "AKTUALIZACJA BAZ DANYCH". The firms are marked in the list (every firm at
// first), the work runs over them with its progress shown, and its report is shown below.
class TfrmPraceFirm : public QDialog
{
    Q_OBJECT
public:
    // command: Archive, Export, Repair or Upgrade.
    TfrmPraceFirm(AdminPlace place, admin::AdminCommand command, QWidget* parent = nullptr);

    void reload();
    QList<int> markedFirms() const;
    void markOnly(const QList<int>& firms);
    // The button of the work: runs it over the marked firms; false when it was refused.
    bool run();
    // "&Odtwórz z kopii": the copy chosen (the newest when `folder` is empty and nothing is
    // asked) of the firm under the cursor put back after the question.
    bool restore(const QString& folder = {});
    // "&Zapisz raport": the report into the file (asked for when empty).
    bool saveReport(const QString& file = {});

    QString report() const;
    QTreeWidget* list() const { return lstFirmy; }
    QProgressBar* progress() const { return m_progress; }

private:
    QStringList work(const QList<int>& firms);
    void showReport(const QStringList& lines);

    AdminPlace m_place;
    admin::AdminCommand m_command;
    QTreeWidget* lstFirmy;
    QProgressBar* m_progress;
    QPlainTextEdit* m_report;
    QPushButton* btnWykonaj;
    QPushButton* btnOdtworz;
    QPushButton* btnZapisz;
};

} // namespace vorn
