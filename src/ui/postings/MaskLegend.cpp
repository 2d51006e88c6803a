/*
 * Builds the group box that explains document number masks. It holds an optional introduction, the
 * caller's example line, a bold valid mask, and a nested box with the four special signs and their
 * meanings. The caller takes ownership of the returned frame.
 */
#include "ui/postings/MaskLegend.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

QGroupBox* MakeMaskLegend(const QString& example, bool withIntroduction)
{
    auto* frame = new QGroupBox(QStringLiteral("Definicja maski"));
    frame->setObjectName(QStringLiteral("gbxDefinicjaMaski"));
    auto* layout = new QVBoxLayout(frame);
    if (withIntroduction)
        layout->addWidget(new QLabel(QStringLiteral(
            "Maskę buduje się definiując fragmenty zmienne poprzez odpowiednie znaki.")));
    layout->addWidget(new QLabel(example));
    auto* valid = new QLabel(QStringLiteral("Prawidłowa maska : $$$$/@@/%%/DOK/####"));
    valid->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(valid);
    auto* signs = new QGroupBox(QStringLiteral("Znaki specjalne"));
    auto* grid = new QGridLayout(signs);
    const QList<QPair<QString, QString>> legend{{QStringLiteral("$"), QStringLiteral("- rok")},
                                                {QStringLiteral("@"), QStringLiteral("- miesiąc")},
                                                {QStringLiteral("%"), QStringLiteral("- dzień")},
                                                {QStringLiteral("#"), QStringLiteral("- numer")}};
    for (int i = 0; i < legend.size(); ++i) {
        auto* sign = new QLabel(legend[i].first);
        sign->setStyleSheet(QStringLiteral("font-weight: bold"));
        // The signs are laid out two per row. $ sits at row 0 column 0, @ at row 0 column 2, % at
        // row 1 column 0 and # at row 1 column 2; each meaning is placed in the column right after
        // its sign.
        grid->addWidget(sign, i / 2, (i % 2) * 2);
        grid->addWidget(new QLabel(legend[i].second), i / 2, (i % 2) * 2 + 1);
    }
    // Only the meaning columns stretch, so the signs stay narrow next to their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(signs);
    return frame;
}

} // namespace vorn
