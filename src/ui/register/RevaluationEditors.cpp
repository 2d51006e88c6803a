/*
 * Editors for revaluation index tables: a table's name, a period of dates and a symbol's
 * coefficient. Each editor builds its own fields in its constructor and then calls finish, which
 * adds the buttons, sizes the dialog, records typed() as the baseline and focuses the first field.
 * Confirming calls the editor's save, which goes to RevaluationTables. A refusal reports a field
 * to focus, and an error is shown, with the dialog staying open in both cases. Only a nonzero
 * saved id closes it. Cancelling asks only when typed() differs from the baseline.
 */
#include "ui/register/RevaluationEditors.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/EditorModes.h"
#include "store/SaveOperation.h"
#include "ui/DialogButtons.h"
#include "ui/grid/DataEntryDialog.h"
#include "ui/grid/DateField.h"
#include "ui/grid/FocusLabels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Builds a named line edit that holds at most maxLength characters.
QLineEdit* lineEdit(const QString& name, const QString& text, int maxLength)
{
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

RevaluationEditor::RevaluationEditor(RevaluationTables& tables, UserMessages& messages,
                                     const QString& title, bool editing, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_messages(messages)
{
    // The caption gets the suffix for Edit or New, chosen by the caller's editing flag (a nonzero
    // id in every editor here).
    setWindowTitle(title +
                   EditorCaptionSuffix(editing ? EditorMode::Edit : EditorMode::New, false));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

void RevaluationEditor::finish(QLayout* fields, QWidget* first)
{
    const DialogButtons buttons = MakeDialogButtons(this);
    connect(buttons.confirm, &QPushButton::clicked, this, &RevaluationEditor::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons.row);
    PrepareDataEntryDialog(this);
    resize(420, sizeHint().height());
    // finish runs from the derived constructor's body, so typed() already reaches the editor's own
    // fields; called from the base constructor it could not.
    m_original = typed();
    first->setFocus();
}

void RevaluationEditor::confirm()
{
    try {
        const RevaluationSave result = save();
        // A refusal is shown as information, its field takes the focus and the dialog stays open.
        if (const auto* refusal = std::get_if<RevaluationRefusal>(&result)) {
            m_messages.information(refusal->message);
            fieldOf(refusal->field)->setFocus();
            return;
        }
        m_saved = std::get<qint64>(result);
    } catch (const VornError& failure) {
        // On an error m_saved keeps its previous value and the dialog stays open.
        m_messages.error(failure);
        return;
    }
    // A zero id closes nothing and shows no message.
    if (m_saved != 0)
        QDialog::accept();
}

void RevaluationEditor::reject()
{
    // The question is asked only when the typed text differs from the baseline; answering No keeps
    // the editor open.
    if (typed() == m_original || m_messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        QDialog::reject();
}

// --- "TABELA AKTUALIZACJI" -----------------------------------------------------------------

TfrmEdTabeliAkt::TfrmEdTabeliAkt(RevaluationTables& tables, qint64 id, const QString& name,
                                 UserMessages& messages, QWidget* parent)
    : RevaluationEditor(tables, messages, QStringLiteral("TABELA AKTUALIZACJI"), id != 0, parent),
      m_id(id)
{
    setObjectName(QStringLiteral("frmEdTabeliAkt"));
    edtNazwa = lineEdit(QStringLiteral("edtNazwa"), name, 20); // NAZWA
    auto* fields = new QFormLayout;
    fields->addRow(FieldLabel(QStringLiteral("Nazwa tabeli :"), edtNazwa), edtNazwa);
    finish(fields, edtNazwa);
}

RevaluationSave TfrmEdTabeliAkt::save()
{
    // An id of 0 asks for a new table, any other id renames that table.
    return m_tables.SaveTable(m_id, edtNazwa->text());
}

QWidget* TfrmEdTabeliAkt::fieldOf(RevaluationField) const
{
    // The name is the only field, so every refusal focuses it.
    return edtNazwa;
}

QString TfrmEdTabeliAkt::typed() const
{
    return edtNazwa->text();
}

// --- "PRZEDZIAŁ AKTUALIZACJI" --------------------------------------------------------------

TfrmEdPrzedzialuAkt::TfrmEdPrzedzialuAkt(RevaluationTables& tables, const PeriodDraft& draft,
                                         UserMessages& messages, QWidget* parent)
    : RevaluationEditor(tables, messages, QStringLiteral("PRZEDZIAŁ AKTUALIZACJI"), draft.id != 0,
                        parent),
      m_draft(draft)
{
    setObjectName(QStringLiteral("frmEdPrzedzialuAkt"));
    detPoczatek = new DateField(QStringLiteral("detPoczatek"));
    detKoniec = new DateField(QStringLiteral("detKoniec"));
    for (DateField* f : {detPoczatek, detKoniec}) {
        f->setMessages(&messages);
        f->addCalendar(QStringLiteral("Data"));
    }
    detPoczatek->setDate(draft.start);
    detKoniec->setDate(draft.end);
    auto* fields = new QFormLayout;
    fields->addRow(FieldLabel(QStringLiteral("Data początku :"), detPoczatek), detPoczatek);
    fields->addRow(FieldLabel(QStringLiteral("Data końca :"), detKoniec), detKoniec);
    finish(fields, detPoczatek);
}

RevaluationSave TfrmEdPrzedzialuAkt::save()
{
    // Saving works on a copy, so the draft's other members keep their values and m_draft stays as
    // given for a later attempt.
    PeriodDraft d = m_draft;
    d.start = detPoczatek->date();
    d.end = detKoniec->date();
    return m_tables.SavePeriod(d);
}

QWidget* TfrmEdPrzedzialuAkt::fieldOf(RevaluationField field) const
{
    // Any field other than End focuses the start date.
    return field == RevaluationField::End ? detKoniec : detPoczatek;
}

QString TfrmEdPrzedzialuAkt::typed() const
{
    // Both dates' texts are joined with '|', so a change to either counts as unsaved. For example,
    // "a|b" becomes "a|c" when only the end changes.
    return detPoczatek->text() + QLatin1Char('|') + detKoniec->text();
}

// --- "WSPÓŁCZYNNIK AKTUALIZACJI" -----------------------------------------------------------

TfrmEdWspAkt::TfrmEdWspAkt(RevaluationTables& tables, const CoefficientDraft& draft,
                           UserMessages& messages, SymbolChooser chooser, QWidget* parent)
    : RevaluationEditor(tables, messages, QStringLiteral("WSPÓŁCZYNNIK AKTUALIZACJI"),
                        draft.id != 0, parent),
      m_draft(draft), m_chooser(std::move(chooser))
{
    setObjectName(QStringLiteral("frmEdWspAkt"));
    // The symbol is capped at four characters.
    edtKrst = lineEdit(QStringLiteral("edtKrst"), draft.symbol, 4); // KRST
    btnKrst = new QPushButton(QStringLiteral("..."));
    btnKrst->setObjectName(QStringLiteral("btnKrst"));
    btnKrst->setToolTip(QStringLiteral("Wybór symbolu z klasyfikacji środków trwałych"));
    // Without auto-default the button never becomes the default, so Enter in a field confirms
    // rather than opening the chooser.
    btnKrst->setAutoDefault(false);
    // The button is as wide as four dots plus 16 pixels.
    btnKrst->setFixedWidth(btnKrst->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(btnKrst, &QPushButton::clicked, this, &TfrmEdWspAkt::chooseSymbol);
    edtWspolcz = lineEdit(QStringLiteral("edtWspolcz"), draft.coefficient, 20);
    auto* symbolRow = new QHBoxLayout;
    symbolRow->addWidget(edtKrst, 1);
    symbolRow->addWidget(btnKrst);
    auto* fields = new QFormLayout;
    fields->addRow(FieldLabel(QStringLiteral("Symbol KŚT :"), edtKrst), symbolRow);
    fields->addRow(FieldLabel(QStringLiteral("Współczynnik :"), edtWspolcz), edtWspolcz);
    finish(fields, edtKrst);
}

void TfrmEdWspAkt::chooseSymbol()
{
    if (!m_chooser)
        return;
    // The chooser gets the symbol without surrounding spaces. A choice replaces the text and moves
    // the focus to the coefficient; none leaves both fields as they were.
    if (const std::optional<QString> symbol = m_chooser(edtKrst->text().trimmed())) {
        edtKrst->setText(*symbol);
        edtWspolcz->setFocus();
    }
}

RevaluationSave TfrmEdWspAkt::save()
{
    CoefficientDraft d = m_draft;
    d.symbol = edtKrst->text();
    d.coefficient = edtWspolcz->text();
    return m_tables.SaveCoefficient(d);
}

QWidget* TfrmEdWspAkt::fieldOf(RevaluationField field) const
{
    // Any field other than Coefficient focuses the symbol.
    return field == RevaluationField::Coefficient ? edtWspolcz : edtKrst;
}

QString TfrmEdWspAkt::typed() const
{
    // The baseline covers both fields, joined with '|' as in the period editor.
    return edtKrst->text() + QLatin1Char('|') + edtWspolcz->text();
}

} // namespace vorn
