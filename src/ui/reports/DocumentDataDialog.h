#pragma once

#include "common/Row.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QPushButton;

namespace vorn {

class UserMessages;

// One field of a document data dialog: its label, the detail column it edits, and how.
struct DocumentField
{
    enum Kind
    {
        Line,
        Memo, // several lines
        Date
    };
    QString label;
    QString column;
    Kind kind = Line;
    int maxLength = 0;  // Line: 0 for the column's own length
    QString group = {}; // fields of one group stand together in a frame with this title
};

// What the three document data dialogs share: "Nazwa środka :" with the asset's name, the
// fields of the detail row in tab order, "&Zatwierdź" (hint "Zatwierdzenie ") and "&Anuluj"
// (hint "Anulowanie operacji"), and the dialog keys. Leaving without confirming asks
// "Niezapisane dane. Czy chcesz kontynuować wyjście?" when a field was changed (No keeps the
// dialog open).
class DocumentDataDialog : public QDialog
{
    Q_OBJECT
public:
    // The details as typed: empty texts and dates are null.
    Row details() const;
    bool changed() const;
    QWidget* field(const QString& column) const { return m_fields.value(column); }
    QPushButton* confirmButton() const { return m_confirm; }

    void reject() override;

protected:
    DocumentDataDialog(const QString& name, const QString& caption, const QString& assetName,
                       const QList<DocumentField>& fields, const Row& details,
                       UserMessages& messages, QWidget* parent);

private:
    void confirm();
    QStringList typed() const;

    UserMessages& m_messages;
    QList<DocumentField> m_spec;
    QHash<QString, QWidget*> m_fields;
    QPushButton* m_confirm = nullptr;
    QStringList m_shown;
};

} // namespace vorn
