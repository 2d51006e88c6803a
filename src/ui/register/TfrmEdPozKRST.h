#pragma once

#include "register/ClassificationEntries.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vorn {

class UserMessages;

// "GRUPA KŚT": one node of the classification. The symbol is the fixed part (the parent's
// symbol, or the whole symbol when editing) and, for a new node, one typed character. A
// refused node keeps the editor open with the focus on the field at fault.
class TfrmEdPozKRST : public QDialog
{
    Q_OBJECT
public:
    TfrmEdPozKRST(ClassificationEntries& entries, KstEntryDraft draft, UserMessages& messages,
                  QWidget* parent = nullptr);

    void confirm();
    void reject() override;
    const KstEntryDraft& draft() const { return m_draft; }
    int helpContext() const { return m_draft.helpContext(); }

    QLabel* fixedPart() const { return lblStalaCzesc; }
    QLineEdit* symbolEdit() const { return edtSymbol; }
    QLineEdit* nameEdit() const { return edtNazwa; }
    QLineEdit* minRateEdit() const { return edtStopOd; }
    QLineEdit* maxRateEdit() const { return edtStopDo; }

private:
    void readFields();

    ClassificationEntries& m_entries;
    KstEntryDraft m_draft;
    UserMessages& m_messages;
    QLabel* lblStalaCzesc;
    QLineEdit* edtSymbol;
    QLineEdit* edtNazwa;
    QLineEdit* edtStopOd;
    QLineEdit* edtStopDo;
};

} // namespace vorn
