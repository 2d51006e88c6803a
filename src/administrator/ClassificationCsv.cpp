/*
 * Reads a classification CSV of fixed-asset groups (Symbol;Nazwa;StopOd;StopDo) into entries, with
 * one Polish reason for each refused line. It merges entries into one of the known classification
 * tables of the global database by symbol: known symbols are updated and new ones inserted. Every
 * row's parent is then set to the row whose symbol is its longest proper prefix. The file shipped
 * in the Qt resources feeds both the fill of empty tables and an upgrade step that adds missing
 * symbols. Description files are copied beside the database only when absent.
 */
#include "administrator/ClassificationCsv.h"

#include "administrator/TableRows.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "common/TextChecks.h"
#include "register/ClassificationVersions.h"
#include "register/RegisterFile.h"
#include "store/Database.h"
#include "store/HighestId.h"
#include "store/Tables.h"
#include "store/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace vorn::admin {

namespace {

// checkLine applies these limits to the trimmed fields, counted in UTF-16 code units as
// QString::size counts them.
constexpr int kMaxSymbol = 4;
constexpr int kMaxName = 255;

// An empty field is no rate; anything else must be a number.
std::optional<double> parseRate(const QString& field, bool* ok)
{
    *ok = true;
    // A blank or all-space field gives no rate with ok still true, so the column is stored as a
    // typed NULL (see rate).
    if (field.trimmed().isEmpty())
        return std::nullopt;
    // The form amounts take: a sign, digits, one decimal comma or dot; no exponent, "nan" or
    // "inf", which a general number reader takes.
    double value = 0;
    *ok = ParseAmount(field, &value);
    if (!*ok)
        return std::nullopt;
    return value;
}

// The reason a line is refused; empty when it is good.
QString checkLine(const QStringList& fields, ClassificationEntry* entry)
{
    // Checks run in a fixed order and the first failure is the reason. entry is filled as the
    // checks go, so on refusal it may hold partial values, which the caller discards.
    if (fields.size() != 4)
        return QStringLiteral("oczekiwano 4 pól (Symbol;Nazwa;StopOd;StopDo), jest %1")
            .arg(fields.size());
    entry->symbol = fields[0].trimmed();
    entry->name = fields[1].trimmed();
    if (entry->symbol.isEmpty())
        return QStringLiteral("brak symbolu");
    if (entry->symbol.size() > kMaxSymbol)
        return QStringLiteral("symbol \"%1\" ma więcej niż %2 znaki")
            .arg(entry->symbol)
            .arg(kMaxSymbol);
    for (const QChar c : entry->symbol)
        if (c.isSpace())
            return QStringLiteral("symbol \"%1\" zawiera odstęp").arg(entry->symbol);
    if (!IsPlainLine(entry->symbol) || !IsPlainLine(entry->name))
        return QStringLiteral("znak sterujący w symbolu lub nazwie");
    if (entry->name.isEmpty())
        return QStringLiteral("brak nazwy grupy");
    if (entry->name.size() > kMaxName)
        return QStringLiteral("nazwa ma więcej niż %1 znaków").arg(kMaxName);
    bool ok = false;
    entry->minRate = parseRate(fields[2], &ok);
    if (!ok)
        return QStringLiteral("stawka minimalna \"%1\" nie jest liczbą").arg(fields[2].trimmed());
    entry->maxRate = parseRate(fields[3], &ok);
    if (!ok)
        return QStringLiteral("stawka maksymalna \"%1\" nie jest liczbą").arg(fields[3].trimmed());
    // Each rate may be absent, and the min/max comparison applies only when both are present, so
    // "3;Nazwa;20;" passes with no upper bound.
    if (entry->minRate && *entry->minRate < 0)
        return QStringLiteral("ujemna stawka minimalna");
    if (entry->maxRate && *entry->maxRate < 0)
        return QStringLiteral("ujemna stawka maksymalna");
    if (entry->minRate && entry->maxRate && *entry->minRate > *entry->maxRate)
        return QStringLiteral("stawka minimalna przekracza maksymalną");
    return {};
}

// Compares the first field with Symbol ignoring case; the caller applies this only to the first
// record.
bool isHeader(const QStringList& fields)
{
    return !fields.isEmpty() &&
           fields.first().trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QVariant rate(const std::optional<double>& value)
{
    // An absent rate becomes a null QVariant of Double type rather than an invalid QVariant, so
    // the bound parameter is NULL but still typed.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QList<ClassificationEntry> shippedEntries()
{
    // The shipped file must parse without a single error; the first one is reported and nothing is
    // merged.
    const ClassificationFile shipped = ParseClassificationCsv(ShippedClassification());
    if (!shipped.errors.isEmpty())
        throw DataError(QStringLiteral("Wbudowany plik klasyfikacji jest uszkodzony: ") +
                        shipped.errors.first());
    return shipped.entries;
}

// MergeClassification within the caller's transaction.
ClassificationMerge mergeInto(Database& global, const QString& table,
                              const QList<ClassificationEntry>& entries)
{
    ClassificationMerge result;
    QHash<QString, qint64> ids;
    // Existing rows are indexed by trimmed symbol, read back under the key SYMBOL. If the table
    // repeats a symbol, the last ID read wins.
    for (const Row& row : global.rows(QStringLiteral("SELECT ID, Symbol FROM %1").arg(table)))
        ids.insert(row.str(QStringLiteral("SYMBOL")).trimmed(), row.integer(QStringLiteral("ID")));
    qint64 nextId = NextFreeId(global, table);
    for (const ClassificationEntry& e : entries) {
        QVariantMap values{{QStringLiteral("Nazwa"), e.name},
                           {QStringLiteral("StopOd"), rate(e.minRate)},
                           {QStringLiteral("StopDo"), rate(e.maxRate)},
                           {QStringLiteral("Symbol"), e.symbol}};
        if (const auto it = ids.constFind(e.symbol); it != ids.constEnd()) {
            values.insert(QStringLiteral("ID"), *it);
            global.exec(QStringLiteral("UPDATE %1 SET Nazwa=:Nazwa, StopOd=:StopOd, "
                                       "StopDo=:StopDo, Symbol=:Symbol WHERE ID=:ID")
                            .arg(table),
                        values);
            ++result.updated;
        } else {
            values.insert(QStringLiteral("ID"), nextId);
            values.insert(QStringLiteral("IDParent"), -1);
            InsertRow(global, table, values);
            // Recording the new symbol lets a repeated symbol later in entries update this row
            // instead of inserting it again. It also lets the parent pass below see the row.
            ids.insert(e.symbol, nextId++);
            ++result.added;
        }
    }
    // The second pass covers every symbol, old and new, and takes as parent the longest proper
    // prefix present. For example, 101 gets 10 if it exists, otherwise 1, otherwise -1. Every row
    // is rewritten, so rows absent from entries are re-parented too.
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
        int parent = -1;
        QString up = it.key();
        for (up.chop(1); !up.isEmpty(); up.chop(1)) {
            if (const auto p = ids.constFind(up); p != ids.constEnd()) {
                parent = *p;
                break;
            }
        }
        global.exec(QStringLiteral("UPDATE %1 SET IDParent=:p WHERE ID=:id").arg(table),
                    {{QStringLiteral("p"), parent}, {QStringLiteral("id"), it.value()}});
    }
    return result;
}

} // namespace

ClassificationFile ParseClassificationCsv(const QByteArray& data)
{
    ClassificationFile out;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    // Any invalid UTF-8 byte rejects the whole file with one error and no entries.
    if (utf8.hasError()) {
        out.errors << QStringLiteral("plik nie jest zapisany w kodowaniu UTF-8");
        return out;
    }
    QHash<QString, int> seen;
    // firstContent is true only for the first record, so only that record can be a header. The
    // byte-order mark is dropped before splitting so that the record's first field can still read
    // Symbol.
    bool firstContent = true;
    // Fields are split as in every ";" file of the register: a name in quotation marks may
    // hold a ";" and doubled marks, as spreadsheets write it.
    for (const FileRecord& record :
         SplitRecords(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text)) {
        const QStringList& fields = record.fields;
        const bool header = firstContent && isHeader(fields);
        firstContent = false;
        if (header)
            continue;
        const int lineNumber = record.line;
        ClassificationEntry entry;
        // A record whose quotation mark stays open to the end of the file is refused without
        // checking its fields.
        QString reason = record.openQuote
                             ? QStringLiteral("cudzysłów nie został zamknięty do końca pliku")
                             : checkLine(fields, &entry);
        // Duplicates are checked only against accepted lines, so a refused line's symbol may
        // appear again. The message gives the line of the first accepted occurrence.
        if (reason.isEmpty() && seen.contains(entry.symbol))
            reason = QStringLiteral("symbol \"%1\" powtórzony (pierwszy raz w wierszu %2)")
                         .arg(entry.symbol)
                         .arg(seen.value(entry.symbol));
        if (!reason.isEmpty()) {
            out.errors << QStringLiteral("wiersz %1: %2").arg(lineNumber).arg(reason);
            continue;
        }
        seen.insert(entry.symbol, lineNumber);
        out.entries << entry;
    }
    return out;
}

ClassificationMerge MergeClassification(Database& global, const QString& table,
                                        const QList<ClassificationEntry>& entries)
{
    // Only tables listed in ClassificationVersions are accepted, since the table name is spliced
    // into the SQL text.
    bool known = false;
    for (const ClassificationVersion& v : ClassificationVersions())
        known = known || v.table == table;
    if (!known)
        throw DataError(QStringLiteral("Nieznana tabela klasyfikacji: ") + table);
    WriteTransaction tx(global);
    const ClassificationMerge result = mergeInto(global, table, entries);
    tx.commit();
    return result;
}

QStringList FillShippedClassification(Database& global)
{
    QStringList done;
    const QList<ClassificationEntry> shipped = shippedEntries();
    for (const ClassificationVersion& v : ClassificationVersions()) {
        // A table that is missing or already holds any row is left alone, so the shipped file
        // fills a table only while it is empty. Each table is merged in its own transaction.
        if (!global.hasTable(v.table) ||
            global.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v.table)).toInt() > 0)
            continue;
        const ClassificationMerge merged = MergeClassification(global, v.table, shipped);
        done << QStringLiteral("Tabela %1 (\"%2\"): %3 pozycji klasyfikacji środków trwałych.")
                    .arg(v.table, v.name)
                    .arg(merged.added);
    }
    return done;
}

StepContents ShippedClassificationSteps(QStringList& done)
{
    // Adds only the symbols absent from the 2016 table, calling mergeInto with no WriteTransaction
    // of its own. Existing rows keep their names and rates, but all parents are recomputed.
    const auto addMissing = [&done](Database& global) {
        const QString table = tables::Classification2016;
        QSet<QString> present;
        for (const Row& row : global.rows(QStringLiteral("SELECT Symbol FROM %1").arg(table)))
            present.insert(row.str(QStringLiteral("SYMBOL")).trimmed());
        QList<ClassificationEntry> missing;
        for (const ClassificationEntry& e : shippedEntries())
            if (!present.contains(e.symbol))
                missing << e;
        const ClassificationMerge merged = mergeInto(global, table, missing);
        done << QStringLiteral("Tabela %1: dodano symboli klasyfikacji: %2.")
                    .arg(table)
                    .arg(merged.added);
    };
    // Registered as step 3. done is captured by reference, so the caller's list must outlive the
    // step.
    return {{3, addMissing}};
}

QStringList InstallClassificationDescriptions(const QString& globalFolder)
{
    QStringList done;
    for (const ClassificationVersion& v : ClassificationVersions()) {
        if (v.descriptionFile.isEmpty())
            continue;
        const QString target = QDir(globalFolder).filePath(v.descriptionFile);
        QFile shipped(QStringLiteral(":/data/") + v.descriptionFile);
        // An existing target is never overwritten, and a version with no shipped resource is
        // skipped without a message.
        if (QFileInfo::exists(target) || !shipped.exists())
            continue;
        if (!shipped.copy(target))
            throw DataError(QStringLiteral("Nie można zapisać pliku: ") + target);
        // Sets owner read-write and group/other read; a copy from Qt resources would otherwise
        // keep the resource's read-only mode.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
        done << QStringLiteral("Opis tabeli \"%1\": %2.").arg(v.name, target);
    }
    return done;
}

QByteArray ShippedClassification()
{
    QFile file(QStringLiteral(":/data/kst2016.csv"));
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Brak wbudowanego pliku klasyfikacji środków trwałych."));
    return file.readAll();
}

} // namespace vorn::admin
