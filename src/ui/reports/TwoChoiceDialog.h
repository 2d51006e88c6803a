#pragma once

#include <QString>

class QDialog;
class QRadioButton;

namespace vorn {

// A caption with the object name of its widget.
struct NamedText
{
    QString text;
    QString name;
};

struct TwoChoices
{
    QRadioButton* first = nullptr;
    QRadioButton* second = nullptr;
};

// Lays out a small printout dialog: one titled group of two exclusive choices, the first
// checked, above "&Zatwierdź" and "&Anuluj" (which accept and reject the dialog).
TwoChoices LayOutTwoChoices(QDialog& dialog, const NamedText& group, const NamedText& first,
                            const NamedText& second);

} // namespace vorn
