/*
 * Lets the user pick the period for the depreciation printout: either the whole working year
 * through the "Wszystkie" box, or a from/to pair of dates. The constructor builds the widgets,
 * then load() restores the last choice from the dialog profile, and then updateStates() enables
 * the date fields to match the box. That order matters, because loading can change the box.
 * confirm checks period() with CheckDepreciationPeriod, writes it to the profile only when it
 * passes, and accepts. Choose wraps the whole round trip and returns the period or nothing.
 */
#include "ui/reports/TfrmDlgWydrukUmorzen.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The profile's section, with its trailing blank, as the other programs of the suite read it.
const QString kSection = QStringLiteral("WYDRUKUMORZEN ");

QPushButton* speedButton(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // The minimum width is the caption's own pixel width plus 24 pixels of margin, so the button
    // does not clip its text in the current font.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    return b;
}

} // namespace

TfrmDlgWydrukUmorzen::TfrmDlgWydrukUmorzen(const FiscalYearContext& year, UserMessages& messages,
                                           const QString& dialogsProfile, QWidget* parent,
                                           const QDate& today)
    : QDialog(parent), m_year(year), m_messages(messages), m_profile(dialogsProfile), m_today(today)
{
    setObjectName(QStringLiteral("frmDlgWydrukUmorzen"));
    setWindowTitle(QStringLiteral("WYDRUK UMORZEŃ"));
    cbWszystkie = new QCheckBox(QStringLiteral("Wszystkie"));
    cbWszystkie->setObjectName(QStringLiteral("cbWszystkie"));
    cbWszystkie->setChecked(true);
    edOd = new DateField(QStringLiteral("edOd"));
    edDo = new DateField(QStringLiteral("edDo"));
    // Both date fields report input errors through the dialog's messages object.
    for (DateField* f : {edOd, edDo})
        f->setMessages(&m_messages);
    btnMiesiac = speedButton(QStringLiteral("sbMiesiac"), QStringLiteral("Obecny miesiąc"));
    btnRok = speedButton(QStringLiteral("sbRok"), QStringLiteral("Obecny rok"));

    auto* dates = new QGroupBox(QStringLiteral("Daty umorzeń"));
    auto* labelOd = new QLabel(QStringLiteral("&Od [ >= ]:"));
    labelOd->setBuddy(edOd);
    auto* labelDo = new QLabel(QStringLiteral("&Do [ <= ]:"));
    labelDo->setBuddy(edDo);
    auto* grid = new QGridLayout(dates);
    grid->addWidget(labelOd, 0, 0);
    grid->addWidget(edOd, 0, 1);
    grid->addWidget(btnMiesiac, 0, 2);
    grid->addWidget(labelDo, 1, 0);
    grid->addWidget(edDo, 1, 1);
    grid->addWidget(btnRok, 1, 2);

    // Toggling "Wszystkie" goes straight to updateStates, so the date fields are disabled whenever
    // the box is checked.
    connect(cbWszystkie, &QCheckBox::toggled, this, &TfrmDlgWydrukUmorzen::updateStates);
    // The month button unchecks "Wszystkie" first, so the fields it fills are enabled and count.
    // It takes the bounds of m_today's month from MonthBounds.
    connect(btnMiesiac, &QPushButton::clicked, this, [this] {
        cbWszystkie->setChecked(false);
        const DateRange month = MonthBounds(m_today);
        edOd->setDate(month.first);
        edDo->setDate(month.last);
    });
    // The year button uses the fiscal year given to the constructor, not the calendar year of
    // m_today.
    connect(btnRok, &QPushButton::clicked, this, [this] {
        cbWszystkie->setChecked(false);
        edOd->setDate(m_year.StartDate);
        edDo->setDate(m_year.EndDate);
    });

    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &TfrmDlgWydrukUmorzen::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbWszystkie);
    layout->addWidget(dates);
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    load();
    updateStates();
}

DepreciationPeriod TfrmDlgWydrukUmorzen::period() const
{
    // The dates are returned even while "Wszystkie" is checked; the flag travels with them, and
    // CheckDepreciationPeriod and the caller decide whether they matter.
    return {cbWszystkie->isChecked(), edOd->date(), edDo->date()};
}

void TfrmDlgWydrukUmorzen::confirm()
{
    if (const auto refusal = CheckDepreciationPeriod(m_year, period())) {
        m_messages.error(refusal->text);
        (refusal->atEnd ? edDo : edOd)->setFocus();
        return;
    }
    // Saving only after the check passes, and just before accept, means a refused or cancelled
    // dialog leaves the profile as it was.
    save();
    accept();
}

void TfrmDlgWydrukUmorzen::updateStates()
{
    const bool dates = !cbWszystkie->isChecked();
    edOd->setEnabled(dates);
    edDo->setEnabled(dates);
}

void TfrmDlgWydrukUmorzen::load()
{
    // An empty profile path turns persistence off, and the dialog keeps the state the constructor
    // gave it.
    if (m_profile.isEmpty())
        return;
    QSettings ini(m_profile, QSettings::IniFormat);
    ini.beginGroup(kSection);
    // A missing key falls back to "Wszystkie" checked. The dates are stored as text and read with
    // ParseDate, matching the FormatDate used in save().
    cbWszystkie->setChecked(ini.value(QStringLiteral("Wszystkie"), true).toBool());
    edOd->setDate(ParseDate(ini.value(QStringLiteral("Od")).toString()));
    edDo->setDate(ParseDate(ini.value(QStringLiteral("Do")).toString()));
}

void TfrmDlgWydrukUmorzen::save() const
{
    if (m_profile.isEmpty())
        return;
    // The QSettings object is local, so its changes are written when it is destroyed at the end of
    // the method.
    QSettings ini(m_profile, QSettings::IniFormat);
    ini.beginGroup(kSection);
    ini.setValue(QStringLiteral("Wszystkie"), cbWszystkie->isChecked());
    ini.setValue(QStringLiteral("Od"), FormatDate(edOd->date()));
    ini.setValue(QStringLiteral("Do"), FormatDate(edDo->date()));
}

std::optional<DepreciationPeriod> TfrmDlgWydrukUmorzen::Choose(const FiscalYearContext& year,
                                                               UserMessages& messages,
                                                               const QString& dialogsProfile,
                                                               QWidget* parent)
{
    // The dialog is built with today's date by default. period() is read after exec returns, while
    // the dialog's widgets still exist.
    TfrmDlgWydrukUmorzen dialog(year, messages, dialogsProfile, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.period();
}

} // namespace vorn
