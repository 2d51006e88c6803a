#pragma once

#include "common/Row.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

namespace vorn::cli {

// Reads typed values out of a JSON input. Every failure throws ValidationError with a
// message that names the offending place, e.g. "asset.STAWKA".
class JsonInput
{
public:
    // One JSON object; text that is not JSON is refused with the place and the fault in
    // Polish ("niepoprawny JSON na wejściu (wiersz 2, znak 7): brak przecinka ...").
    static QJsonObject parseObject(const QByteArray& text);

    // Refuses a key of the object that is not among the known ones ("nieznane pole").
    static void onlyFields(const QJsonObject& object, const QStringList& known,
                           const QString& where);
    static QJsonValue required(const QJsonObject& object, const QString& key, const QString& where);
    static int integer(const QJsonValue& value, const QString& where);
    static double number(const QJsonValue& value, const QString& where);
    static QString text(const QJsonValue& value, const QString& where);
    static QDate date(const QJsonValue& value, const QString& where);
    static QJsonObject object(const QJsonValue& value, const QString& where);
    static QJsonArray array(const QJsonValue& value, const QString& where);

    // A row of `table` (a name from store/Tables.h): every key a column of the table's
    // declared layout, every value null or of the column's type.
    static Row row(const QJsonValue& value, const QString& table, const QString& where);
};

} // namespace vorn::cli
