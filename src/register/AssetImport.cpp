/*
 * Imports new assets from a register text file in all-or-nothing fashion. After a rights check,
 * the bytes are decoded and split into records. The header maps column names to the asset table's
 * columns, and each later record becomes typed values, with places and kinds resolved by name or
 * ID. Each row is run through an AssetCard opened on a workplace with quiet messages, so the
 * card's own rules and checks decide whether it is accepted. Problems from every row are
 * collected, and only when there are none are all rows and their purchase documents written in one
 * ApplyChanges. IDs are drawn as one block, and evidence numbers are checked again for uniqueness
 * inside the save.
 */
#include "register/AssetImport.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/QuietMessages.h"
#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "register/AssetCardInput.h"
#include "register/RegisterFile.h"
#include "register/Trees.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace vorn {

QString ImportProblem::text() const
{
    QString oneLine = PlainLineBreaks(message);
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line == 0)
        return oneLine; // the file as a whole
    QString where = QStringLiteral("Wiersz %1").arg(line);
    if (!field.isEmpty())
        where += QStringLiteral(", ") + field;
    return where + QStringLiteral(": ") + oneLine;
}

namespace {

// Names of a tree's nodes, looked up case-insensitively; a number names the node's ID.
class NodeNames
{
public:
    // Names are trimmed and lower-cased, and a name shared by several nodes keeps all their IDs so
    // a lookup can report it as ambiguous.
    explicit NodeNames(const QList<Row>& rows)
    {
        for (const Row& r : rows) {
            const qint64 id = r.integer(QStringLiteral("ID"));
            m_ids.insert(id);
            m_byName[r.str(QStringLiteral("NAZWA")).trimmed().toLower()] << id;
        }
    }
    // The node's ID; throws ValidationError with the unknown or ambiguous text.
    qint64 find(const QString& text, const QString& unknown, const QString& ambiguous) const
    {
        // A name match wins over an ID match, so a node named "12" is found before the node with
        // ID 12. A name shared by several nodes is refused even when the text is also a valid ID.
        const QList<qint64> named = m_byName.value(text.trimmed().toLower());
        if (named.size() == 1)
            return named.first();
        if (named.size() > 1)
            throw ValidationError(ambiguous.arg(text.trimmed()));
        bool number = false;
        const qint64 id = text.trimmed().toLongLong(&number);
        if (number && m_ids.contains(id))
            return id;
        throw ValidationError(unknown.arg(text.trimmed()));
    }

private:
    QSet<qint64> m_ids;
    QHash<QString, QList<qint64>> m_byName;
};

struct Lookups
{
    NodeNames places;
    NodeNames kinds;
};

QDate parseFileDate(const QString& text)
{
    static const QRegularExpression dotted(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    // ParseDate is tried first; the day.month.year form (day and month of one or two digits, e.g.
    // "5.3.2024") and then ISO form are tried only if it fails. An unmatched text returns an
    // invalid date.
    QDate d = ParseDate(text);
    if (const auto m = dotted.match(text); !d.isValid() && m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        d = QDate::fromString(text.trimmed(), Qt::ISODate);
    return d;
}

// An amount as a spreadsheet writes it: "12 300,00 zł", with the no-break spaces of the
// Polish number format between the thousands and before the currency.
bool parseFileAmount(QString text, double* value)
{
    // No-break and narrow no-break spaces become plain spaces before trimming, so trim can remove
    // them at the ends.
    text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    text = text.trimmed();
    // At most one currency suffix is cut off, matched case-insensitively.
    for (const QString& currency : {QStringLiteral("zł"), QStringLiteral("PLN")})
        if (text.endsWith(currency, Qt::CaseInsensitive)) {
            text.chop(currency.size());
            break;
        }
    return ParseAmount(text, value);
}

// A cell as the card takes the column's value.
QVariant cellValue(const ColumnDef& column, const QString& cell, const Lookups& lookups)
{
    // Place and kind columns are resolved before the type switch, so a name or ID in the cell
    // becomes the node's ID and the column's own type is not applied.
    if (column.name == QLatin1String("IDUZYT"))
        return lookups.places.find(cell, importtext::kUnknownPlace, importtext::kAmbiguousPlace);
    if (column.name == QLatin1String("IDRODZ"))
        return lookups.kinds.find(cell, importtext::kUnknownKind, importtext::kAmbiguousKind);
    switch (column.type) {
    case ColumnType::Float: {
        double value = 0;
        if (!parseFileAmount(cell, &value))
            throw ValidationError(importtext::kBadFileAmount);
        return value;
    }
    case ColumnType::Integer: {
        bool ok = false;
        const qint64 value = cell.toLongLong(&ok);
        if (!ok)
            throw ValidationError(importtext::kNotWhole);
        return value;
    }
    case ColumnType::Date:
    case ColumnType::DateTime: {
        const QDate d = parseFileDate(cell);
        if (!d.isValid())
            throw ValidationError(importtext::kBadFileDate);
        return d;
    }
    default:
        // Columns of any other type keep the trimmed cell text.
        return cell;
    }
}

struct Header
{
    QList<const ColumnDef*> columns;
    std::optional<ImportProblem> problem;
};

Header readHeader(const FileRecord& record)
{
    const TableDef* assets = FindTable(tables::Assets);
    Header h;
    QSet<QString> seen;
    for (const QString& name : record.fields) {
        // Names are trimmed and upper-cased, so "numer_ewid" matches NUMER_EWID.
        const QString column = name.trimmed().toUpper();
        const ColumnDef* def = assets->column(column);
        // An ID column is refused because IDs are assigned as one block at save time.
        if (column == QLatin1String("ID"))
            h.problem = ImportProblem{record.line, column, importtext::kIdentifierColumn};
        else if (!def)
            h.problem =
                ImportProblem{record.line, {}, importtext::kUnknownColumn.arg(name.trimmed())};
        else if (seen.contains(column))
            h.problem = ImportProblem{record.line, column, importtext::kRepeatedColumn.arg(column)};
        // The header stops at its first problem, so at most one header problem is reported.
        if (h.problem)
            return h;
        seen.insert(column);
        h.columns << def;
    }
    return h;
}

} // namespace

ImportOutcome ImportAssetRegister(Workplace& workplace, const QByteArray& file,
                                  const ImportOptions& options)
{
    ImportOutcome outcome;
    // Without the right to add records, nothing of the file is read.
    if (!workplace.rights.HasFirmRight(kRightNewRecord)) {
        outcome.problems << ImportProblem{0, {}, QStringLiteral("Brak uprawnień")};
        return outcome;
    }
    RegisterText decoded = DecodeRegisterText(file);
    // A byte the decoder could not place stops the import and is reported as two upper-case hex
    // digits on its line.
    if (decoded.strayLine > 0) {
        outcome.problems << ImportProblem{
            decoded.strayLine,
            {},
            importtext::kStrayByte.arg(QString::number(decoded.strayByte, 16)
                                           .toUpper()
                                           .rightJustified(2, QLatin1Char('0')))};
        return outcome;
    }
    if (decoded.encoding == RegisterEncoding::Windows1250)
        outcome.notices << importtext::kReadAsWindows1250;
    QList<FileRecord> records = SplitRecords(decoded.text);
    // The decoded text is dropped here so the whole file is not kept in memory twice.
    decoded.text.clear(); // the records hold the fields now
    if (records.isEmpty()) {
        outcome.problems << ImportProblem{1, {}, importtext::kEmptyFile};
        return outcome;
    }
    const Header header = readHeader(records.first());
    if (header.problem) {
        outcome.problems << *header.problem;
        return outcome;
    }
    // A file holding only the header has no rows to import.
    if (records.size() == 1) {
        outcome.problems << ImportProblem{records.first().line, {}, importtext::kNoRows};
        return outcome;
    }

    Database& db = workplace.firm;
    // Places come from PlacesNotDeleted, while kinds are read from every row of the kinds table.
    const Lookups lookups{
        NodeNames(PlacesNotDeleted(db)),
        NodeNames(db.rows(QStringLiteral("SELECT ID, NAZWA FROM %1").arg(tables::Kinds)))};
    // Holds the evidence numbers already stored, and later also those of rows accepted earlier
    // from this file.
    QSet<QString> numbers;
    for (const Row& r : db.rows(QStringLiteral("SELECT NUMER_EWID FROM %1").arg(tables::Assets)))
        numbers.insert(r.str(QStringLiteral("NUMER_EWID")));

    // Cards built for the rows report through QuietMessages instead of the workplace's own
    // messages; the last member is passed as nullptr.
    QuietMessages quiet;
    Workplace rowPlace{workplace.firm, workplace.dictionaries, workplace.year,
                       workplace.user, workplace.rights,       quiet,
                       nullptr};
    CardOpening opening;
    opening.classification = options.classification;
    opening.today = options.today;
    // The card does not draw an ID of its own, because IDs are reserved as one block after every
    // row has passed.
    opening.drawId = false;
    // The rows to save hold only their values beside one list of column names; a record's
    // fields go once its row is made, so the file is not held twice.
    QList<Row> saved;
    QList<int> savedLines; // the file's line of each saved row
    for (qsizetype r = 1; r < records.size(); ++r) {
        // The record is moved out and its slot emptied, so each record's memory is freed once it
        // is processed.
        FileRecord record = std::exchange(records[r], {});
        if (record.openQuote) {
            outcome.problems << ImportProblem{record.line, {}, importtext::kOpenQuote};
            continue;
        }
        if (record.fields.size() != header.columns.size()) {
            outcome.problems << ImportProblem{
                record.line,
                {},
                importtext::kFieldCount.arg(record.fields.size()).arg(header.columns.size())};
            continue;
        }
        // Tracks the column being converted, so a ValidationError names it; it is cleared before
        // the card runs, and problems raised by the card carry no field.
        QString field;
        try {
            Row given;
            for (qsizetype c = 0; c < header.columns.size(); ++c) {
                const QString cell = record.fields[c].trimmed();
                field = header.columns[c]->name;
                // An empty cell is not set, so the card keeps the value it opens with.
                if (!cell.isEmpty())
                    given.set(field, cellValue(*header.columns[c], cell, lookups));
            }
            field.clear();
            auto card = AssetCard::Open(rowPlace, opening);
            // A number counts as taken when it is stored already or was used by an earlier
            // accepted row of this file.
            card->setNumberTaken([&](const QString& n) { return numbers.contains(n); });
            std::optional<CardRefusal> refusal;
            // The first refusal wins, either from applying the columns or from the card's check;
            // the row is skipped and later rows are still examined, so all problems are reported
            // together.
            refusal = ApplyCardColumns(*card, given);
            if (!refusal)
                refusal = card->check();
            if (refusal) {
                outcome.problems << ImportProblem{record.line, refusal->field, refusal->message};
                continue;
            }
            // The number is recorded only after the row is accepted, so a later row with the same
            // number is refused.
            numbers.insert(card->asset().str(QStringLiteral("NUMER_EWID")));
            Row row = card->savedRow();
            // Each row shares the column-name list of the previous saved row and is squeezed, so
            // the rows held until the write stay small.
            if (!saved.isEmpty())
                row.shareColumnsWith(saved.constLast());
            row.squeeze();
            saved << std::move(row);
            savedLines << record.line;
        } catch (const ValidationError& e) {
            outcome.problems << ImportProblem{record.line, field, e.message()};
        }
    }
    // A single problem anywhere means nothing is saved.
    if (!outcome.problems.isEmpty())
        return outcome;

    RowSet assets(tables::Assets);
    RowSet documents(tables::PurchaseDocuments);
    // The documents are numbered in the save's own transaction: another workstation adding
    // documents meanwhile never takes the same numbers.
    documents.numberNewRowsOnSave();
    // The IDs are reserved as one consecutive block; e.g. first 501 with 3 rows gives 501, 502 and
    // 503, so lastId is 503.
    const qint64 first = NextNumbers(db, Counter::Assets, saved.size());
    const qsizetype count = saved.size();
    QStringList savedNumbers; // for the check inside the write
    savedNumbers.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Each row goes into the set as it stands; its copy in `saved` is let go at once.
        Row row = std::exchange(saved[i], Row());
        savedNumbers << row.str(QStringLiteral("NUMER_EWID"));
        const qint64 id = first + i;
        row.set(QStringLiteral("ID"), id);
        assets.append(row);
        const QString proof = row.str(QStringLiteral("DOWOD_NABYCIA"));
        // A purchase document is added only when DOWOD_NABYCIA is filled, and it is linked to the
        // new asset by ID_SRODKA.
        if (!proof.isEmpty())
            documents.append(
                Row({{QStringLiteral("ID_SRODKA"), id}, {QStringLiteral("NUMER"), proof}}));
    }
    // Numbers another workstation stored while the file was being read are refused inside
    // the write, as the check would have refused them a moment later.
    assets.completeOnSave([&](Database& db, RowSet&) {
        // The table is locked before its numbers are read again, so no other workstation can store
        // a number between this check and the write.
        db.lockTable(tables::Assets);
        QSet<QString> stored;
        for (const Row& r :
             db.rows(QStringLiteral("SELECT NUMER_EWID FROM %1").arg(tables::Assets)))
            stored.insert(r.str(QStringLiteral("NUMER_EWID")));
        for (qsizetype i = 0; i < count; ++i)
            if (stored.contains(savedNumbers.at(i)))
                outcome.problems << ImportProblem{savedLines[i], QStringLiteral("NUMER_EWID"),
                                                  cardtext::kNumberNotUnique};
        if (!outcome.problems.isEmpty())
            throw ConflictError(cardtext::kNumberNotUnique);
    });
    try {
        ApplyChanges(db, {&assets, &documents});
    } catch (const VornError& e) {
        // A failure caused by the number check is reported through problems alone; any other
        // failure is shown through ShowSaveFailure. In both cases saved stays false.
        if (outcome.problems.isEmpty())
            ShowSaveFailure(db, workplace.messages, e);
        return outcome;
    }
    outcome.saved = true;
    outcome.count = static_cast<int>(count);
    outcome.firstId = first;
    outcome.lastId = first + count - 1;
    return outcome;
}

} // namespace vorn
