/*
 * Builds a details dialog from a list of field specs. Each field becomes a memo, a date field or a
 * line edit named after its column. Consecutive fields with the same group share one form, and a
 * named group is put in a box. The texts shown at opening are kept, so cancelling asks before
 * discarding changes. Confirming lets the date fields validate before accepting, and details()
 * then reads every field back into a row, with empty values stored as nulls.
 */
#include "ui/reports/DocumentDataDialog.h"

#include "common/Messages.h"
#include "store/SaveOperation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The widget's name: its kind's prefix and the column ("edtOSOBA", "memWNIOSKI", "detUZYW_OD").
QString widgetName(const DocumentField& f)
{
    // Memo and date fields get their own prefixes, and every other kind becomes a line edit named
    // with "edt".
    const char* prefix = f.kind == DocumentField::Memo   ? "mem"
                         : f.kind == DocumentField::Date ? "det"
                                                         : "edt";
    return QString::fromLatin1(prefix) + f.column;
}

QWidget* makeField(const DocumentField& f, const QVariant& value, UserMessages& messages)
{
    if (f.kind == DocumentField::Memo) {
        auto* memo = new QPlainTextEdit;
        memo->setPlainText(value.toString());
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(60);
        return memo;
    }
    if (f.kind == DocumentField::Date) {
        auto* date = new DateField;
        date->setMessages(&messages);
        date->setDate(value.toDate());
        return date;
    }
    auto* line = new QLineEdit(value.toString());
    // A max length of zero or less leaves the line edit's default limit in place.
    if (f.maxLength > 0)
        line->setMaxLength(f.maxLength);
    return line;
}

QString textOf(const QWidget* w)
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    return qobject_cast<const QLineEdit*>(w)->text();
}

} // namespace

DocumentDataDialog::DocumentDataDialog(const QString& name, const QString& caption,
                                       const QString& assetName, const QList<DocumentField>& fields,
                                       const Row& details, UserMessages& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_spec(fields)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* asset = new QFormLayout;
    auto* lblNazwa = new QLabel(assetName);
    lblNazwa->setObjectName(QStringLiteral("lblNazwaSrodka"));
    asset->addRow(QStringLiteral("Nazwa środka :"), lblNazwa);
    layout->addLayout(asset);
    QFormLayout* form = nullptr;
    QString group;
    // A new form starts at the first field and whenever the group differs from the previous
    // field's. For groups A, A, B, A this makes three forms, two of them boxed as A. An empty
    // group name gives a plain form with no box.
    for (const DocumentField& f : fields) {
        if (!form || f.group != group) {
            group = f.group;
            form = new QFormLayout;
            if (group.isEmpty()) {
                layout->addLayout(form);
            } else {
                auto* box = new QGroupBox(group);
                box->setLayout(form);
                layout->addWidget(box);
            }
        }
        QWidget* w = makeField(f, details.value(f.column), messages);
        w->setObjectName(widgetName(f));
        m_fields.insert(f.column, w);
        form->addRow(FieldLabel(f.label, w), w);
    }
    const DialogButtons buttons = MakeDialogButtons(this);
    m_confirm = buttons.confirm;
    buttons.confirm->setToolTip(QStringLiteral("Zatwierdzenie "));
    buttons.cancel->setToolTip(QStringLiteral("Anulowanie operacji"));
    connect(buttons.confirm, &QPushButton::clicked, this, &DocumentDataDialog::confirm);
    layout->addLayout(buttons.row);
    // The texts are taken only after every field is filled, so changed() compares against exactly
    // what was shown.
    m_shown = typed();
    PrepareDataEntryDialog(this);
    // Focus goes to the first field in spec order; with no fields nothing is focused.
    if (!fields.isEmpty())
        m_fields.value(fields.first().column)->setFocus();
}

// The texts are listed in spec order, so two lists compare field by field.
QStringList DocumentDataDialog::typed() const
{
    QStringList texts;
    for (const DocumentField& f : m_spec)
        texts << textOf(m_fields.value(f.column));
    return texts;
}

// Date fields are read as dates, and an invalid date becomes null. Other fields store their text,
// and empty text becomes null, so a cleared field clears its column.
Row DocumentDataDialog::details() const
{
    Row row;
    for (const DocumentField& f : m_spec) {
        const QWidget* w = m_fields.value(f.column);
        if (f.kind == DocumentField::Date) {
            const QDate d = static_cast<const DateField*>(w)->date();
            row.set(f.column, d.isValid() ? QVariant(d) : QVariant());
            continue;
        }
        const QString text = textOf(w);
        row.set(f.column, text.isEmpty() ? QVariant() : QVariant(text));
    }
    return row;
}

bool DocumentDataDialog::changed() const
{
    return typed() != m_shown;
}

void DocumentDataDialog::confirm()
{
    // The confirm button takes the focus first, so the field being typed in is stored; a date
    // that is not a day keeps its field.
    m_confirm->setFocus();
    // The first date field that refuses to be left stops the confirmation, and the dialog stays
    // open.
    for (const DocumentField& f : m_spec)
        if (f.kind == DocumentField::Date &&
            !static_cast<DateField*>(m_fields.value(f.column))->leave())
            return;
    accept();
}

// Cancelling closes at once when nothing was changed. Otherwise the dialog closes only on a yes to
// the unsaved-data question, whose default answer is No.
void DocumentDataDialog::reject()
{
    if (!changed() || m_messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        QDialog::reject();
}

} // namespace vorn
