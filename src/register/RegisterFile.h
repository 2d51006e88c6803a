#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

// The text of a file written by another program: UTF-8 (with or without its mark) when the
// bytes are valid UTF-8, otherwise Windows-1250, the code page of Polish Windows programs.
QString DecodeRegisterText(const QByteArray& bytes);

// One record of a ";"-separated file: its fields and the line it starts on (from 1).
struct FileRecord
{
    int line = 0;
    QStringList fields;
    // The file ended inside a quoted field of this record: its last field swallowed the
    // rest of the file, so the record is not what the file's author meant.
    bool openQuote = false;
};

// The records of ";"-separated text. A field in double quotation marks may hold ";", line
// breaks and doubled quotation marks; blank lines are skipped but counted.
QList<FileRecord> SplitRecords(const QString& text);

} // namespace vorn
