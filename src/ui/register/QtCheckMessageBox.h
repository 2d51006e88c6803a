#pragma once

#include "register/ClassificationVersions.h"

class QWidget;

namespace vorn {

// The main window's check-message box: a warning with an OK button and a check box.
class QtCheckMessageBox : public CheckMessageBox
{
public:
    explicit QtCheckMessageBox(QWidget* parent = nullptr) : m_parent(parent) {}
    bool show(const QString& caption, const QString& text, const QString& checkText,
              bool checked) override;

private:
    QWidget* m_parent;
};

} // namespace vorn
