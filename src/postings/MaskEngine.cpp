/*
 * Expands a mask by splitting it into runs of equal characters and replacing each run whose
 * character is a parameter's sign with that parameter's value, fitted to the run's length; any
 * other run is copied unchanged.
 */
#include "postings/MaskEngine.h"

namespace vorn {

namespace {

// Scans every parameter without stopping, so when two share a sign the last one in the list is
// returned.
const MaskParameter* parameterOf(const QList<MaskParameter>& parameters, QChar sign)
{
    const MaskParameter* found = nullptr;
    for (const MaskParameter& p : parameters)
        if (p.sign == sign)
            found = &p;
    return found;
}

QString valueOf(const MaskParameter& p, const QDate& date)
{
    const QDate d = date.isNull() ? QDate::currentDate() : date;
    switch (p.source) {
    case MaskParameter::Source::None:
        return p.value;
    case MaskParameter::Source::Year:
        return QString::number(d.year());
    case MaskParameter::Source::Month:
        return QString::number(d.month());
    case MaskParameter::Source::Day:
        return QString::number(d.day());
    }
    return p.value;
}

// Cutting comes before padding: year 2003 in a run "$$" keeping the end gives "03", and month 5 in
// a run "@@" padded with "0" gives "05".
QString fitToRun(const MaskParameter& p, QString value, qsizetype run)
{
    if (!p.keepWhole && value.size() > run)
        value = p.keep == MaskParameter::Keep::Beginning ? value.left(run) : value.right(run);
    if (!p.noPadding && value.size() < run)
        value.prepend(QString(run - value.size(), p.pad));
    return value;
}

} // namespace

QString EvaluateMask(const QString& mask, const QList<MaskParameter>& parameters, const QDate& date)
{
    QString out;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        qsizetype end = i + 1;
        while (end < mask.size() && mask.at(end) == c)
            ++end;
        const qsizetype run = end - i;
        if (const MaskParameter* p = parameterOf(parameters, c))
            out += fitToRun(*p, valueOf(*p, date), run);
        else
            out += mask.mid(i, run);
        i = end;
    }
    return out;
}

} // namespace vorn
