/*
 * Checks a firm's tax identity. FirmIdentityFields is the one table of columns, options, labels,
 * maximum lengths and member pointers. FirmIdentityProblems walks it for length and
 * control-character checks, then runs the number checks on non-empty NIP, REGON, tax-office and
 * postcode values. MissingForControlFile puts blank required fields in front of those problems.
 * The NIP and REGON checks share checkDigit, a weighted digit sum modulo 11.
 */
#include "common/FirmIdentity.h"

#include "common/TextChecks.h"

#include <QRegularExpression>

namespace vorn {

namespace {

bool allDigits(const QString& text)
{
    // An empty text matches too, so callers test the length first.
    static const QRegularExpression digits(QStringLiteral("^\\d*$"));
    return digits.match(text).hasMatch();
}

// The weighted sum of the leading digits modulo 11; 10 counts as 0 where `tenIsZero`.
int checkDigit(const QString& digits, const QList<int>& weights, bool tenIsZero)
{
    int sum = 0;
    for (qsizetype i = 0; i < weights.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    const int rest = sum % 11;
    // With tenIsZero false, a remainder of 10 is returned as is and can never equal a digit, so
    // such a number is rejected.
    return rest == 10 && tenIsZero ? 0 : rest;
}

bool checkDigitMatches(const QString& digits, const QList<int>& weights, bool tenIsZero)
{
    // The check digit is read right after the weighted digits, so the text must be at least
    // weights.size() + 1 long; each caller checks the length first.
    return checkDigit(digits, weights, tenIsZero) == digits.at(weights.size()).digitValue();
}

} // namespace

const QList<FirmIdentityField>& FirmIdentityFields()
{
    // The order here is the order of messages in FirmIdentityProblems and MissingForControlFile,
    // and length is the limit FirmIdentityProblems enforces.
    static const QList<FirmIdentityField> fields{
        {QStringLiteral("NazwaPelna"), QStringLiteral("name"), QStringLiteral("Pełna nazwa"), 120,
         &FirmIdentity::fullName},
        {QStringLiteral("NIP"), QStringLiteral("nip"), QStringLiteral("NIP"), 13,
         &FirmIdentity::nip},
        {QStringLiteral("REGON"), QStringLiteral("regon"), QStringLiteral("REGON"), 14,
         &FirmIdentity::regon},
        {QStringLiteral("KOD_US"), QStringLiteral("tax-office"),
         QStringLiteral("Kod urzędu skarbowego"), 4, &FirmIdentity::taxOffice},
        {QStringLiteral("Wojewodztwo"), QStringLiteral("province"), QStringLiteral("Województwo"),
         30, &FirmIdentity::province},
        {QStringLiteral("Powiat"), QStringLiteral("county"), QStringLiteral("Powiat"), 30,
         &FirmIdentity::county},
        {QStringLiteral("Gmina"), QStringLiteral("commune"), QStringLiteral("Gmina"), 30,
         &FirmIdentity::commune},
        {QStringLiteral("Miejscowosc"), QStringLiteral("city"), QStringLiteral("Miejscowość"), 40,
         &FirmIdentity::city},
        {QStringLiteral("Ulica"), QStringLiteral("street"), QStringLiteral("Ulica"), 40,
         &FirmIdentity::street},
        {QStringLiteral("Dom"), QStringLiteral("house"), QStringLiteral("Numer domu"), 9,
         &FirmIdentity::house},
        {QStringLiteral("Lokal"), QStringLiteral("flat"), QStringLiteral("Numer lokalu"), 10,
         &FirmIdentity::flat},
        {QStringLiteral("KodPocztowy"), QStringLiteral("postcode"), QStringLiteral("Kod pocztowy"),
         6, &FirmIdentity::postcode},
    };
    return fields;
}

QString NormalizedNip(const QString& nip)
{
    QString out = nip.trimmed().toUpper();
    // "pl 123-45 67" becomes "1234567": trimmed, upper-cased, prefix cut, then dashes and spaces
    // removed.
    if (out.startsWith(QLatin1String("PL")))
        out = out.mid(2);
    out.remove(QLatin1Char('-'));
    out.remove(QLatin1Char(' '));
    return out;
}

std::optional<QString> NipProblem(const QString& nip)
{
    if (nip.size() != 10 || !allDigits(nip))
        return QStringLiteral("NIP musi składać się z 10 cyfr.");
    if (nip.at(0) == QLatin1Char('0'))
        return QStringLiteral("NIP nie może zaczynać się od zera.");
    // The weights apply to the first nine digits, and the tenth must equal their sum modulo 11.
    if (!checkDigitMatches(nip, {6, 5, 7, 2, 3, 4, 5, 6, 7}, false))
        return QStringLiteral("NIP %1 ma błędną cyfrę kontrolną.").arg(nip);
    return std::nullopt;
}

std::optional<QString> RegonProblem(const QString& regon)
{
    if ((regon.size() != 9 && regon.size() != 14) || !allDigits(regon))
        return QStringLiteral("REGON musi składać się z 9 albo 14 cyfr.");
    const QList<int> nine{8, 9, 2, 3, 4, 5, 6, 7};
    const QList<int> fourteen{2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
    // The first nine digits are checked on their own even for a 14-digit REGON. Its thirteen
    // weights then check the fourteenth digit over the whole number.
    if (!checkDigitMatches(regon.left(9), nine, true) ||
        (regon.size() == 14 && !checkDigitMatches(regon, fourteen, true)))
        return QStringLiteral("REGON %1 ma błędną cyfrę kontrolną.").arg(regon);
    return std::nullopt;
}

std::optional<QString> TaxOfficeProblem(const QString& code)
{
    if (code.size() != 4 || !allDigits(code))
        return QStringLiteral("Kod urzędu skarbowego musi składać się z 4 cyfr.");
    return std::nullopt;
}

std::optional<QString> PostcodeProblem(const QString& postcode)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}-\\d{3}$"));
    if (!pattern.match(postcode).hasMatch())
        return QStringLiteral("Kod pocztowy należy podać w postaci 00-000.");
    return std::nullopt;
}

QStringList FirmIdentityProblems(const FirmIdentity& firm)
{
    QStringList out;
    for (const FirmIdentityField& f : FirmIdentityFields()) {
        // Every field, empty or not, gets the length and control-character check, with at most one
        // of the two messages per field.
        const QString& value = firm.*f.member;
        if (value.size() > f.length)
            out << QStringLiteral("%1: tekst dłuższy niż %2 znaków.").arg(f.label).arg(f.length);
        else if (!IsPlainLine(value))
            out << QStringLiteral("%1: tekst zawiera znak sterujący.").arg(f.label);
    }
    // Runs a check only on a non-empty value, so optional fields left blank raise no number
    // problems. Values are checked as stored, not normalized.
    const auto add = [&out](const QString& value, auto check) {
        if (value.isEmpty())
            return;
        if (const auto problem = check(value))
            out << *problem;
    };
    add(firm.nip, NipProblem);
    add(firm.regon, RegonProblem);
    add(firm.taxOffice, TaxOfficeProblem);
    add(firm.postcode, PostcodeProblem);
    return out;
}

QStringList MissingForControlFile(const FirmIdentity& firm)
{
    QStringList out;
    for (const FirmIdentityField& f : FirmIdentityFields()) {
        // REGON, street and flat may be blank; every other field counts as missing when it is
        // empty after trimming.
        const bool optional = f.member == &FirmIdentity::regon ||
                              f.member == &FirmIdentity::street || f.member == &FirmIdentity::flat;
        if (!optional && (firm.*f.member).trimmed().isEmpty())
            out << QStringLiteral("Brak danych firmy: %1 (uzupełnij: vornst-admin firm set %2 "
                                  "--%3 …).")
                       .arg(f.label)
                       .arg(firm.number)
                       .arg(f.option);
    }
    // Missing fields come before the value problems of FirmIdentityProblems.
    return out + FirmIdentityProblems(firm);
}

} // namespace vorn
