/*
 * Builds three small modal dialogs of the main window: the about box, the user options and a
 * calendar. Each stacks its widgets in a vertical layout, wires its closing or confirm button to
 * accept and finishes with PrepareDataEntryDialog. The options dialog exposes its checkbox through
 * colourMarks(), which the caller reads after exec returns and before the dialog is destroyed.
 */
#include "ui/main/SmallDialogs.h"

#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TfrmOProgramie::TfrmOProgramie(const QString& fullVersion, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOProgramie"));
    setWindowTitle(QStringLiteral("O PROGRAMIE ..."));
    auto* name = new QLabel(QStringLiteral("VORN 2000\nEwidencja i Amortyzacja Środków Trwałych"));
    // The program name uses its own bold font, four points above the label's default; a 9-point
    // default gives 13 points.
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    auto* description = new QLabel(
        QStringLiteral("Moduł systemu VORN 2000 prowadzący ewidencję środków trwałych\n"
                       "oraz wartości niematerialnych i prawnych: przyjęcia, zmiany wartości,\n"
                       "aktualizacje, odpisy aktualizujące, likwidacje i sprzedaż, plany\n"
                       "amortyzacji księgowej i podatkowej, umorzenia miesięczne, polecenia\n"
                       "księgowania, dokumenty i zestawienia."));
    description->setAlignment(Qt::AlignCenter);
    // The version text comes from the caller, so the dialog shows whatever full version
    // MainCommands was given.
    auto* version = new QLabel(QStringLiteral("wersja ") + fullVersion);
    version->setObjectName(QStringLiteral("pnlWersja"));
    version->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    version->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"));
    // The only button accepts, so closing with it gives QDialog::Accepted.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(description);
    layout->addWidget(version);
    layout->addWidget(close, 0, Qt::AlignCenter);
    PrepareDataEntryDialog(this);
}

TfrmOpcje::TfrmOpcje(bool colourMarks, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpcje"));
    setWindowTitle(QStringLiteral("OPCJE UŻYTKOWNIKA"));
    cbxKolory = new QCheckBox(QStringLiteral("Kolorowe oznaczenia środków"));
    cbxKolory->setObjectName(QStringLiteral("cbxKolory"));
    // The checkbox starts at the value passed in, so confirming without a change returns the same
    // setting.
    cbxKolory->setChecked(colourMarks);
    const DialogButtons buttons = MakeDialogButtons(this);
    // Only the confirm button is connected here. The caller keeps colourMarks() only when exec
    // answers Accepted.
    connect(buttons.confirm, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbxKolory);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
}

bool TfrmOpcje::colourMarks() const
{
    // Read after exec; the checkbox belongs to the dialog, so it is valid only while the dialog
    // exists.
    return cbxKolory->isChecked();
}

TfrmKalendarz::TfrmKalendarz(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kalendarz"));
    auto* calendar = new QCalendarWidget;
    // The calendar opens on today's date.
    calendar->setSelectedDate(QDate::currentDate());
    calendar->setGridVisible(true);
    auto* close = new QPushButton(QStringLiteral("&Zamknij"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar);
    layout->addWidget(close, 0, Qt::AlignRight);
    PrepareDataEntryDialog(this);
}

} // namespace vorn
