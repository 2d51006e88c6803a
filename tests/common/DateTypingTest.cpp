/*
 * Tests the date parser for typed text and the keystroke editor for date fields. ParseTypedDate is
 * fed the forms an accountant types alongside impossible or malformed dates. TypeIntoDate is
 * driven one key at a time through typeAll, and the final text and caret are compared.
 */
#include "common/DateTyping.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(ParseTypedDate, TheFormsAnAccountantTypes)
{
    struct
    {
        const char* text;
        // An invalid QDate marks text the parser must refuse.
        QDate expected;
    } cases[] = {
        {"21-09-2026", QDate(2026, 9, 21)},
        {"05-06-2026", QDate(2026, 6, 5)},
        {"21.09.2026", QDate(2026, 9, 21)},
        {"1.2.2026", QDate(2026, 2, 1)},
        {"1-2-2026", QDate(2026, 2, 1)},
        {"21092026", QDate(2026, 9, 21)},
        {" 01-02-2026 ", QDate(2026, 2, 1)},
        {"29-02-2024", QDate(2024, 2, 29)},
        // No such day, or not a date at all.
        {"29-02-2026", QDate()},
        {"31-04-2026", QDate()},
        {"00-01-2026", QDate()},
        {"12-13-2026", QDate()},
        {"1092026", QDate()},
        {"21-09-26", QDate()},
        {"21/09/2026", QDate()},
        {"21-09-2026x", QDate()},
        {"", QDate()},
    };
    // 29-02 passes in the leap year 2024 and fails in 2026; eight digits run together, as in
    // 21092026, parse, while the seven of 1092026 do not.
    for (const auto& c : cases)
        EXPECT_EQ(ParseTypedDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Keys typed one after another from a caret position into a field's text.
DateTyping typeAll(QString text, int caret, const char* keys)
{
    // Each key is applied to the text and caret left by the previous one, so a case checks the
    // state after the whole sequence.
    DateTyping now{text, caret};
    for (const char* k = keys; *k; ++k)
        now = TypeIntoDate(now.text, now.caret, QLatin1Char(*k));
    return now;
}

// Digits overwrite from the caret and step over separators already shown, so 05062026 typed at 0
// over 01-01-2026 gives 05-06-2026 with the caret at 10. A separator after one digit pads that
// field, as 4. typed into the month shows.
TEST(TypeIntoDate, OverwritesFromTheCaret)
{
    struct
    {
        const char* name;
        const char* before;
        int caret;
        const char* keys;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"into an empty field as shown", "", 0, "21-09-2026", "21-09-2026", 10},
        {"into an empty field with points", "", 0, "1.2.2026", "1.2.2026", 8},
        {"into an empty field, digits only", "", 0, "21092026", "21092026", 8},
        {"over a date as shown", "01-01-2026", 0, "21-09-2026", "21-09-2026", 10},
        {"over a date, digits only", "01-01-2026", 0, "05062026", "05-06-2026", 10},
        {"over a date with points", "01-01-2026", 0, "21.09.2026", "21-09-2026", 10},
        {"over a date without zeros", "15-11-2025", 0, "1.2.2026", "01-02-2026", 10},
        {"the month alone", "15-11-2026", 3, "04", "15-04-2026", 5},
        {"the month alone, one digit", "15-11-2026", 3, "4.", "15-04-2026", 6},
        {"the year alone", "15-11-2026", 6, "2027", "15-11-2027", 10},
        {"nothing beyond the year", "15-11-2026", 10, "5", "15-11-2026", 10},
        {"a separator in the year", "15-11-2026", 7, ".", "15-11-2026", 7},
        {"letters change nothing", "15-11-2026", 0, "ab", "15-11-2026", 0},
        {"no separator first", "", 0, "-", "", 0},
        {"no two separators", "", 0, "1..", "1.", 2},
    };
    for (const auto& c : cases) {
        const DateTyping got = typeAll(QString::fromLatin1(c.before), c.caret, c.keys);
        EXPECT_EQ(got.text, QString::fromLatin1(c.after)) << c.name;
        // Text and caret are both checked, so a right text with a misplaced caret still fails.
        EXPECT_EQ(got.caret, c.caretAfter) << c.name;
    }
}

} // namespace
