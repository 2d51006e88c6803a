/*
 * Stateless helpers for month and year bounds, month arithmetic, and the program's fixed
 * dd-MM-yyyy text form of dates.
 */
#include "common/Dates.h"

#include <QRegularExpression>

namespace vorn {

DateRange MonthBounds(QDate date)
{
    if (!date.isValid())
        date = QDate::currentDate();
    const QDate first = date.addDays(1 - date.day());
    QDate d = first;
    // Steps from the first day until the month changes, at most 31 times. For February 2024 this
    // stops on 1 March, so last is 29 February.
    for (int i = 0; i < 31 && d.month() == first.month(); ++i)
        d = d.addDays(1);
    return {first, d.addDays(-1)};
}

DateRange YearBounds(QDate date)
{
    if (!date.isValid())
        date = QDate::currentDate();
    return {QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)};
}

bool SameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

int MonthSpan(const QDate& from, const QDate& to)
{
    if (from >= to)
        return -1;
    if (SameMonth(from, to))
        return 0;
    // 15 Nov 2024 to 3 Feb 2025 gives 12 + (2 - 11) + 1 = 4, counting November to February
    // inclusive.
    return (to.year() - from.year()) * 12 + (to.month() - from.month()) + 1;
}

void NextMonth(int& month, int& year)
{
    // Any month of 12 or more wraps to January of the next year.
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

QString FormatDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

QDate ParseDate(const QString& text)
{
    // Unlike ParseTypedDate, only '-' separates here; whitespace around the date is allowed.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace vorn
