/*
 * Modal dialog choosing whether a printout's sums appear on each page or only on the last. Choose
 * builds it in a mode, runs it, and maps the answer to an optional bool.
 */
#include "ui/reports/TfrmDlgWydrukPlanu.h"

#include "ui/reports/TwoChoiceDialog.h"

#include <QRadioButton>

namespace vorn {

TfrmDlgWydrukPlanu::TfrmDlgWydrukPlanu(int mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmDlgWydrukPlanu"));
    // Modes 4 and above get the KPiR caption and, through helpContext, context 38. Lower modes get
    // 33.
    setWindowTitle(mode >= 4 ? QStringLiteral("WYDRUK DLA KPiR") : QStringLiteral("WYDRUK PLANU "));
    setProperty("helpContext", helpContext());
    const TwoChoices choices = LayOutTwoChoices(
        *this, {QStringLiteral("Podsumowanie"), QStringLiteral("rgPodsumowanie")},
        {QStringLiteral("Na każdej stronie"), QStringLiteral("rbKazdaStrona")},
        {QStringLiteral("Na ostatniej stronie"), QStringLiteral("rbOstatniaStrona")});
    rbKazdaStrona = choices.first;
    rbOstatniaStrona = choices.second;
}

bool TfrmDlgWydrukPlanu::totalsEachPage() const
{
    return rbKazdaStrona->isChecked();
}

std::optional<bool> TfrmDlgWydrukPlanu::Choose(QWidget* parent, int mode)
{
    TfrmDlgWydrukPlanu dialog(mode, parent);
    // Any result other than Accepted, such as closing the window, counts as cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.totalsEachPage();
}

} // namespace vorn
