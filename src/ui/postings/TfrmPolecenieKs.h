#pragma once

#include "postings/OrderOffer.h"
#include "ui/grid/DateField.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class OrderDraft;

// "POLECENIE KSIĘGOWANIA": the number, the issue and posting dates and the scheme of the
// accounting order an operation offers. "&Zatwierdź" hands them to the draft; a refusal keeps
// the dialog open with the focus on the field at fault. "&Anuluj" leaves the operation
// without an order.
class TfrmPolecenieKs : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("POLECENIE KSIĘGOWANIA");

    TfrmPolecenieKs(OrderDraft& draft, QWidget* parent = nullptr);

    void confirm();
    // "..." and Ctrl+W: the schemes window in choosing mode; its choice becomes the scheme.
    void editScheme();
    // Runs the schemes window and gives the scheme chosen there (tests answer it).
    std::function<std::optional<qint64>()> chooseScheme;

    QLineEdit* numberEdit() const { return edtNumer; }
    QLabel* numberLabel() const { return lblNumerDok; }
    QLineEdit* issueDateEdit() const { return detDataWyst; }
    QLineEdit* postingDateEdit() const { return detDataKsieg; }
    QComboBox* schemeBox() const { return cbxWzorzec; }
    QCheckBox* printBox() const { return cbxDrukuj; }

private:
    void loadSchemes(std::optional<qint64> select);
    void updateNumber();

    OrderDraft& m_draft;
    QLineEdit* edtNumer;
    QLabel* lblNumerDok;
    DateField* detDataWyst;
    DateField* detDataKsieg;
    QComboBox* cbxWzorzec;
    QPushButton* btnWzorzec;
    QCheckBox* cbxDrukuj;
    QCheckBox* cbxAgreguj;
};

// The order dialog as an operation's face: a modal "POLECENIE KSIĘGOWANIA" over the window
// that runs the operation.
class OrderDialogWindow : public OrderDialogFace
{
public:
    explicit OrderDialogWindow(QWidget* parent) : m_parent(parent) {}
    OrderDialogResult Show(OrderDraft& draft) override;

private:
    QWidget* m_parent;
};

} // namespace vorn
