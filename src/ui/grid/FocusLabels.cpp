/*
 * Marks the label of the focused field in two ways. FieldLabelMarker follows the application's
 * focus changes and finds the label by name. It underlines that label and clears the label marked
 * before. TV2EditPanel instead looks among its own children for the label whose buddy is the newly
 * focused widget. It gives that label the active font and restores the previous label's saved
 * font.
 */
#include "ui/grid/FocusLabels.h"

#include <QApplication>
#include <QLabel>

namespace vorn {

namespace {

QString labelNameOf(const QWidget* field)
{
    // The first three characters are dropped, so a name of three characters or fewer gives just
    // "lbl", which MarkFieldLabel refuses.
    return QStringLiteral("lbl") + field->objectName().mid(3);
}

} // namespace

QLabel* FieldLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text);
    label->setObjectName(labelNameOf(field));
    label->setBuddy(field);
    return label;
}

QLabel* MarkFieldLabel(const QWidget* field, const QWidget* dialog)
{
    if (!field || !dialog || field->objectName().size() <= 3)
        return nullptr;
    auto* label = dialog->findChild<QLabel*>(labelNameOf(field));
    if (!label)
        return nullptr;
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    return label;
}

void UnmarkFieldLabel(QLabel* label)
{
    if (!label)
        return;
    QFont f = label->font();
    f.setUnderline(false);
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    label->setFont(f);
}

FieldLabelMarker::FieldLabelMarker(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    connect(qApp, &QApplication::focusChanged, this, &FieldLabelMarker::focusChanged);
    // A widget that already has the focus at install time is marked at once instead of at the next
    // focus change.
    if (QWidget* now = QApplication::focusWidget())
        focusChanged(nullptr, now);
}

FieldLabelMarker* FieldLabelMarker::install(QWidget* dialog)
{
    return new FieldLabelMarker(dialog);
}

void FieldLabelMarker::focusChanged(QWidget*, QWidget* now)
{
    // UnmarkFieldLabel clears bold, italic and strike-out as well as the underline. m_marked is a
    // QPointer, so a label deleted meanwhile is null and is ignored.
    UnmarkFieldLabel(m_marked);
    m_marked = nullptr;
    // Focus outside the dialog leaves no label marked.
    if (now && m_dialog->isAncestorOf(now))
        m_marked = MarkFieldLabel(now, m_dialog);
}

TV2EditPanel::TV2EditPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    connect(qApp, &QApplication::focusChanged, this, &TV2EditPanel::focusChanged);
}

// The fields go after the panel's own part: their focus leaving as they are destroyed must
// not reach a panel that is half gone.
TV2EditPanel::~TV2EditPanel()
{
    disconnect(qApp, nullptr, this, nullptr);
}

void TV2EditPanel::setActiveFont(const QFont& font)
{
    m_activeFont = font;
    m_activeFontSet = true;
}

void TV2EditPanel::focusChanged(QWidget*, QWidget* now)
{
    // The font saved when the label was marked is put back, so a label's own styling survives the
    // marking.
    if (m_marked)
        m_marked->setFont(m_markedOwnFont);
    m_marked = nullptr;
    if (!now || !isAncestorOf(now))
        return;
    const auto labels = findChildren<QLabel*>();
    // Only the first label in findChildren order with this buddy is marked.
    for (QLabel* label : labels)
        if (label->buddy() == now) {
            m_marked = label;
            m_markedOwnFont = label->font();
            QFont active = m_activeFont;
            // Without setActiveFont, the panel's own font with an underline is used. The flag
            // tells "never set" apart from a set font that equals the default.
            if (!m_activeFontSet) {
                active = font();
                active.setUnderline(true);
            }
            label->setFont(active);
            return;
        }
}

} // namespace vorn
