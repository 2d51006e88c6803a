/*
 * Checks ParseClassificationCsv one line at a time. An accepted line yields one entry and no
 * error. A refused line yields exactly one error, prefixed with its line number and naming its
 * reason. Quoted names keep their semicolons and collapse doubled quote marks, empty rates stay
 * unset, and bytes that are not UTF-8 refuse the file as a whole. A second group of checks covers
 * RightsString, which converts between lists of rights numbers and strings of 255 digits.
 */
#include "administrator/ClassificationCsv.h"
#include "administrator/RightsString.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::admin;

namespace {

TEST(ClassificationCsv, EachBadLineIsNamedWithItsReason)
{
    struct
    {
        const char* line;
        const char* reason; // nullptr: accepted
    } cases[] = {
        {"80;NARZĘDZIA;0;20", nullptr},
        {"9;INWENTARZ ŻYWY;0;", nullptr}, // no rate in the law
        {"10;BUDYNKI;0;2,5", nullptr},    // decimal comma
        {"10;BUDYNKI;0", "oczekiwano 4 pól"},
        {";BEZ SYMBOLU;0;1", "brak symbolu"},
        {"10 1;X;0;1", "zawiera odstęp"},
        {"01234;X;0;1", "więcej niż 4 znaki"},
        {"10;;0;1", "brak nazwy grupy"},
        {"10;X;-1;1", "ujemna stawka minimalna"},
        {"10;X;0;-1", "ujemna stawka maksymalna"},
        {"10;X;5;1", "stawka minimalna przekracza maksymalną"},
        {"10;X;0;dużo", "stawka maksymalna \"dużo\" nie jest liczbą"},
        {"10;X;nan;1", "stawka minimalna \"nan\" nie jest liczbą"},
        {"10;X;0;inf", "stawka maksymalna \"inf\" nie jest liczbą"},
        {"10;X;0;1e5", "stawka maksymalna \"1e5\" nie jest liczbą"},
        {"10;X\tY;0;1", "znak sterujący"},
        // Quoted as a spreadsheet writes it: the ";" and the doubled marks are the name's.
        {"10;\"BUDYNKI; \"\"A\"\"\";0;1", nullptr},
        {"10;\"BUDYNKI;0;1", "cudzysłów nie został zamknięty"},
    };
    for (const auto& c : cases) {
        // Each case is parsed as a whole one-line file, so every refusal must be reported on
        // "wiersz 1".
        const ClassificationFile f = ParseClassificationCsv(QByteArray(c.line));
        if (!c.reason) {
            EXPECT_TRUE(f.errors.isEmpty()) << c.line << ": " << f.errors.join(' ').toStdString();
            EXPECT_EQ(f.entries.size(), 1) << c.line;
        } else {
            ASSERT_EQ(f.errors.size(), 1) << c.line;
            EXPECT_TRUE(f.errors.first().startsWith(QStringLiteral("wiersz 1: ")));
            EXPECT_TRUE(f.errors.first().contains(QString::fromUtf8(c.reason)))
                << c.line << ": " << f.errors.first().toStdString();
        }
    }
    // Inside the quotes, each doubled mark becomes a single one and the ";" stays part of the
    // name.
    EXPECT_EQ(ParseClassificationCsv("10;\"BUDYNKI; \"\"A\"\"\";0;1").entries.value(0).name,
              QStringLiteral("BUDYNKI; \"A\""));
    // The "2,5" is read with a decimal comma as 2.5. The second line has both rates empty, so both
    // of its optionals stay unset rather than becoming zero.
    const ClassificationFile rates = ParseClassificationCsv("10;BUDYNKI;0;2,5\n9;ŻYWY;;\n");
    ASSERT_EQ(rates.entries.size(), 2);
    EXPECT_DOUBLE_EQ(*rates.entries[0].maxRate, 2.5);
    EXPECT_FALSE(rates.entries[1].minRate);
    EXPECT_FALSE(rates.entries[1].maxRate);
}

TEST(ClassificationCsv, NotUtf8IsRefused)
{
    // The file is not valid UTF-8, so the refusal is one file-wide error and no entries, not a
    // per-line error.
    const ClassificationFile f = ParseClassificationCsv("10;BUDYNKI \xB3\xB9;0;1\n"); // cp1250
    ASSERT_EQ(f.errors.size(), 1);
    EXPECT_TRUE(f.errors.first().contains(QStringLiteral("UTF-8")));
    EXPECT_TRUE(f.entries.isEmpty());
}

TEST(RightsString, ListsBecomeStringsOf255AndBack)
{
    // "all" and "none" give 255 characters of '1' or of '0'.
    EXPECT_EQ(RightsString::FromList(QStringLiteral("all")), QString(255, QLatin1Char('1')));
    EXPECT_EQ(RightsString::FromList(QStringLiteral("none")), QString(255, QLatin1Char('0')));
    // Spaces and order in the list do not matter. ToList sorts the numbers and merges runs, so 1,
    // 2 and 3 come back as "1-3".
    const QString some = RightsString::FromList(QStringLiteral("41, 1-3,255"));
    EXPECT_EQ(some.size(), 255);
    EXPECT_EQ(RightsString::ToList(some), QStringLiteral("1-3,41,255"));
    // A shorter digit string is padded with '0' up to 255, so "01" begins "010".
    EXPECT_EQ(RightsString::FromDigits(QStringLiteral("01")).left(3), QStringLiteral("010"));
    // Rejected inputs are numbers outside 1 to 255, reversed or three-part ranges, non-numbers and
    // the empty list.
    for (const char* bad : {"0", "256", "3-1", "1-2-3", "a", ""})
        EXPECT_THROW(RightsString::FromList(QString::fromLatin1(bad)), ValidationError) << bad;
    // A digit other than 0 or 1 and a string longer than 255 are both refused.
    EXPECT_THROW(RightsString::FromDigits(QStringLiteral("012")), ValidationError);
    EXPECT_THROW(RightsString::FromDigits(QString(256, QLatin1Char('1'))), ValidationError);
}

} // namespace
