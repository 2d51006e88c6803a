/*
 * Saves a report's laid-out pages to a binary file and loads them back, using QDataStream. The
 * file holds a magic number and a version, the title, and then, for each page, its paper followed
 * by its texts, lines and boxes, each list preceded by a qint32 count. SavePageFile writes through
 * QSaveFile, so the target file is replaced only when commit succeeds. LoadPageFile reads the
 * fields in exactly the order SavePageFile writes them, so any change to one must be made in the
 * other. It refuses files with a different magic number or version, counts that cannot fit in the
 * bytes left, and bytes left over after the last page.
 */
#include "reports/PageFile.h"

#include "common/Errors.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace vorn {

namespace {

constexpr quint32 kMagic = 0x56525031; // "VRP1"
// A file with any other version is refused on loading.
constexpr quint16 kVersion = 1;

// The one message used for every file that is malformed or of another kind.
QString notAPageFile(const QString& path)
{
    return QStringLiteral("Plik %1 nie jest zapisanym raportem.").arg(path);
}

// Writes the font's fields in the order that read() expects.
void write(QDataStream& out, const ReportFont& f)
{
    out << f.size << f.bold << f.italic;
}

void read(QDataStream& in, ReportFont& f)
{
    in >> f.size >> f.bold >> f.italic;
}

// A count read from the file, refused when it could not fit in what is left of it.
qint32 readCount(QDataStream& in, qint64 itemBytes, const QString& path)
{
    // n stays 0 if the read fails. The status check below catches that case.
    qint32 n = 0;
    in >> n;
    const qint64 left = in.device()->bytesAvailable();
    // The count is refused when it is negative or cannot fit in what is left of the file. For
    // example, 10 texts need at least 500 bytes, so with 300 bytes left the load stops before the
    // loader reserves memory or loops.
    if (in.status() != QDataStream::Ok || n < 0 || qint64(n) * itemBytes > left)
        throw DataError(notAPageFile(path));
    return n;
}

} // namespace

void SavePageFile(const QString& path, const SavedReport& report)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(path));
    QDataStream out(&file);
    // The stream version is fixed on both sides, so how Qt types are encoded does not depend on
    // the Qt version running.
    out.setVersion(QDataStream::Qt_6_0);
    // Each count is written as qint32 because readCount reads a qint32.
    out << kMagic << kVersion << report.title << qint32(report.pages.size());
    for (const ReportPage& page : report.pages) {
        out << page.paper << qint32(page.texts.size());
        for (const TextItem& t : page.texts) {
            // The flags are written as qint32; the loader reads them into a qint32 and assigns
            // them back.
            out << t.box << t.text << qint32(t.flags);
            write(out, t.font);
        }
        out << qint32(page.lines.size());
        for (const LineItem& l : page.lines)
            out << l.line << l.width << l.dotted;
        out << qint32(page.boxes.size());
        for (const BoxItem& b : page.boxes)
            out << b.box << b.width << b.shaded;
    }
    // Both a stream error and a failed commit are reported. Without a commit, QSaveFile discards
    // its temporary file and leaves the old file untouched.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw DataError(QStringLiteral("Nie można zapisać pliku %1.").arg(path));
}

SavedReport LoadPageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Nie można odczytać pliku %1.").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // The magic number and version are checked before anything else is read.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        throw DataError(notAPageFile(path));
    SavedReport report;
    in >> report.title;
    // The smallest encoded sizes of a page, a text, a line and a box.
    const qint32 pages = readCount(in, 28, path);
    for (qint32 p = 0; p < pages; ++p) {
        ReportPage page;
        in >> page.paper;
        const qint32 texts = readCount(in, 50, path);
        // Reserving is done only after readCount has checked the count against the bytes left.
        page.texts.reserve(texts);
        for (qint32 i = 0; i < texts; ++i) {
            TextItem t;
            qint32 flags = 0;
            in >> t.box >> t.text >> flags;
            t.flags = flags;
            read(in, t.font);
            page.texts.append(t);
        }
        const qint32 lines = readCount(in, 41, path);
        for (qint32 i = 0; i < lines; ++i) {
            LineItem l;
            in >> l.line >> l.width >> l.dotted;
            page.lines.append(l);
        }
        const qint32 boxes = readCount(in, 41, path);
        for (qint32 i = 0; i < boxes; ++i) {
            BoxItem b;
            in >> b.box >> b.width >> b.shaded;
            page.boxes.append(b);
        }
        // The status is checked after each page, so a corrupt page stops the load at that point.
        if (in.status() != QDataStream::Ok)
            throw DataError(notAPageFile(path));
        report.pages.append(page);
    }
    // Trailing bytes after the last page make the file invalid.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw DataError(notAPageFile(path));
    return report;
}

} // namespace vorn
