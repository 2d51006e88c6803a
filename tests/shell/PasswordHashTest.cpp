/*
 * Checks the PBKDF2-HMAC-SHA256 derivation and the password digests built on it. Two tests compare
 * the derivation with external results: published vectors, and the same steps written with Qt's
 * HMAC. Other tests cover the iteration count of new digests, salting, the plain-text fallback and
 * damaged digests. SetPasswordIterationsForTests sets the count HashPassword uses for later calls,
 * so each test that hashes sets it first.
 */
#include "shell/PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The derivation against published vectors of PBKDF2-HMAC-SHA256 ("password", "salt").
TEST(PasswordHash, DerivationMatchesKnownVectors)
{
    struct
    {
        int iterations;
        const char* hex;
    } cases[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    // The raw derived bytes are compared as lowercase hex.
    for (const auto& c : cases)
        EXPECT_EQ(Pbkdf2Sha256("password", "salt", c.iterations).toHex(), QByteArray(c.hex))
            << c.iterations;
}

// A password longer than the hash's block is hashed first as the key: checked against the
// same derivation written with Qt's own HMAC.
TEST(PasswordHash, LongPasswordMatchesQtsHmac)
{
    // 100 bytes is longer than SHA-256's 64-byte block, so HMAC must hash the key before use.
    const QByteArray password(100, 'x');
    const QByteArray salt = "sól";
    for (int iterations : {1, 3}) {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
        // PBKDF2's first block appends the block index 1 to the salt as four big-endian bytes. One
        // block is enough, because the 32-byte output equals the digest size.
        mac.addData(salt + QByteArray("\0\0\0\1", 4));
        QByteArray u = mac.result();
        QByteArray expected = u;
        // Each further iteration applies HMAC to the previous U and XORs it into the result. With
        // 3 iterations, the result is U1 ^ U2 ^ U3.
        for (int i = 1; i < iterations; ++i) {
            // In this static form the message comes first and the key second.
            u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha256);
            for (int j = 0; j < expected.size(); ++j)
                expected[j] = char(expected[j] ^ u[j]);
        }
        EXPECT_EQ(Pbkdf2Sha256(password, salt, iterations), expected) << iterations;
    }
}

// New digests take 600,000 iterations; one of fewer, as older installations kept them, still
// verifies and asks to be replaced.
TEST(PasswordHash, NewDigestsAreStrongAndWeakerOnesAreReplaced)
{
    // 0 is expected to restore the default count, which the prefix shows as 600000.
    SetPasswordIterationsForTests(0);
    EXPECT_TRUE(
        HashPassword(QStringLiteral("a")).startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    SetPasswordIterationsForTests(1000);
    const QString current = HashPassword(QStringLiteral("tajne"));
    // One iteration below the current 1000 marks the digest as weaker than new ones.
    SetPasswordIterationsForTests(999);
    const QString older = HashPassword(QStringLiteral("tajne"));
    SetPasswordIterationsForTests(1000);
    EXPECT_TRUE(VerifyPassword(older, QStringLiteral("tajne")).matches);
    EXPECT_TRUE(VerifyPassword(older, QStringLiteral("tajne")).needsRehash);
    EXPECT_FALSE(VerifyPassword(current, QStringLiteral("tajne")).needsRehash);
}

TEST(PasswordHash, DigestIsSaltedAndVerifies)
{
    SetPasswordIterationsForTests(1000);
    const QString a = HashPassword(QStringLiteral("tajne"));
    const QString b = HashPassword(QStringLiteral("tajne"));
    EXPECT_TRUE(IsPasswordDigest(a));
    EXPECT_NE(a, b); // a new salt every time
    EXPECT_FALSE(a.contains(QStringLiteral("tajne")));
    EXPECT_EQ(VerifyPassword(a, QStringLiteral("tajne")).matches, true);
    EXPECT_EQ(VerifyPassword(a, QStringLiteral("tajne")).needsRehash, false);
    EXPECT_FALSE(VerifyPassword(a, QStringLiteral("Tajne")).matches);
    // An empty typed password must not match a digest.
    EXPECT_FALSE(VerifyPassword(a, QString()).matches);
}

TEST(PasswordHash, PlainTextAcceptedOnceForRehash)
{
    struct
    {
        QString stored, typed;
        bool matches;
    } cases[] = {
        {"abc", "abc", true}, {"abc ", "abc", true}, {"abc", "abd", false}, {"", "", true}};
    for (const auto& c : cases) {
        const auto check = VerifyPassword(c.stored, c.typed);
        EXPECT_EQ(check.matches, c.matches) << c.stored.toStdString();
        // A plain-text stored value always asks for rehashing, even when it does not match.
        EXPECT_TRUE(check.needsRehash);
    }
}

TEST(PasswordHash, DamagedDigestNeverMatches)
{
    // These cover a non-numeric iteration count, too few fields and zero iterations. None may
    // match, even against an empty password.
    for (const QString& s :
         {QStringLiteral("pbkdf2-sha256$x$aa$bb"), QStringLiteral("pbkdf2-sha256$5"),
          QStringLiteral("pbkdf2-sha256$0$aa$bb")})
        EXPECT_FALSE(VerifyPassword(s, QString()).matches) << s.toStdString();
}

} // namespace
