/*
 * Maintains revaluation tables, their date periods and each period's coefficients per KRST symbol
 * in the dictionaries database, and looks up the coefficient for an asset. Reads go straight to
 * the database. Each Save runs its Check first; write then loads or appends the row and, inside
 * the save with the table locked, runs the clash check again and gives a new row its ID. Deletes
 * ask the user and run through remove, which turns a record gone meanwhile, or any save failure,
 * into a message. IndexCoefficient picks, among the periods holding the purchase date, the
 * coefficient of the longest symbol that begins the asset's KRST.
 */
#include "register/RevaluationTables.h"

#include "register/ClassificationEntries.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/TextChecks.h"
#include "store/Database.h"
#include "store/HighestId.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"

#include <QLocale>

namespace vorn {

namespace {

const QString kId = QStringLiteral("ID");
const QString kName = QStringLiteral("NAZWA");
const QString kTableOf = QStringLiteral("ID_NAZWY");
const QString kStart = QStringLiteral("DATA_POCZ");
const QString kEnd = QStringLiteral("DATA_KONCA");
const QString kPeriodOf = QStringLiteral("ID_PRZEDZIALU");
const QString kSymbol = QStringLiteral("KRST");
const QString kCoefficient = QStringLiteral("WSPOLCZ");

// Counted on the trimmed name, in QString characters.
constexpr int kMaxNameLength = 20;

// ":p0,:p1,..." for the values, which go into params.
QString inList(const QList<qint64>& values, QVariantMap& params)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = QStringLiteral("p%1").arg(i);
        names << QLatin1Char(':') + name;
        // Each call starts again at p0, so one params map can take only one list.
        params.insert(name, values.at(i));
    }
    return names.join(QLatin1Char(','));
}

QVariant coefficientValue(const QString& text)
{
    bool ok = false;
    const auto value = ParseCoefficient(text, &ok);
    // A text that yields no value is written as a null double, not as 0.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

std::optional<double> ParseCoefficient(const QString& text, bool* ok)
{
    // Typed as a rate is: the same form, the same refusals.
    return ParseRate(text, ok);
}

QString CoefficientText(const QVariant& coefficient)
{
    // Missing or null shows as empty; otherwise two decimals with the Polish decimal comma and no
    // group separator, so 1234.5 gives "1234,50".
    if (!coefficient.isValid() || coefficient.isNull())
        return {};
    QLocale polish(QLocale::Polish, QLocale::Poland);
    polish.setNumberOptions(QLocale::OmitGroupSeparator);
    return polish.toString(coefficient.toDouble(), 'f', 2);
}

RevaluationTables::RevaluationTables(Database& dictionaries, UserMessages& messages)
    : m_db(dictionaries), m_messages(messages)
{
}

QList<Row> RevaluationTables::tables() const
{
    // Equal names fall back to ID order, so the list order stays the same between reads.
    return m_db.rows(QStringLiteral("SELECT ID, NAZWA FROM %1 ORDER BY NAZWA, ID")
                         .arg(tables::RevaluationTables),
                     {}, FindTable(tables::RevaluationTables));
}

std::optional<Row> RevaluationTables::table(qint64 id) const
{
    return m_db.firstRow(
        QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE ID = :id").arg(tables::RevaluationTables),
        {{QStringLiteral("id"), id}}, FindTable(tables::RevaluationTables));
}

std::optional<Row> RevaluationTables::tableNamed(const QString& name) const
{
    // Trimmed as saved names are; of duplicates the lowest ID is returned.
    return m_db.firstRow(QStringLiteral("SELECT ID, NAZWA FROM %1 WHERE NAZWA = :name ORDER BY ID")
                             .arg(tables::RevaluationTables),
                         {{QStringLiteral("name"), name.trimmed()}},
                         FindTable(tables::RevaluationTables));
}

QList<Row> RevaluationTables::periods(qint64 table) const
{
    return m_db.rows(QStringLiteral("SELECT ID, ID_NAZWY, DATA_POCZ, DATA_KONCA FROM %1 WHERE "
                                    "ID_NAZWY = :t ORDER BY DATA_POCZ, ID")
                         .arg(tables::RevaluationPeriods),
                     {{QStringLiteral("t"), table}}, FindTable(tables::RevaluationPeriods));
}

std::optional<PeriodDraft> RevaluationTables::period(qint64 id) const
{
    const auto row = m_db.firstRow(
        QStringLiteral("SELECT ID, ID_NAZWY, DATA_POCZ, DATA_KONCA FROM %1 WHERE ID = :id")
            .arg(tables::RevaluationPeriods),
        {{QStringLiteral("id"), id}}, FindTable(tables::RevaluationPeriods));
    if (!row)
        return std::nullopt;
    // The draft keeps the stored ID, so SavePeriod with it updates this row instead of appending
    // one.
    return PeriodDraft{id, row->integer(kTableOf), row->date(kStart), row->date(kEnd)};
}

QList<Row> RevaluationTables::coefficients(qint64 period) const
{
    return m_db.rows(QStringLiteral("SELECT ID, ID_PRZEDZIALU, KRST, WSPOLCZ FROM %1 WHERE "
                                    "ID_PRZEDZIALU = :p ORDER BY KRST, ID")
                         .arg(tables::RevaluationCoefficients),
                     {{QStringLiteral("p"), period}}, FindTable(tables::RevaluationCoefficients));
}

std::optional<CoefficientDraft> RevaluationTables::coefficient(qint64 id) const
{
    const auto row = m_db.firstRow(
        QStringLiteral("SELECT ID, ID_PRZEDZIALU, KRST, WSPOLCZ FROM %1 WHERE ID = :id")
            .arg(tables::RevaluationCoefficients),
        {{QStringLiteral("id"), id}}, FindTable(tables::RevaluationCoefficients));
    if (!row)
        return std::nullopt;
    // The coefficient comes back as text in CoefficientText form, a null one as empty.
    return CoefficientDraft{id, row->integer(kPeriodOf), row->str(kSymbol),
                            CoefficientText(row->value(kCoefficient))};
}

bool RevaluationTables::nameTaken(Database& db, qint64 id, const QString& name) const
{
    // The record's own ID is excluded so it may keep its name when saved again; db is a parameter
    // so write can run the same test on its locked connection.
    return db
        .firstRow(QStringLiteral("SELECT ID FROM %1 WHERE NAZWA = :name AND ID <> :id")
                      .arg(tables::RevaluationTables),
                  {{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("id"), id}})
        .has_value();
}

// Another period of the table holding the start day, its first and last days included.
bool RevaluationTables::startInOtherPeriod(Database& db, const PeriodDraft& d) const
{
    // With 2020-01-01 to 2020-12-31 stored, a start of 2020-12-31 is refused and 2021-01-01
    // accepted.
    return db
        .firstRow(QStringLiteral("SELECT ID FROM %1 WHERE ID_NAZWY = :t AND ID <> :id AND "
                                 "DATA_POCZ <= :d1 AND DATA_KONCA >= :d2")
                      .arg(tables::RevaluationPeriods),
                  {{QStringLiteral("t"), d.table},
                   {QStringLiteral("id"), d.id},
                   {QStringLiteral("d1"), d.start},
                   {QStringLiteral("d2"), d.start}})
        .has_value();
}

bool RevaluationTables::symbolInPeriod(Database& db, const CoefficientDraft& d) const
{
    // Compared trimmed, as SaveCoefficient stores the symbol.
    return db
        .firstRow(QStringLiteral("SELECT ID FROM %1 WHERE ID_PRZEDZIALU = :p AND KRST = :k AND "
                                 "ID <> :id")
                      .arg(tables::RevaluationCoefficients),
                  {{QStringLiteral("p"), d.period},
                   {QStringLiteral("k"), d.symbol.trimmed()},
                   {QStringLiteral("id"), d.id}})
        .has_value();
}

std::optional<RevaluationRefusal> RevaluationTables::CheckTable(qint64 id,
                                                                const QString& name) const
{
    const QString trimmed = name.trimmed();
    // The text checks come before the database query; the first one that fails decides, and its
    // field tells the form where to put the focus.
    if (trimmed.isEmpty())
        return RevaluationRefusal{kNoRevaluationTableNameText, RevaluationField::Name};
    if (trimmed.size() > kMaxNameLength)
        return RevaluationRefusal{kRevaluationTableNameTooLongText, RevaluationField::Name};
    if (!IsPlainLine(trimmed))
        return RevaluationRefusal{kRevaluationTableNameControlText, RevaluationField::Name};
    if (nameTaken(m_db, id, trimmed))
        return RevaluationRefusal{kRevaluationTableNameTakenText, RevaluationField::Name};
    return std::nullopt;
}

std::optional<RevaluationRefusal> RevaluationTables::CheckPeriod(const PeriodDraft& d) const
{
    // Each date is checked apart so the refusal points at its own field; an end equal to the start
    // is a one-day period and passes.
    if (!d.start.isValid())
        return RevaluationRefusal{kPeriodBadDateText, RevaluationField::Start};
    if (!d.end.isValid())
        return RevaluationRefusal{kPeriodBadDateText, RevaluationField::End};
    if (d.end < d.start)
        return RevaluationRefusal{kPeriodEndBeforeStartText, RevaluationField::End};
    if (startInOtherPeriod(m_db, d))
        return RevaluationRefusal{kPeriodStartInOtherText, RevaluationField::Start};
    return std::nullopt;
}

std::optional<RevaluationRefusal>
RevaluationTables::CheckCoefficient(const CoefficientDraft& d) const
{
    const QString symbol = d.symbol.trimmed();
    if (symbol.isEmpty())
        return RevaluationRefusal{kNoCoefficientSymbolText, RevaluationField::Symbol};
    if (symbol.size() > kMaxSymbolLength)
        return RevaluationRefusal{kCoefficientSymbolTooLongText, RevaluationField::Symbol};
    if (!IsPlainLine(symbol))
        return RevaluationRefusal{kCoefficientSymbolControlText, RevaluationField::Symbol};
    bool ok = false;
    const auto value = ParseCoefficient(d.coefficient, &ok);
    // A text the parser refuses gets one message, a parse that yields no value another.
    if (!ok)
        return RevaluationRefusal{kBadCoefficientText, RevaluationField::Coefficient};
    if (!value)
        return RevaluationRefusal{kNoCoefficientText, RevaluationField::Coefficient};
    // The query comes last, after every check of the draft itself.
    if (symbolInPeriod(m_db, d))
        return RevaluationRefusal{kCoefficientSymbolTakenText, RevaluationField::Symbol};
    return std::nullopt;
}

// Continues the table from the day after its latest end, for one day. An empty table starts at the
// firm's oldest acquisition date when a firm database is given and holds one, otherwise today.
PeriodDraft RevaluationTables::ProposePeriod(qint64 table, Database* firm, const QDate& today) const
{
    PeriodDraft d;
    d.table = table;
    const auto last = m_db.firstRow(
        QStringLiteral("SELECT MAX(DATA_KONCA) AS DATA_KONCA FROM %1 WHERE ID_NAZWY = :t")
            .arg(tables::RevaluationPeriods),
        {{QStringLiteral("t"), table}}, FindTable(tables::RevaluationPeriods));
    // MAX over no rows still gives one row with a null date, hence the validity test.
    if (last && last->date(kEnd).isValid()) {
        // A latest end of 2019-12-31 proposes 2020-01-01 to 2020-01-01.
        d.start = last->date(kEnd).addDays(1);
        d.end = d.start;
        return d;
    }
    d.start = today;
    d.end = today;
    if (firm) {
        const auto oldest = firm->firstRow(
            QStringLiteral("SELECT MIN(DATA_NABYCIA) AS DATA_NABYCIA FROM %1").arg(tables::Assets),
            {}, FindTable(tables::Assets));
        if (oldest && oldest->date(QStringLiteral("DATA_NABYCIA")).isValid())
            d.start = oldest->date(QStringLiteral("DATA_NABYCIA"));
    }
    return d;
}

// Writes one row, new (id 0) or changed, after the check that decides it is made again with
// the table held: of two workstations saving alike at once, the second is refused.
RevaluationSave
RevaluationTables::write(const QString& table, Row values, qint64 id,
                         const std::function<std::optional<RevaluationRefusal>(Database&)>& again)
{
    RowSet rows(table);
    std::optional<RevaluationRefusal> refused;
    try {
        if (id != 0) {
            rows.load(m_db, QStringLiteral("ID = :id"), {{QStringLiteral("id"), id}});
            if (rows.isEmpty()) {
                m_messages.error(kRevaluationRecordGoneText);
                // 0 stands for nothing saved; a refusal is returned as itself.
                return qint64(0);
            }
            rows.update(0, values);
        } else {
            rows.append(values);
        }
        // Runs inside ApplyChanges: with the table locked, no other workstation can write between
        // this check and the save, and a clash throws to end the save, with refused keeping the
        // reason for the catch.
        rows.completeOnSave([&refused, &again](Database& db, RowSet& set) {
            db.lockTable(set.table().name);
            if ((refused = again(db)))
                throw ConflictError(refused->message);
            // A new row gets its ID only here, from the locked table, so two workstations cannot
            // take the same one.
            if (set.isNew(0))
                set.setValue(0, kId, NextFreeId(db, set.table().name));
        });
        ApplyChanges(m_db, {&rows});
    } catch (const VornError& failure) {
        // A clash found in the save goes back as a refusal at its field, not as a save error.
        if (refused)
            return *refused;
        ShowSaveFailure(m_db, m_messages, failure);
        return qint64(0);
    }
    // The ID of the saved row, whether new or existing.
    return rows.at(0).integer(kId);
}

RevaluationSave RevaluationTables::SaveTable(qint64 id, const QString& name)
{
    if (auto refusal = CheckTable(id, name))
        return *refusal;
    // The trimmed name is both stored and checked again, as in CheckTable.
    const QString trimmed = name.trimmed();
    Row values;
    values.set(kName, trimmed);
    return write(
        tables::RevaluationTables, values, id,
        [this, id, trimmed](Database& db) -> std::optional<RevaluationRefusal> {
            if (nameTaken(db, id, trimmed))
                return RevaluationRefusal{kRevaluationTableNameTakenText, RevaluationField::Name};
            return std::nullopt;
        });
}

RevaluationSave RevaluationTables::SavePeriod(const PeriodDraft& draft)
{
    if (auto refusal = CheckPeriod(draft))
        return *refusal;
    Row values;
    values.set(kTableOf, draft.table);
    values.set(kStart, draft.start);
    values.set(kEnd, draft.end);
    return write(
        tables::RevaluationPeriods, values, draft.id,
        [this, draft](Database& db) -> std::optional<RevaluationRefusal> {
            if (startInOtherPeriod(db, draft))
                return RevaluationRefusal{kPeriodStartInOtherText, RevaluationField::Start};
            return std::nullopt;
        });
}

RevaluationSave RevaluationTables::SaveCoefficient(const CoefficientDraft& draft)
{
    if (auto refusal = CheckCoefficient(draft))
        return *refusal;
    Row values;
    values.set(kPeriodOf, draft.period);
    values.set(kSymbol, draft.symbol.trimmed());
    // Stored as a number, not as the typed text.
    values.set(kCoefficient, coefficientValue(draft.coefficient));
    return write(
        tables::RevaluationCoefficients, values, draft.id,
        [this, draft](Database& db) -> std::optional<RevaluationRefusal> {
            if (symbolInPeriod(db, draft))
                return RevaluationRefusal{kCoefficientSymbolTakenText, RevaluationField::Symbol};
            return std::nullopt;
        });
}

// Asks, then runs the work (which fills row sets and saves them); a record gone meanwhile is
// told as such, any other failure as the save error.
bool RevaluationTables::remove(const QString& question, const std::function<void()>& work)
{
    // No is the default answer; on No nothing is deleted and false is returned.
    if (!m_messages.question(question, DefaultAnswer::No))
        return false;
    try {
        work();
        return true;
    } catch (const ValidationError& refusal) {
        // The work throws ValidationError for a record gone meanwhile; its message is shown as it
        // stands.
        m_messages.error(refusal.message());
    } catch (const VornError& failure) {
        ShowSaveFailure(m_db, m_messages, failure);
    }
    return false;
}

bool RevaluationTables::DeleteTable(qint64 id)
{
    return remove(kDeleteRevaluationTableQuestion, [this, id] {
        RowSet rows(tables::RevaluationTables);
        rows.load(m_db, QStringLiteral("ID = :id"), {{QStringLiteral("id"), id}});
        if (rows.isEmpty())
            throw ValidationError(kRevaluationRecordGoneText);
        // Clearing the loaded rows makes the save delete them.
        rows.clear();
        // The periods and coefficients go first, with any another workstation added meanwhile.
        rows.completeOnSave([id](Database& db, RowSet&) {
            // The child deletes run in the same save as the table's row. Coefficients go before
            // periods because they are found through the periods' ID_NAZWY.
            const QVariantMap p{{QStringLiteral("t"), id}};
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_PRZEDZIALU IN (SELECT ID FROM %2 "
                                   "WHERE ID_NAZWY = :t)")
                        .arg(tables::RevaluationCoefficients, tables::RevaluationPeriods),
                    p);
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_NAZWY = :t")
                        .arg(tables::RevaluationPeriods),
                    p);
        });
        ApplyChanges(m_db, {&rows});
    });
}

bool RevaluationTables::DeletePeriods(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return false;
    return remove(ids.size() > 1 ? kDeletePeriodsQuestion : kDeletePeriodQuestion, [this, ids] {
        RowSet rows(tables::RevaluationPeriods);
        QVariantMap params;
        rows.load(m_db, QStringLiteral("ID IN (%1)").arg(inList(ids, params)), params);
        // Any missing ID refuses the whole delete; a duplicate ID in the list counts the same way,
        // since IN returns each row once.
        if (rows.size() != ids.size())
            throw ValidationError(kRevaluationRecordGoneText);
        rows.clear();
        rows.completeOnSave([ids](Database& db, RowSet&) {
            QVariantMap p;
            // The coefficients of the deleted periods go in the same save.
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_PRZEDZIALU IN (%2)")
                        .arg(tables::RevaluationCoefficients, inList(ids, p)),
                    p);
        });
        ApplyChanges(m_db, {&rows});
    });
}

bool RevaluationTables::DeleteCoefficients(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return false;
    return remove(
        ids.size() > 1 ? kDeleteCoefficientsQuestion : kDeleteCoefficientQuestion, [this, ids] {
            RowSet rows(tables::RevaluationCoefficients);
            QVariantMap params;
            rows.load(m_db, QStringLiteral("ID IN (%1)").arg(inList(ids, params)), params);
            if (rows.size() != ids.size())
                throw ValidationError(kRevaluationRecordGoneText);
            rows.clear();
            // Coefficients have nothing under them, so no callback is needed.
            ApplyChanges(m_db, {&rows});
        });
}

// The prefix is compared as text (SUBSTR), never as a LIKE pattern, so a symbol's own "%" or
// "_" is no wildcard; the longest matching symbol is the most particular one.
double IndexCoefficient(Database& dictionaries, qint64 table, const QDate& purchaseDate,
                        const QString& krst)
{
    // -1 stands for no coefficient, both here and when nothing matches.
    if (!purchaseDate.isValid())
        return -1;
    // Symbols "4" and "49" in a period holding the date both begin KRST "491"; the longer "49"
    // wins. Ties fall to the earliest period start, then the lowest ID, and null coefficients are
    // skipped.
    const QVariant value = dictionaries.scalar(
        QStringLiteral("SELECT c.WSPOLCZ FROM %1 c, %2 p WHERE c.ID_PRZEDZIALU = p.ID AND "
                       "p.ID_NAZWY = :t AND p.DATA_POCZ <= :d1 AND p.DATA_KONCA >= :d2 AND "
                       "c.WSPOLCZ IS NOT NULL AND SUBSTR(:k, 1, LENGTH(c.KRST)) = c.KRST "
                       "ORDER BY LENGTH(c.KRST) DESC, p.DATA_POCZ, c.ID")
            .arg(tables::RevaluationCoefficients, tables::RevaluationPeriods),
        {{QStringLiteral("t"), table},
         {QStringLiteral("d1"), purchaseDate},
         {QStringLiteral("d2"), purchaseDate},
         {QStringLiteral("k"), krst}});
    if (!value.isValid() || value.isNull())
        return -1;
    // A matching coefficient is returned as stored, unrounded.
    return value.toDouble();
}

} // namespace vorn
