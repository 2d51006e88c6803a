#include "common/Money.h"

#include "common/Errors.h"

#include <cmath>

namespace vorn {

double RoundAmount(int decimals, long double value)
{
    long double factor = 1.0L;
    // Only the magnitude of decimals counts, so RoundAmount(-2, x) scales by 100 just as
    // RoundAmount(2, x) does.
    for (int i = 0, n = decimals < 0 ? -decimals : decimals; i < n; ++i)
        factor *= 10.0L;
    const long double scaled = value * factor;
    const long double whole = std::trunc(scaled);
    const double fraction = static_cast<double>(std::fabs(scaled - whole));
    // A fraction below 0.5 by more than 1e-8 truncates; anything else moves one unit away from
    // zero, so 0.4999999999 left by float noise still rounds up. Example: 2.345 at 2 decimals
    // scales to about 234.5, so it becomes 235 / 100 = 2.35; -2.345 gives -235 / 100 = -2.35.
    if (fraction - 0.5 < -0.00000001)
        return static_cast<double>(whole / factor);
    if (scaled > 0)
        return static_cast<double>((whole + 1.0L) / factor);
    return static_cast<double>((whole - 1.0L) / factor);
}

namespace {

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A space goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}

// Whole and hundredths parts of |value| rounded to the grosz, as digit strings.
void splitAmount(double value, QString* whole, QString* cents, bool* negative)
{
    const double rounded = RoundAmount(2, value);
    // Hundredths as an integer: the rounded value is within float noise of a whole grosz.
    const long long c = std::llround(std::fabs(rounded) * 100.0);
    *whole = QString::number(c / 100);
    *cents = QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
    *negative = c != 0 && rounded < 0;
}

} // namespace

QString FormatAmount(double value)
{
    QString whole, cents;
    bool negative = false;
    splitAmount(value, &whole, &cents, &negative);
    // The sign comes from the rounded grosze, so -0.004 prints "0,00" and not "-0,00".
    return (negative ? QStringLiteral("-") : QString()) + groupDigits(whole) + QLatin1Char(',') +
           cents;
}

QString FormatAmountEdit(double value)
{
    QString whole, cents;
    bool negative = false;
    splitAmount(value, &whole, &cents, &negative);
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + cents;
}

bool ParseAmount(const QString& text, double* value)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        ++i;
    int digits = 0, dots = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && ++dots == 1)
            continue;
        else
            return false;
    }
    // A sign or a dot with no digits is refused here.
    if (digits == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool IsMoney(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > kMaxAmount)
        return false;
    const double cents = value * 100.0;
    // Multiplying by 100 carries binary noise (0.29 * 100 is not exactly 29), so a difference
    // below 1e-6 grosz counts as a whole grosz.
    return std::fabs(cents - std::round(cents)) < 1e-6;
}

std::optional<double> ParseAmountField(const QString& text)
{
    // Text that is only whitespace counts as empty and clears the field.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    double value = 0;
    // Any other text that ParseAmount refuses becomes ValidationError(kBadValue). An accepted
    // value is returned unrounded.
    if (!ParseAmount(text.trimmed(), &value))
        throw ValidationError(kBadValue);
    return value;
}

} // namespace vorn
