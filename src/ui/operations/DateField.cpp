/*
 * Builds a line edit that accepts only a dd-mm-yyyy pattern of digits, sized for about one such
 * date plus a small margin.
 */
#include "ui/operations/DateField.h"

#include <QLineEdit>

namespace vorn {

QLineEdit* MakeDateField(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setInputMask(QStringLiteral("99-99-9999;_"));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                          16);
    return edit;
}

} // namespace vorn
