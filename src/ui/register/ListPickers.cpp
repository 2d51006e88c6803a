/*
 * Lets the user pick one entry from a flat list of database rows: a place, a kind or a
 * classification symbol. Each choose method turns its rows into (key, text) pairs and passes them
 * to chooseFrom. chooseFrom shows them in a modal list dialog and returns the key stored on the
 * line that is current when the dialog is accepted. Places and kinds come from the firm database
 * and give back the ID as a number. Symbols come from the dictionaries database, in the table
 * named for m_table, and give back the symbol text. A dialog closed without a choice gives none.
 */
#include "ui/register/ListPickers.h"

#include "register/Trees.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "ui/DialogButtons.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The key of the chosen line; none when closed without choosing.
std::optional<QVariant> chooseFrom(QWidget* parent, const QString& caption,
                                   const QList<std::pair<QVariant, QString>>& lines,
                                   const QVariant& current)
{
    // The dialog lives on the stack. The list and its items are owned by it once the list is put
    // into the dialog's layout, so all of them go when this returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* list = new QListWidget;
    for (const auto& [key, text] : lines) {
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, key);
        // The caller's key is matched against every line and that line is preselected. If no key
        // equals it, no line is current until the user clicks one.
        if (key == current)
            list->setCurrentItem(item);
    }
    const DialogButtons buttons =
        MakeDialogButtons(&dialog, QStringLiteral("Wy&bierz"), QStringLiteral("Za&mknij"));
    QObject::connect(buttons.confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    // A double click makes its line current before accepting, so the key returned is the clicked
    // one.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addLayout(buttons.row);
    dialog.resize(420, 420);
    // Accepting with no current line, which can happen when nothing matched the preselection and
    // nothing was clicked, is treated like closing.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->data(Qt::UserRole);
}

// Keeps the rows' order: the key comes from the key column as a variant, the text from the text
// column as a string.
QList<std::pair<QVariant, QString>> linesOf(const QList<Row>& rows, const QString& key,
                                            const QString& text)
{
    QList<std::pair<QVariant, QString>> lines;
    for (const Row& r : rows)
        lines.append({r.value(key), r.str(text)});
    return lines;
}

} // namespace

std::optional<qint64> ListPickers::choosePlace(QWidget* parent, qint64 current)
{
    const auto key = chooseFrom(
        parent, QStringLiteral("MIEJSCA UŻYTKOWANIA"),
        linesOf(PlacesNotDeleted(m_firm), QStringLiteral("ID"), QStringLiteral("NAZWA")), current);
    // A key that is not numeric converts to 0 here rather than to none.
    return key ? std::optional<qint64>(key->toLongLong()) : std::nullopt;
}

std::optional<qint64> ListPickers::chooseKind(QWidget* parent, qint64 current)
{
    const auto key = chooseFrom(
        parent, QStringLiteral("RODZAJE KSIĘGOWE"),
        linesOf(
            m_firm.rows(QStringLiteral("SELECT ID, NAZWA FROM %1 ORDER BY ID").arg(tables::Kinds)),
            QStringLiteral("ID"), QStringLiteral("NAZWA")),
        current);
    return key ? std::optional<qint64>(key->toLongLong()) : std::nullopt;
}

std::optional<QString> ListPickers::chooseSymbol(QWidget* parent, const QString& current)
{
    // Without a dictionaries database no dialog is shown and the result is none.
    if (!m_dictionaries)
        return std::nullopt;
    QList<std::pair<QVariant, QString>> lines;
    // Each line shows the symbol, a dash and the name, with the bare symbol as its key. For
    // example, symbol "010" named "X" shows "010 - X" and returns "010".
    for (const Row& r :
         m_dictionaries->rows(QStringLiteral("SELECT Symbol, Nazwa FROM %1 ORDER BY Symbol")
                                  .arg(ClassificationTableName(m_table))))
        lines.append({r.value(QStringLiteral("SYMBOL")), r.str(QStringLiteral("SYMBOL")) +
                                                             QStringLiteral(" - ") +
                                                             r.str(QStringLiteral("NAZWA"))});
    const auto key =
        chooseFrom(parent, QStringLiteral("KLASYFIKACJA ŚRODKÓW TRWAŁYCH"), lines, current);
    return key ? std::optional<QString>(key->toString()) : std::nullopt;
}

} // namespace vorn
