#pragma once

#include <QDialog>
#include <optional>

class QRadioButton;

namespace vorn {

// "WYDRUK PLANU ": whether the sums of a printout go on every page ("Na każdej stronie",
// chosen at opening) or only at its end ("Na ostatniej stronie"). Modes 0 to 3 serve the annual
// plans (book, tax, book made, tax made), modes 4 and 5 the register for the tax book, captioned
// "WYDRUK DLA KPiR" then.
class TfrmDlgWydrukPlanu : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDlgWydrukPlanu(int mode, QWidget* parent = nullptr);

    bool totalsEachPage() const;
    int helpContext() const { return m_mode >= 4 ? 38 : 33; }

    // Shows the dialog in the mode; true for sums on every page, nothing when cancelled.
    static std::optional<bool> Choose(QWidget* parent, int mode);

private:
    int m_mode;
    QRadioButton* rbKazdaStrona;
    QRadioButton* rbOstatniaStrona;
};

} // namespace vorn
