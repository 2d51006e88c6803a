/*
 * Checks the NIP and REGON check-digit rules, the reduction of a typed NIP to its ten digits, and
 * the fields MissingForControlFile still demands from a firm. The tables rest on the worked sums
 * in the comment above them. MissingForControlFile is probed three times: with a bare firm, with
 * every demanded field filled, then with two fields malformed.
 */
#include "common/FirmIdentity.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct NumberCase
{
    const char* name;
    const char* text;
    // True when the validator must report no problem for the text.
    bool valid;
};

// Check digits worked by hand:
// NIP 123456321?: 1*6+2*5+3*7+4*2+5*3+6*4+3*5+2*6+1*7 = 118, 118 mod 11 = 8.
// NIP 123456789?: the sum 230 mod 11 = 10, so no check digit makes it valid.
// REGON 12345678?: 1*8+2*9+3*2+4*3+5*4+6*5+7*6+8*7 = 192, 192 mod 11 = 5.
// REGON 1234567851234?: 2+8+24+20+0+54+49+24+30+1+4+12+32 = 260, 260 mod 11 = 7.
const NumberCase kNips[] = {
    {"ValidTenDigits", "1234563218", true},
    {"WrongCheckDigit", "1234563217", false},
    {"RemainderTenHasNoDigit", "1234567890", false},
    {"NineDigits", "123456321", false},
    {"Letters", "12345632A8", false},
    {"LeadingZero", "0234563218", false},
};

// The fourteen-digit entries begin with the valid nine-digit 123456785; FourteenOnBadNine keeps
// the long check digit 7 but changes the ninth digit to 6, and must be refused.
const NumberCase kRegons[] = {
    {"NineDigits", "123456785", true},
    {"NineWrongCheckDigit", "123456786", false},
    {"FourteenDigits", "12345678512347", true},
    {"FourteenWrongCheckDigit", "12345678512348", false},
    {"FourteenOnBadNine", "12345678612347", false},
    {"TenDigits", "1234567851", false},
};

TEST(FirmIdentity, NipCheckDigit)
{
    // LeadingZero fails the check digit too: its weighted sum is 112, and 112 mod 11 = 2, not 8.
    for (const NumberCase& c : kNips) {
        SCOPED_TRACE(c.name);
        // A returned problem means refusal, so its absence is compared with valid.
        EXPECT_EQ(!NipProblem(QString::fromLatin1(c.text)).has_value(), c.valid);
    }
}

TEST(FirmIdentity, RegonCheckDigit)
{
    for (const NumberCase& c : kRegons) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!RegonProblem(QString::fromLatin1(c.text)).has_value(), c.valid);
    }
}

TEST(FirmIdentity, NipIsNormalizedToTenDigits)
{
    // Spaces, the PL prefix and dashes in any grouping are dropped.
    EXPECT_EQ(NormalizedNip(QStringLiteral(" PL 123-456-32-18 ")), QStringLiteral("1234563218"));
    EXPECT_EQ(NormalizedNip(QStringLiteral("123-45-63-218")), QStringLiteral("1234563218"));
}

TEST(FirmIdentity, ControlFileNeedsNipTaxOfficeAndSeat)
{
    FirmIdentity firm;
    firm.number = 3;
    firm.fullName = QStringLiteral("Przykład sp. z o.o.");
    // A firm with only a number and a name must be told of NIP, with a command hint carrying its
    // number 3, of the tax office code and of the commune, but not of REGON or of the street.
    const QStringList missing = MissingForControlFile(firm);
    const QString all = missing.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("NIP (uzupełnij: vornst-admin firm set 3 --nip")));
    EXPECT_TRUE(all.contains(QStringLiteral("Kod urzędu skarbowego")));
    EXPECT_TRUE(all.contains(QStringLiteral("Gmina")));
    EXPECT_FALSE(all.contains(QStringLiteral("REGON")));
    EXPECT_FALSE(all.contains(QStringLiteral("Ulica")));

    firm.nip = QStringLiteral("1234563218");
    firm.taxOffice = QStringLiteral("1471");
    firm.province = QStringLiteral("mazowieckie");
    firm.county = QStringLiteral("Warszawa");
    firm.commune = QStringLiteral("Warszawa");
    firm.city = QStringLiteral("Warszawa");
    firm.house = QStringLiteral("1");
    firm.postcode = QStringLiteral("00-001");
    // The list is built again only to show its contents when the check fails.
    EXPECT_TRUE(MissingForControlFile(firm).isEmpty())
        << MissingForControlFile(firm).join('\n').toStdString();

    // A three-digit tax office code and a postcode without its dash are each reported, giving two
    // problems.
    firm.taxOffice = QStringLiteral("147");
    firm.postcode = QStringLiteral("00001");
    EXPECT_EQ(MissingForControlFile(firm).size(), 2);
}

} // namespace
} // namespace vorn
