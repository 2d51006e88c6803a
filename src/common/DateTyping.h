#pragma once

#include <QDate>
#include <QString>

namespace vorn {

inline const QString kBadTypedDate = QStringLiteral("Błędna data.");

// A date as an accountant types it into a date field: "dd-mm-yyyy" as the program shows it,
// "dd.mm.yyyy" or "ddmmyyyy", the day and the month with or without a leading zero. A null
// date when the text names no day (an empty text included).
QDate ParseTypedDate(const QString& text);

// The text of a date field and its caret after one more typed character.
struct DateTyping
{
    QString text;
    int caret = 0;
    bool operator==(const DateTyping&) const = default;
};

// One character typed into a date field at the caret. Typing overwrites from the caret: a
// digit replaces the digit there (stepping over a separator first) or is added at the end; a
// separator ("-" or ".") typed inside the day or the month ends it, the digits typed so far
// right-aligned with zeros ("1." over "21" gives "01"), and the caret goes past the separator.
// At the end of the text a separator is added as typed. Other characters change nothing, and
// the text never grows beyond "dd-mm-yyyy".
DateTyping TypeIntoDate(const QString& text, int caret, QChar typed);

} // namespace vorn
