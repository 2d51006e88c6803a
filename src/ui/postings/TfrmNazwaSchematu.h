#pragma once

#include "store/Workplace.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace vorn {

// "NAZWA SCHEMATU": the name of a new scheme or a new name of one. An empty or used name
// keeps the dialog open.
class TfrmNazwaSchematu : public QDialog
{
    Q_OBJECT
public:
    // No scheme: a new one.
    TfrmNazwaSchematu(const Workplace& workplace, std::optional<qint64> scheme, const QString& name,
                      QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return edtNazwa; }
    // The scheme saved by the confirm.
    std::optional<qint64> savedScheme() const { return m_saved; }
    void confirm();
    void reject() override;

private:
    Workplace m_workplace;
    std::optional<qint64> m_scheme;
    std::optional<qint64> m_saved;
    QLineEdit* edtNazwa;
};

} // namespace vorn
