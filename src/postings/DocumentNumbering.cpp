/*
 * Fixes and formats document numbers from the numbering records kept in the document symbols
 * table. A record is read by symbol or by name, a kind is mapped to its table, counter and
 * columns, and a number is formatted through the record's mask from the year, month, day and
 * running number. The next number is the highest NUMER stored in the numbering period plus one, or
 * the start number when the period has none; the period is the month for monthly records and the
 * fiscal year otherwise. AppendNumberedDocument appends a row carrying the typed number and
 * registers a completion that fixes the numbers of the new rows inside the save. RenumberDocuments
 * rewrites a year's stored numbers after a record is edited and must run inside a transaction.
 */
#include "postings/DocumentNumbering.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "postings/DocumentSymbols.h"
#include "postings/MaskEngine.h"
#include "store/CheckReport.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/Tables.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

const QString kYes = QStringLiteral("T");
const QString kNo = QStringLiteral("N");

// Takes the first matching record by ID. The column name goes into the statement text, while the
// kind is bound as a parameter.
std::optional<NumberingRecord> findBy(Database& firm, const QString& column, const QString& kind)
{
    const std::optional<Row> row =
        firm.firstRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = :kind ORDER BY ID")
                          .arg(tables::DocumentSymbols, column),
                      {{QStringLiteral("kind"), kind}}, FindTable(tables::DocumentSymbols));
    if (!row)
        return std::nullopt;
    return NumberingRecord::fromRow(*row);
}

// These parameters get only a source and no value, unlike the running number in
// FormatDocumentNumber, which carries its own value.
MaskParameter dateParameter(const char* name, char sign, MaskParameter::Source source)
{
    MaskParameter p;
    p.name = QString::fromLatin1(name);
    p.sign = QLatin1Char(sign);
    p.source = source;
    return p;
}

// The highest running number stored for the kind in the period; none when the period has
// no document yet.
std::optional<qint64> highestNumber(Database& firm, const DocumentTable& t, const DateRange& period)
{
    QString sql = QStringLiteral("SELECT MAX(NUMER) FROM %1 WHERE DATAWYST >= :first AND "
                                 "DATAWYST <= :last")
                      .arg(t.table);
    QVariantMap params{{QStringLiteral("first"), period.first},
                       {QStringLiteral("last"), period.last}};
    // A table without a symbol column, such as the order table, is not filtered by kind, so the
    // maximum runs over all of that table's documents in the period.
    if (!t.symbolField.isEmpty()) {
        sql += QStringLiteral(" AND %1 = :kind").arg(t.symbolField);
        params.insert(QStringLiteral("kind"), t.kind);
    }
    // MAX over no rows gives NULL, which becomes nullopt, so callers fall back to the start
    // number.
    const QVariant v = firm.scalar(sql, params);
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// The texts among `texts` that documents of the table already carry (besides the
// documents `except`); one statement for many texts, so a save of many documents reads the
// table a few times, not once per document.
QSet<QString> takenNumbers(Database& firm, const DocumentTable& t, const QStringList& texts,
                           const QSet<qint64>& except = {})
{
    // Texts are bound in batches of 500 parameters. For example, 1200 texts give three statements
    // of 500, 500 and 200, and the parameter names restart at t0 in each batch. Empty input runs
    // no statement and returns an empty set.
    constexpr int kChunk = 500;
    QSet<QString> taken;
    for (qsizetype from = 0; from < texts.size(); from += kChunk) {
        QVariantMap params;
        QStringList names;
        for (qsizetype i = from; i < std::min(texts.size(), from + kChunk); ++i) {
            const QString name = QStringLiteral("t%1").arg(i - from);
            names << QLatin1Char(':') + name;
            params.insert(name, texts.at(i));
        }
        const QList<Row> rows =
            firm.rows(QStringLiteral("SELECT ID, NUMERDOK FROM %1 WHERE NUMERDOK IN (%2)")
                          .arg(t.table, names.join(QLatin1Char(','))),
                      params);
        // The match is on NUMERDOK across the whole table, whatever the kind. Rows in except are
        // ignored so that documents which already carry the new text do not count against
        // themselves.
        for (const Row& r : rows)
            if (!except.contains(r.integer(QStringLiteral("ID"))))
                taken.insert(r.str(QStringLiteral("NUMERDOK")));
    }
    return taken;
}

// A formatted number longer than kDocumentNumberLength refuses the operation, and the refusal
// quotes the text.
void checkLength(const QString& text)
{
    if (text.size() > kDocumentNumberLength)
        throw ValidationError(kDocumentNumberTooLong.arg(text));
}

// Fixes the numbers of the documents appended to the set since its last save, in the
// order they were appended. Runs inside the save's transaction, where no other workstation
// writes: the highest number of each period is read once and counted on from there.
void numberNewDocuments(Database& firm, const FiscalYearContext& year, RowSet& documents)
{
    // Records are read once per kind, and the highest number is kept per kind and per first day of
    // the period, in ISO form.
    QMap<QString, NumberingRecord> records;
    QMap<QString, std::optional<qint64>> highest; // kind + first day of the period
    QStringList texts;
    QSet<QString> given; // the texts, to find a repeat without going through them all
    QList<std::pair<int, qint64>> numbers;
    std::optional<DocumentTable> table;
    for (int i = 0; i < documents.size(); ++i) {
        if (!documents.isNew(i))
            continue;
        const Row row = documents.at(i);
        const QString kind = row.str(QStringLiteral("SYMBOL"));
        // The table comes from the first new row and is locked before any highest number is read,
        // so the counting below sees no concurrent inserts.
        if (!table) {
            table = DocumentTableOf(kind);
            firm.lockTable(table->table);
        }
        if (!records.contains(kind)) {
            const std::optional<NumberingRecord> record = FindNumberingBySymbol(firm, kind);
            // A missing record, an empty mask or a missing start number refuses the whole save.
            if (!record || record->mask.isEmpty() || !record->startNumber)
                throw ValidationError(kNoDocumentNumber);
            records.insert(kind, *record);
        }
        const NumberingRecord& record = records[kind];
        const QDate date = row.date(QStringLiteral("DATAWYST"));
        qint64 number = row.integer(QStringLiteral("NUMER"));
        // Manual numbering keeps the typed NUMER. Automatic numbering counts on from the stored
        // maximum: with 7 stored, the first new row gets 8, and the update below gives the next
        // row 9. In an empty period with start 1, the rows get 1, then 2.
        if (record.automatic()) {
            const DateRange period = NumberingPeriod(record, date, year);
            const QString key = kind + period.first.toString(Qt::ISODate);
            if (!highest.contains(key))
                highest.insert(key, highestNumber(firm, DocumentTableOf(kind), period));
            const std::optional<qint64> last = highest.value(key);
            number = last ? *last + 1 : *record.startNumber;
            highest.insert(key, number);
        }
        const QString text = FormatDocumentNumber(record.mask, date, number);
        checkLength(text);
        // Repeats among the new rows themselves are refused before the table is read.
        if (given.contains(text))
            throw ValidationError(kDocumentNumberNotUnique);
        given.insert(text);
        texts << text;
        numbers.append({i, number});
    }
    // With no new rows there is nothing to number or check.
    if (!table)
        return;
    // Values are written only after every check has passed, so a refusal leaves all rows as they
    // were.
    if (!takenNumbers(firm, *table, texts).isEmpty())
        throw ValidationError(kDocumentNumberNotUnique);
    for (int n = 0; n < numbers.size(); ++n) {
        documents.setValue(numbers[n].first, QStringLiteral("NUMER"), numbers[n].second);
        documents.setValue(numbers[n].first, QStringLiteral("NUMERDOK"), texts.at(n));
    }
}

} // namespace

// Only the fields that decide numbers are compared. ID, symbol, name, WSZYSTKIE and the order
// flags do not count.
bool NumberingRecord::sameNumbering(const NumberingRecord& other) const
{
    return startNumber == other.startNumber && mask == other.mask && numbering == other.numbering &&
           period == other.period;
}

NumberingRecord NumberingRecord::fromRow(const Row& row)
{
    NumberingRecord r;
    r.id = row.integer(QStringLiteral("ID"));
    r.symbol = row.str(QStringLiteral("SYMBOL"));
    r.name = row.str(QStringLiteral("NAZWA"));
    // A NULL start number stays nullopt, and the numbering functions treat that as no numbering.
    if (!row.isNull(QStringLiteral("NUMERSTARTOWY")))
        r.startNumber = row.integer(QStringLiteral("NUMERSTARTOWY"));
    r.mask = row.str(QStringLiteral("MASKADOKUMENTU"));
    r.numbering = row.chr(QStringLiteral("NUMERAUTO"));
    r.period = row.chr(QStringLiteral("NUMERNARAST"));
    r.all = row.str(QStringLiteral("WSZYSTKIE"));
    // The order flags are true only for exactly kYes; NULL or any other value gives false.
    r.ordersAlways = row.str(QStringLiteral("PKWSZYSTKIE")) == kYes;
    r.ordersAsk = row.str(QStringLiteral("PKPOTWIERDZ")) == kYes;
    return r;
}

Row NumberingRecord::toRow() const
{
    Row row;
    row.set(QStringLiteral("ID"), id);
    row.set(QStringLiteral("SYMBOL"), symbol);
    row.set(QStringLiteral("NAZWA"), name);
    // Empty or absent fields are written as NULL, and the order flags are always written as kYes
    // or kNo.
    row.set(QStringLiteral("NUMERSTARTOWY"), startNumber ? QVariant(*startNumber) : QVariant());
    row.set(QStringLiteral("MASKADOKUMENTU"), mask.isEmpty() ? QVariant() : QVariant(mask));
    row.set(QStringLiteral("NUMERAUTO"),
            numbering.isNull() ? QVariant() : QVariant(QString(numbering)));
    row.set(QStringLiteral("NUMERNARAST"),
            period.isNull() ? QVariant() : QVariant(QString(period)));
    row.set(QStringLiteral("WSZYSTKIE"), all.isEmpty() ? QVariant() : QVariant(all));
    row.set(QStringLiteral("PKWSZYSTKIE"), ordersAlways ? kYes : kNo);
    row.set(QStringLiteral("PKPOTWIERDZ"), ordersAsk ? kYes : kNo);
    return row;
}

std::optional<NumberingRecord> FindNumberingBySymbol(Database& firm, const QString& kind)
{
    return findBy(firm, QStringLiteral("SYMBOL"), kind);
}

std::optional<NumberingRecord> FindNumberingByName(Database& firm, const QString& kind)
{
    return findBy(firm, QStringLiteral("NAZWA"), kind);
}

// Orders have no symbol column and have a posted column, ZAKSIEGOWANE. Acceptance and liquidation
// documents have a SYMBOL column and no posted column. Any other kind throws.
DocumentTable DocumentTableOf(const QString& kind)
{
    if (kind == kOrderDocument)
        return {
            kind, tables::OrderHeaders, Counter::OrderHeaders, {}, QStringLiteral("ZAKSIEGOWANE")};
    if (kind == kAcceptanceDocument)
        return {kind,
                tables::AcceptanceDocuments,
                Counter::AcceptanceDocuments,
                QStringLiteral("SYMBOL"),
                {}};
    if (kind == kLiquidationDocument)
        return {kind,
                tables::LiquidationDocuments,
                Counter::LiquidationDocuments,
                QStringLiteral("SYMBOL"),
                {}};
    throw ValidationError(QStringLiteral("Nieznany rodzaj dokumentu \"%1\".").arg(kind));
}

// The running number is kept whole, while the year, month and day parameters take their values
// from the date.
QString FormatDocumentNumber(const QString& mask, const QDate& date, qint64 number)
{
    MaskParameter running;
    running.name = QStringLiteral("LICZBA");
    running.sign = QLatin1Char('#');
    running.value = QString::number(number);
    running.keepWhole = true;
    return EvaluateMask(mask,
                        {dateParameter("ROK", '$', MaskParameter::Source::Year),
                         dateParameter("MIESIAC", '@', MaskParameter::Source::Month),
                         dateParameter("DZIEN", '%', MaskParameter::Source::Day), running},
                        date);
}

// Monthly records count within the date's month. Any other record counts within the whole fiscal
// year, whatever the date.
DateRange NumberingPeriod(const NumberingRecord& record, const QDate& date,
                          const FiscalYearContext& year)
{
    if (record.monthly())
        return MonthBounds(date);
    return {year.StartDate, year.EndDate};
}

// Gives the number to show before the save, and nothing is reserved. When the numbering is
// unusable, it returns an empty text with the typed number and the automatic flag false. Under
// automatic numbering the shown number may differ from the one the save fixes, since
// numberNewDocuments counts again.
DocumentNumber FormatDocumentNumber(Database& firm, const FiscalYearContext& year,
                                    const QString& kind, const QDate& date, qint64 typed)
{
    const std::optional<NumberingRecord> record = FindNumberingBySymbol(firm, kind);
    if (!record || record->mask.isEmpty() || !record->startNumber)
        return {QString(), typed, false};
    qint64 number = typed;
    if (record->automatic()) {
        const std::optional<qint64> highest =
            highestNumber(firm, DocumentTableOf(kind), NumberingPeriod(*record, date, year));
        number = highest ? *highest + 1 : *record->startNumber;
    }
    return {FormatDocumentNumber(record->mask, date, number), number, record->automatic()};
}

// Looks at every document of the kind's table, not only documents of that kind.
bool DocumentNumberExists(Database& firm, const QString& kind, const QString& text)
{
    return !takenNumbers(firm, DocumentTableOf(kind), {text}).isEmpty();
}

qint64 AppendNumberedDocument(Database& firm, const FiscalYearContext& year, RowSet& documents,
                              const NewDocument& document)
{
    const std::optional<NumberingRecord> record = FindNumberingBySymbol(firm, document.kind);
    if (!record)
        throw ValidationError(kNoDocumentNumber);
    return AppendNumberedDocument(firm, year, documents, document, *record);
}

qint64 AppendNumberedDocument(Database& firm, const FiscalYearContext& year, RowSet& documents,
                              const NewDocument& document, const NumberingRecord& numbering)
{
    // A row set of another table would be saved with numbers counted from the wrong table, so it
    // is refused.
    const DocumentTable t = DocumentTableOf(document.kind);
    if (documents.table().name != t.table)
        throw DataError(
            QStringLiteral("Dokumenty %1 należą do tabeli %2.").arg(document.kind, t.table));
    if (numbering.mask.isEmpty() || !numbering.startNumber)
        throw ValidationError(kNoDocumentNumber);
    // The number is fixed by the save; until then the row carries the typed one.
    const qint64 id = document.id ? *document.id : NextNumber(firm, t.counter);
    Row row = document.more;
    row.set(QStringLiteral("ID"), id);
    row.set(QStringLiteral("SYMBOL"), document.kind);
    row.set(QStringLiteral("DATAWYST"), document.issueDate);
    row.set(QStringLiteral("NUMER"), document.typedNumber);
    // This text is formatted from the typed number. The save's completion formats it again from
    // the number it fixes.
    row.set(QStringLiteral("NUMERDOK"),
            FormatDocumentNumber(numbering.mask, document.issueDate, document.typedNumber));
    documents.append(row);
    documents.completeOnSave(
        [year](Database& db, RowSet& set) { numberNewDocuments(db, year, set); });
    return id;
}

namespace {

// One stored document as renumbering sees it. posted is true when the posted column holds kYes.
struct StoredDocument
{
    qint64 id;
    QDate date;
    qint64 number;
    QString text;
    bool posted;
};

QList<StoredDocument> documentsOfYear(Database& firm, const DocumentTable& t,
                                      const FiscalYearContext& year)
{
    // Tables without a posted column select NULL, so none of their documents count as posted. The
    // order by date, then number, then ID gives the new sequence.
    const QString posted = t.postedField.isEmpty() ? QStringLiteral("NULL") : t.postedField;
    const QList<Row> rows = firm.rows(
        QStringLiteral("SELECT ID, DATAWYST, NUMER, NUMERDOK, %1 AS POSTED FROM %2 "
                       "WHERE SYMBOL = :kind AND DATAWYST >= :first AND DATAWYST <= :last "
                       "ORDER BY DATAWYST, SYMBOL, NUMER, ID")
            .arg(posted, t.table),
        {{QStringLiteral("kind"), t.kind},
         {QStringLiteral("first"), year.StartDate},
         {QStringLiteral("last"), year.EndDate}});
    QList<StoredDocument> out;
    for (const Row& r : rows)
        out.append({r.integer(QStringLiteral("ID")), r.date(QStringLiteral("DATAWYST")),
                    r.integer(QStringLiteral("NUMER")), r.str(QStringLiteral("NUMERDOK")),
                    r.str(QStringLiteral("POSTED")) == kYes});
    return out;
}

// The numbers held by posted documents in the period. Renumbered documents step over them, and the
// set is empty for tables without a posted column.
QSet<qint64> postedNumbers(Database& firm, const DocumentTable& t, const DateRange& period)
{
    QSet<qint64> out;
    if (t.postedField.isEmpty())
        return out;
    const QList<Row> rows =
        firm.rows(QStringLiteral("SELECT NUMER FROM %1 WHERE %2 = 'T' AND DATAWYST >= :first AND "
                                 "DATAWYST <= :last AND SYMBOL = :kind GROUP BY NUMER")
                      .arg(t.table, t.postedField),
                  {{QStringLiteral("first"), period.first},
                   {QStringLiteral("last"), period.last},
                   {QStringLiteral("kind"), t.kind}});
    for (const Row& r : rows)
        if (!r.isNull(QStringLiteral("NUMER")))
            out.insert(r.integer(QStringLiteral("NUMER")));
    return out;
}

} // namespace

int RenumberDocuments(Database& firm, const FiscalYearContext& year, const NumberingRecord& edited,
                      ProgressSink* progress)
{
    // Everything here must stay in the caller's transaction, so that a refusal after the updates
    // can roll them back.
    if (!firm.inTransaction())
        throw DataError(QStringLiteral("Przenumerowanie dokumentów poza transakcją."));
    if (edited.mask.isEmpty() || !edited.startNumber)
        throw ValidationError(kNoDocumentNumber);
    const DocumentTable t = DocumentTableOf(edited.symbol);
    firm.lockTable(t.table);
    const QList<StoredDocument> documents = documentsOfYear(firm, t, year);
    if (progress)
        progress->start(QStringLiteral("Przenumerowanie dokumentów"),
                        QStringLiteral("Proszę czekać..."), int(documents.size()));

    QList<std::pair<qint64, QString>> rewritten;
    qint64 counter = 0;
    QSet<qint64> posted;
    for (int i = 0; i < documents.size(); ++i) {
        const StoredDocument& d = documents.at(i);
        // A period starts at the first document and, under monthly numbering, whenever the month
        // changes from the previous document. Each start resets the counter and reads the posted
        // numbers again.
        const bool periodStarts =
            i == 0 || (edited.monthly() && !SameMonth(d.date, documents.at(i - 1).date));
        if (periodStarts) {
            counter = *edited.startNumber;
            posted = postedNumbers(firm, t, NumberingPeriod(edited, d.date, year));
        }
        if (progress)
            progress->step();
        // A posted document is skipped without advancing the counter.
        if (d.posted)
            continue; // its number stays, and the counter never lands on it
        // Counting steps over posted numbers. With start 1 and posted numbers {1, 2, 4}, the first
        // unposted document gets 3 and the next one gets 5.
        while (posted.contains(counter))
            ++counter;
        const QString text = FormatDocumentNumber(edited.mask, d.date, counter);
        // Only documents whose text or number changes are updated and checked below.
        if (text != d.text || d.number != counter) {
            checkLength(text);
            firm.exec(
                QStringLiteral("UPDATE %1 SET NUMER = :number, NUMERDOK = :text WHERE ID = :id")
                    .arg(t.table),
                {{QStringLiteral("number"), counter},
                 {QStringLiteral("text"), text},
                 {QStringLiteral("id"), d.id}});
            rewritten.append({d.id, text});
        }
        ++counter;
    }
    // A number given twice (a mask without the month under monthly numbering, or one without
    // the year matching an earlier year's document) would make two documents one.
    QStringList texts;
    QSet<qint64> ids;
    for (const auto& [id, text] : rewritten) {
        texts << text;
        ids << id;
    }
    QSet<QString> seen;
    for (const QString& text : texts) {
        if (seen.contains(text))
            throw ValidationError(kDocumentNumberNotUnique + QStringLiteral("\r\n") + text);
        seen.insert(text);
    }
    // Rewritten IDs are excluded because those documents now carry their new texts. Any remaining
    // hit is a document that was not rewritten: a posted one, an unchanged one, one outside the
    // year, or one of another kind in the same table.
    const QSet<QString> taken = takenNumbers(firm, t, texts, ids);
    for (const QString& text : texts)
        if (taken.contains(text))
            throw ValidationError(kDocumentNumberNotUnique + QStringLiteral("\r\n") + text);
    if (progress)
        progress->finish();
    // Returns how many documents were rewritten, 0 when every number already fit.
    return int(rewritten.size());
}

} // namespace vorn
