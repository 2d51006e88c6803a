/*
 * Derives password digests with PBKDF2-HMAC-SHA256 on a SHA-256 written here. HashPassword draws a
 * 16-byte salt, derives 32 bytes with the current count and joins prefix, count, salt and digest
 * with '$'. VerifyPassword splits such a string, derives again with the stored count and salt, and
 * compares. Hmac absorbs each padded key once, so pbkdf2 can run the later iterations straight on
 * those kept states through Sha256::compress. g_iterations is the one shared setting: tests may
 * lower it, and a stored count below it marks the digest for rehashing.
 */
#include "shell/PasswordHash.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
// One SHA-256 output: pbkdf2 computes only the first PBKDF2 block, so the derived key is exactly
// this long.
constexpr int kDigestLength = 32;

int g_iterations = kPasswordIterations;

// SHA-256 kept as a running state, so that HMAC's two keyed states are computed once per
// password and each of the many iterations costs two compressions instead of four.
class Sha256
{
public:
    using Digest = std::array<std::uint8_t, 32>;

    // Buffers into a 64-byte block and compresses each time the block fills; m_length counts every
    // byte for the padding. Example: 100 bytes into a fresh state compress one block and leave 36
    // in m_used.
    void add(const std::uint8_t* data, std::size_t size)
    {
        m_length += size;
        while (size > 0) {
            const std::size_t take = std::min(size, std::size_t(64) - m_used);
            std::memcpy(m_block.data() + m_used, data, take);
            m_used += take;
            data += take;
            size -= take;
            if (m_used == 64) {
                compress(m_block.data());
                m_used = 0;
            }
        }
    }
    Digest finish()
    {
        // Taken before the padding, because the adds below raise m_length too.
        const std::uint64_t bits = m_length * 8;
        const std::uint8_t one = 0x80;
        add(&one, 1);
        const std::uint8_t zero = 0;
        // Zeros until 56 bytes of the block are used, leaving 8 for the big-endian bit length; if
        // more than 56 are used after the 0x80, the zeros run through a compression into the next
        // block. Example: a 3-byte message gets 0x80 at 3, zeros to 55, length 24 at the end: one
        // block. The state is spent afterwards, so a copy is finished where the running state must
        // be kept.
        while (m_used != 56)
            add(&zero, 1);
        std::uint8_t length[8];
        for (int i = 0; i < 8; ++i)
            length[i] = std::uint8_t(bits >> (56 - 8 * i));
        add(length, 8);
        Digest out;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[4 * i + j] = std::uint8_t(m_state[i] >> (24 - 8 * j));
        return out;
    }

    using State = std::array<std::uint32_t, 8>;
    // The state after whole blocks only (the keyed HMAC states are such).
    const State& state() const { return m_state; }

    // Public and static so that pbkdf2 can run a kept state over a block it built itself,
    // bypassing the buffering of add; words are read big-endian.
    static void compress(State& state, const std::uint8_t* block)
    {
        static constexpr std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
            0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
            0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
            0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
            0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
            0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
            0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
            0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
            0xc67178f2};
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
                   std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4],
                      f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 =
                (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }

private:
    // Called with n from 2 to 25 only, so neither shift reaches 32.
    static std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress(const std::uint8_t* block) { compress(m_state, block); }

    State m_state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

// HMAC-SHA256 with its key fixed: the inner and outer states after the padded key.
class Hmac
{
public:
    // A key longer than 64 bytes is first hashed to 32; a shorter one is padded with zeros. Each
    // state then takes exactly one 64-byte block, so both are whole-block states that state() may
    // hand out.
    explicit Hmac(const QByteArray& key)
    {
        std::array<std::uint8_t, 64> padded{};
        if (key.size() > 64) {
            Sha256 h;
            h.add(reinterpret_cast<const std::uint8_t*>(key.constData()), std::size_t(key.size()));
            const Sha256::Digest d = h.finish();
            std::memcpy(padded.data(), d.data(), d.size());
        } else {
            std::memcpy(padded.data(), key.constData(), std::size_t(key.size()));
        }
        std::array<std::uint8_t, 64> inner, outer;
        for (int i = 0; i < 64; ++i) {
            inner[i] = padded[i] ^ 0x36;
            outer[i] = padded[i] ^ 0x5c;
        }
        m_inner.add(inner.data(), inner.size());
        m_outer.add(outer.data(), outer.size());
    }
    // Works on copies, so one Hmac serves every call; pbkdf2 uses it for the first block, whose
    // length varies with the salt.
    Sha256::Digest mac(const std::uint8_t* data, std::size_t size) const
    {
        Sha256 inner = m_inner;
        inner.add(data, size);
        const Sha256::Digest innerDigest = inner.finish();
        Sha256 outer = m_outer;
        outer.add(innerDigest.data(), innerDigest.size());
        return outer.finish();
    }

    const Sha256::State& innerState() const { return m_inner.state(); }
    const Sha256::State& outerState() const { return m_outer.state(); }

private:
    Sha256 m_inner;
    Sha256 m_outer;
};

// Same big-endian order as Sha256::finish, so a state that has taken its final padded block comes
// out as its digest.
void storeWords(const Sha256::State& state, std::uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = std::uint8_t(state[i] >> (24 - 8 * j));
}

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    const Hmac hmac(password);
    // U1 is the HMAC of the salt followed by the block index 1 as four big-endian bytes.
    QByteArray block = salt;
    block.append(char(0)).append(char(0)).append(char(0)).append(char(1));
    Sha256::Digest u = hmac.mac(reinterpret_cast<const std::uint8_t*>(block.constData()),
                                std::size_t(block.size()));
    Sha256::Digest out = u;
    // Every later message is one 32-byte digest after a keyed block: a single padded block
    // whose tail (the end mark and the length, 96 bytes in bits) never changes.
    std::array<std::uint8_t, 64> message{};
    // 96 bytes (the 64-byte keyed block plus the 32-byte digest) are 768 bits, 0x0300, so byte 62
    // holds 0x03 and byte 63 stays 0.
    message[32] = 0x80;
    message[62] = 0x03;
    // With iterations of 1 or less the loop is skipped and the result is U1.
    for (int i = 1; i < iterations; ++i) {
        std::memcpy(message.data(), u.data(), u.size());
        Sha256::State inner = hmac.innerState();
        Sha256::compress(inner, message.data());
        // The inner digest replaces the first 32 bytes; bytes 32 to 63 keep the same padding,
        // which fits the outer message too, since it is also one digest after a keyed block.
        storeWords(inner, message.data());
        Sha256::State outer = hmac.outerState();
        Sha256::compress(outer, message.data());
        storeWords(outer, u.data());
        for (std::size_t j = 0; j < out.size(); ++j)
            out[j] ^= u[j];
    }
    return QByteArray(reinterpret_cast<const char*>(out.data()), kDigestLength);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Past the size check the loop runs over every byte, so its time does not depend on where the
    // bytes differ.
    if (a.size() != b.size())
        return false;
    char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= char(a[i] ^ b[i]);
    return diff == 0;
}

#ifdef VORN_TEST_HOOKS
// The tests' programs hash with fewer iterations; builds with the test hooks only.
[[maybe_unused]] const bool g_fromEnvironment = [] {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VORN_TEST_PASSWORD_ITERATIONS", &ok);
    if (ok && n > 0)
        g_iterations = n;
    return ok;
}();
#endif

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    return pbkdf2(password, salt, iterations);
}

bool IsPasswordDigest(const QString& stored)
{
    return stored.startsWith(kPrefix + QLatin1Char('$'));
}

QString HashPassword(const QString& password)
{
    // 16 random bytes, filled as four 32-bit words from the system generator.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    const QByteArray digest = pbkdf2(password.toUtf8(), salt, g_iterations);
    // Example: "pbkdf2-sha256$600000$" followed by 24 base64 characters of salt, '$' and 44 of
    // digest; the count stored is the one used, so later changes to g_iterations do not break
    // verification.
    return QStringList{kPrefix, QString::number(g_iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

PasswordCheck VerifyPassword(const QString& stored, const QString& password)
{
    // Plain text: equal after trimming both sides counts as a match, and needsRehash is true so
    // that the caller stores a digest instead.
    if (!IsPasswordDigest(stored))
        return {stored.trimmed() == password.trimmed(), true};
    const QStringList parts = stored.split(QLatin1Char('$'));
    // A wrong number of fields or a bad count gives {false, false}: no match and nothing to
    // rewrite.
    if (parts.size() != 4)
        return {};
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return {};
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const bool matches = sameBytes(pbkdf2(password.toUtf8(), salt, iterations), expected);
    // needsRehash comes from the count alone, match or not; for example, a stored 100000 against a
    // current 600000 gives true.
    return {matches, iterations < g_iterations};
}

int PasswordIterations()
{
    return g_iterations;
}

void SetPasswordIterationsForTests(int iterations)
{
    // Zero or a negative value restores kPasswordIterations.
    g_iterations = iterations > 0 ? iterations : kPasswordIterations;
}

} // namespace vorn
