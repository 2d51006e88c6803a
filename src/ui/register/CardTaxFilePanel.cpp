/*
 * Builds the card's tab of tax-file values: three drop-downs whose items show a name and carry a
 * code from TaxFileChoices, and two line edits. Each control is kept in m_fields under its column
 * name. Every user edit goes through take, which hands the value to the card only when it differs
 * from what the card holds and reports the card's refusal through the user messages. After every
 * attempt, showCard redraws all fields from the card, so a refused value is replaced by the card's
 * own value. Fields are disabled on a read-only card.
 */
#include "ui/register/CardTaxFilePanel.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "register/AssetCard.h"
#include "register/AssetTaxFileData.h"
#include "ui/grid/FocusLabels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vorn {

namespace {

// Column names under which the card's tax-file row holds each value and m_fields keys its control.
const QString kIntangible = QStringLiteral("WNIP");
const QString kAcquisition = QStringLiteral("RODZAJ_NAB");
const QString kRemoval = QStringLiteral("PRZYCZYNA_WYKR");
const QString kKsef = QStringLiteral("NR_KSEF");
const QString kNonCost = QStringLiteral("NKUP_PROC");

} // namespace

CardTaxFilePanel::CardTaxFilePanel(AssetCard& card, UserMessages& messages, QWidget* parent)
    : QWidget(parent), m_card(card), m_messages(messages)
{
    setObjectName(QStringLiteral("tshJpkStKr"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts a label and its field side by side on the current grid row and moves on to the next
    // row.
    const auto add = [&](const QString& label, QWidget* field) {
        grid->addWidget(FieldLabel(label, field), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(QStringLiteral("Rodzaj składnika :"), choiceField(kIntangible));
    add(QStringLiteral("Dokument nabycia :"), choiceField(kAcquisition));
    add(QStringLiteral("Odpis podatkowy niestanowiący kosztu [%] :"), lineField(kNonCost, 6));
    add(QStringLiteral("Przyczyna wykreślenia :"), choiceField(kRemoval));
    add(QStringLiteral("Numer KSeF faktury sprzedaży :"), lineField(kKsef, 36));
    auto* note = new QLabel(QStringLiteral(
        "Przyczynę wykreślenia i numer KSeF podaje się tu przed sprzedażą lub likwidacją albo "
        "przy niej; bez przyczyny sprzedaż ma kod S, a likwidacja kod I."));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // A stretching empty row below the note keeps the fields at the top of the tab.
    grid->setRowStretch(row, 1);
    // Shows the card's values from the start, as no user edit has happened yet.
    showCard();
}

QComboBox* CardTaxFilePanel::choiceField(const QString& column)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cmb") + column);
    for (const TaxFileChoice& choice : TaxFileChoices(column))
        combo->addItem(choice.name, choice.code);
    // activated comes only from a user's choice, so setting the index in showCard never calls
    // take.
    connect(combo, &QComboBox::activated, this,
            [this, combo, column](int i) { take(column, combo->itemData(i)); });
    m_fields.insert(column, combo);
    return combo;
}

QLineEdit* CardTaxFilePanel::lineField(const QString& column, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edt") + column);
    edit->setMaxLength(maxLength);
    // Only the percentage column is converted to a number; every other column, and an emptied
    // percentage, goes to the card as trimmed text.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
        const QString text = edit->text().trimmed();
        if (column != kNonCost || text.isEmpty()) {
            take(column, text);
            return;
        }
        double share = 0;
        // Not a number: handed on as typed, for the card to refuse.
        take(column, ParseAmount(text, &share) ? QVariant(share) : QVariant(text));
    });
    m_fields.insert(column, edit);
    return edit;
}

void CardTaxFilePanel::take(const QString& column, const QVariant& value)
{
    // Compared as text so an unchanged field is not sent again, e.g. the card holds 50.0 and the
    // edit gives back 50.0, both read "50"; a null held value and an empty field both read "".
    const QVariant held = m_card.taxFile().value(column);
    if (held.toString() == value.toString())
        return;
    // A refusal is reported, and showCard still runs after it, so the field goes back to the
    // card's value.
    try {
        m_card.setTaxFile(column, value);
    } catch (const VornError& e) {
        m_messages.error(e);
    }
    showCard();
}

void CardTaxFilePanel::showCard()
{
    const Row& data = m_card.taxFile();
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it) {
        QWidget* w = it.value();
        const QVariant value = data.value(it.key());
        // Blocks the control's signals while it is set, so redrawing never feeds back into take.
        const QSignalBlocker block(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QString code = value.toString();
            // An empty kind of component is shown as code "N"; a code missing from the list gives
            // index -1, which leaves the drop-down with nothing chosen.
            if (it.key() == kIntangible && code.isEmpty())
                code = QStringLiteral("N");
            combo->setCurrentIndex(combo->findData(code));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A null value shows as an empty field; the percentage is formatted for editing rather
            // than shown as raw text.
            edit->setText(value.isNull()         ? QString()
                          : it.key() == kNonCost ? FormatAmountEdit(value.toDouble())
                                                 : value.toString());
        }
        w->setEnabled(!m_card.readOnly());
    }
}

} // namespace vorn
