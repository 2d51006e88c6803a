#pragma once

#include <QByteArray>
#include <QString>

namespace vorn {

// Users' passwords are kept as salted PBKDF2-HMAC-SHA256 digests in the form
// "pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>". A value in any other form is
// a plain-text password written by another tool: it is accepted once, and the caller stores
// the digest in its place. A digest of fewer iterations than the program uses now is
// likewise replaced at the next successful check.
QString HashPassword(const QString& password);

// How many iterations new digests take.
constexpr int kPasswordIterations = 600000;

struct PasswordCheck
{
    bool matches = false;
    bool needsRehash = false; // plain text, or a digest weaker than new ones
};

PasswordCheck VerifyPassword(const QString& stored, const QString& password);

bool IsPasswordDigest(const QString& stored);

// The derivation itself (32 bytes).
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);

// The iterations new digests take: kPasswordIterations, unless a test lowered them.
int PasswordIterations();
// For tests only: fewer iterations keep them fast (0 restores the program's count). The
// test programs also read VORN_TEST_PASSWORD_ITERATIONS in builds with the test hooks.
void SetPasswordIterationsForTests(int iterations);

} // namespace vorn
