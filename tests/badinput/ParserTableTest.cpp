#include "Mutations.h"

#include "app/cmdline/Invocation.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "register/ClassificationEntries.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The parsers the windows' typed fields share with the command line, fed the generator's
// values in process: every hand-picked value and as many drawn ones. None may be taken.
constexpr int kDrawn = 400;

// Whether the parser of a kind would take the text as a valid value of its field.
struct KindParser
{
    FieldKind kind;
    const char* name;
    bool (*takes)(const QString&);
};

bool takesNumber(const QString& text, int min, int max)
{
    try {
        cmdline::ParseNumber(text, QStringLiteral("pole"), min, max);
        return true;
    } catch (const VornError&) {
        return false;
    }
}

const KindParser kParsers[] = {
    {FieldKind::Date, "date", [](const QString& t) { return ParseDate(t).isValid(); }},
    // A sum of money a field keeps: a number, in whole grosze, within the register, and not
    // negative (the amounts these cases are typed into refuse a negative one).
    {FieldKind::Amount, "amount",
     [](const QString& t) {
         double v = 0;
         return ParseAmount(t, &v) && IsMoney(v) && v >= 0;
     }},
    // No text is no rate (the editor then asks for one); a rate is finite and not negative.
    {FieldKind::Rate, "rate",
     [](const QString& t) {
         bool ok = false;
         const auto rate = ParseRate(t, &ok);
         return ok && rate && *rate >= 0;
     }},
    {FieldKind::Year, "year", [](const QString& t) { return takesNumber(t, 1, 9999); }},
    {FieldKind::Count, "count", [](const QString& t) { return takesNumber(t, 1, 99999); }},
};

TEST(ParserTable, GeneratedValuesAreRefusedByTheSharedParsers)
{
    Mutator m(20261212);
    for (const KindParser& p : kParsers) {
        QStringList values = Mutator::fixed(p.kind);
        for (int i = 0; i < kDrawn; ++i)
            values << m.value(p.kind);
        for (const QString& v : values)
            EXPECT_FALSE(p.takes(v)) << p.name << ": \"" << v.toStdString() << "\"";
    }
}

// The same parsers still take what users type, so the table above refuses for the right
// reason.
TEST(ParserTable, UsersFormsAreTaken)
{
    EXPECT_TRUE(kParsers[0].takes(QStringLiteral("1-2-2026")));
    EXPECT_TRUE(kParsers[0].takes(QStringLiteral("29-02-2028")));
    EXPECT_TRUE(kParsers[1].takes(QStringLiteral("12 345,67")));
    EXPECT_TRUE(kParsers[1].takes(QStringLiteral("999 999 999 999,99")));
    EXPECT_TRUE(kParsers[2].takes(QStringLiteral("2,5")));
    EXPECT_TRUE(kParsers[3].takes(QStringLiteral("2026")));
    EXPECT_TRUE(kParsers[4].takes(QStringLiteral("7")));
}

} // namespace
