#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

// How the bytes of a register file were read.
enum class RegisterEncoding
{
    Utf8,
    Windows1250
};

struct RegisterText
{
    QString text;
    RegisterEncoding encoding = RegisterEncoding::Utf8;
    // A UTF-8 file broken by a byte that is no part of UTF-8: the line of the first such byte
    // (from 1) and the byte; the text is empty then.
    int strayLine = 0;
    unsigned char strayByte = 0;
};

// The text of a file written by another program: UTF-8 (with or without its mark) when the
// bytes are valid UTF-8; Windows-1250, the code page of Polish Windows programs, when they hold
// no UTF-8 sequence of a letter or a punctuation mark at all; otherwise the file is UTF-8 with
// a stray byte, and is not read (read as Windows-1250 its letters would be stored garbled).
RegisterText DecodeRegisterText(const QByteArray& bytes);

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
