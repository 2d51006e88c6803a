#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

namespace vorn {

// One variable part of a mask: a run of its sign is replaced by its value. The value comes
// from the parameter itself or, with an automatic source, from the mask's date.
struct MaskParameter
{
    enum class Source
    {
        None,
        Year,
        Month,
        Day
    };
    enum class Keep
    {
        End,      // a value longer than its run loses its first characters
        Beginning // ... or its last ones
    };

    QString name;
    QChar sign;
    QString value;
    Source source = Source::None;
    QChar pad = QLatin1Char('0');
    bool noPadding = false;
    bool keepWhole = false; // never cut to the run's length
    Keep keep = Keep::End;
};

// Fills a mask: every run of equal characters that is the sign of a parameter becomes the
// parameter's value cut and padded to the run's length as the parameter says; any other
// character is copied. When two parameters share a sign the later one counts. Automatic
// values come from the date, today when it is null.
QString EvaluateMask(const QString& mask, const QList<MaskParameter>& parameters,
                     const QDate& date = {});

} // namespace vorn
