/*
 * Builds a small firm in a fresh firm-scoped database and gives each operation test a Workplace
 * bound to it. The constructor stores fiscal years 2009 and 2010 and two places, then selects
 * 2010. The helpers write rows straight into the tables with InsertRow, without going through the
 * operation code, so a test can set up any state before it runs an operation. Asset and plan-row
 * IDs come from member counters that start at 1. Event, lock and document IDs come from
 * NextNumber. plannedAndHalfWrittenOff uses its own blocks of IDs, starting at 900.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "depreciation/KindParameters.h"
#include "store/Counters.h"
#include "store/FirmFiscalYears.h"
#include "support/StoreTestEnv.h"

namespace vorn::test {

// A right counts as held unless its number is in missing. On a refusal the text is shown only when
// tell is given, and PlaceChangeTest compares that exact text.
bool RightsWithout::HasFirmRight(int n, UserMessages* tell) const
{
    if (!missing.contains(n))
        return true;
    if (tell)
        tell->information(QStringLiteral("Brak uprawnień"));
    return false;
}

// place is given references to rights and messages and a pointer to lastDate, so those members
// must be declared before place, as they are in the header. A confirmed operation date is written
// back through that pointer.
OperationFixture::OperationFixture()
    : db(FreshScope(Scope::Firm, QStringLiteral("operations"))),
      place{*db,    nullptr,  {},       {QStringLiteral("ANNA"), QStringLiteral("Anna Nowak")},
            rights, messages, &lastDate}
{
    // Year 2009 is closed to its last day. The date tests use this to show that a date before 2010
    // falls in the closed months.
    InsertRow(*db, QStringLiteral("F00001ST"),
              {{"ID", 1},
               {"ROK", 2009},
               {"DATA_POCZ", QDate(2009, 1, 1)},
               {"DATA_KONCA", QDate(2009, 12, 31)},
               {"ZAMKNIETYDO", QDate(2009, 12, 31)}});
    // 2010 is closed only up to 31 January, so 1 February 2010 is the first date the operations
    // can use.
    InsertRow(*db, QStringLiteral("F00001ST"),
              {{"ID", 2},
               {"ROK", 2010},
               {"DATA_POCZ", QDate(2010, 1, 1)},
               {"DATA_KONCA", QDate(2010, 12, 31)},
               {"ZAMKNIETYDO", QDate(2010, 1, 31)}});
    // The names "Miejsce 1" and "Miejsce 2" end up in the comment of a place-change event, and
    // PlaceChangeTest checks that text.
    for (int p : {1, 2})
        InsertRow(*db, QStringLiteral("F00003ST"),
                  {{"ID", p}, {"ID_PARENT", 0}, {"NAZWA", QStringLiteral("Miejsce %1").arg(p)}});
    // This must come after the year rows, because setYear finds the year by reading those rows
    // back.
    setYear(2010);
}

void OperationFixture::setYear(int rok)
{
    // If no row has this year, place.year keeps its old value. If two rows match, the last one
    // wins.
    for (const FiscalYearRow& y : FirmFiscalYears(*db).fiscalYears())
        if (y.rok == rok)
            place.year = FiscalYearContext::fromRow(y);
}

qint64 OperationFixture::asset(const QVariantMap& values)
{
    // The default OKRESLENIE equals name(id) unless the caller overrides it. For example, the
    // first asset is "Środek 1".
    const qint64 id = m_nextAsset++;
    QVariantMap row{{"ID", id},
                    {"OKRESLENIE", QStringLiteral("Środek %1").arg(id)},
                    {"IDUZYT", 1},
                    {"KOD", QString()},
                    {"DATA_NABYCIA", QDate(2010, 1, 10)},
                    {"DATA_PRZYJ", QDate(2010, 1, 15)},
                    {"POCZ_AMORTYZACJI", QDate(2010, 2, 1)},
                    {"POCZ_AMORT_R", QDate(2010, 2, 1)},
                    {"WARTOSC_POCZ", 1200.0},
                    {"WART_ZAKT", 1200.0},
                    {"DOTYCHCZAS_UMORZ", 0.0},
                    {"ZAKTUAL_UMORZ", 0.0},
                    {"ODPISY_AKT", 0.0},
                    {"METODA_AMORT", "L"},
                    {"STAWKA", 10.0},
                    {"WSPOLCZYNNIK", 1.0},
                    {"CZESTOTL_ODPISOW", "M"},
                    {"MIESIACE_UZYTK", 4095},
                    {"POD_POCZ_AMORT", QDate(2010, 2, 1)},
                    {"POD_POCZ_AMORT_R", QDate(2010, 2, 1)},
                    {"POD_WARTOSC_POCZ", 1200.0},
                    {"POD_WARTOSC_ZAKT", 1200.0},
                    {"POD_DOT_UMORZ", 0.0},
                    {"POD_ZAKTUAL_UMORZ", 0.0},
                    {"POD_ODPISY_AKT", 0.0},
                    {"POD_METODA_AMORT", "L"},
                    {"POD_STAWKA", 20.0},
                    {"POD_WSPOLCZYNNIK", 1.0},
                    {"POD_CZEST_ODPISOW", "M"},
                    {"POD_MIESIACE_UZYTK", 4095},
                    {"BOB", "N"},
                    {"BOP", "N"}};
    // QVariantMap::insert replaces a default with the caller's value. Keys with no default, such
    // as IDRODZ, are added.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        row.insert(it.key(), it.value());
    InsertRow(*db, QStringLiteral("F00004ST"), row);
    return id;
}

void OperationFixture::event(qint64 asset, int type, const QDate& date)
{
    InsertRow(*db, QStringLiteral("F00007ST"),
              {{"ID", NextNumber(*db, Counter::Events)},
               {"ID_SRODKA", asset},
               {"TYP", type},
               {"DATA1", date}});
}

qint64 OperationFixture::accepted(const QVariantMap& values)
{
    // KOD "P" is set before the caller's values are applied, so the caller can still override it.
    QVariantMap v{{"KOD", "P"}};
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        v.insert(it.key(), it.value());
    const qint64 id = asset(v);
    // A type-1 event on 1 February goes with KOD "P". OrderPathsTest orders type 1 as the
    // acceptance event.
    event(id, 1, QDate(2010, 2, 1));
    return id;
}

void OperationFixture::planRow(qint64 asset, QChar kind, int rok, int month, QChar state)
{
    // Every plan row made here has the fixed amount 10.00, whatever its kind or month.
    InsertRow(*db, QStringLiteral("F00006ST"),
              {{"ID", m_nextPlan++},
               {"ID_SRODKA", asset},
               {"ROK", rok},
               {"MIESIAC", month},
               {"KWOTA", 10.0},
               {"RODZAJ_AMORT", QString(kind)},
               {"UMORZENIE", QString(state)}});
}

void OperationFixture::lockBy(const QString& user, qint64 asset, QChar code)
{
    InsertRow(*db, QStringLiteral("F00012ST"),
              {{"ID", NextNumber(*db, Counter::Locks)},
               {"IDUZK", user},
               {"NAZWAUZK", user},
               {"IDSRODKA", asset},
               {"KOD", QString(code)},
               {"DATA", QDateTime(QDate(2010, 3, 1), QTime(9, 0))}});
}

QStringList OperationFixture::locksOf(qint64 asset)
{
    QStringList out;
    // Ordering by ID returns the locks in the order they were inserted.
    for (const Row& r :
         db->rows(QStringLiteral("SELECT IDUZK, KOD FROM F00012ST WHERE IDSRODKA = :a ORDER BY ID"),
                  {{QStringLiteral("a"), asset}}))
        out << r.str(QStringLiteral("IDUZK")) + QLatin1Char(':') + r.str(QStringLiteral("KOD"));
    return out;
}

void OperationFixture::acceptanceNumbering(QChar mode)
{
    InsertRow(*db, QStringLiteral("F00015ST"),
              {{"ID", 2},
               {"SYMBOL", "OT"},
               {"NAZWA", "OT"},
               {"NUMERSTARTOWY", 1},
               {"MASKADOKUMENTU", "$$$$/@@/%%/OT/####"},
               {"NUMERAUTO", QString(mode)},
               {"NUMERNARAST", "M"}});
}

void OperationFixture::document(qint64 number, const QDate& issued)
{
    // NUMERDOK follows the acceptance mask. For example, number 7 issued on 1 February 2010 gives
    // "2010/02/01/OT/0007".
    InsertRow(*db, QStringLiteral("F00010ST"),
              {{"ID", NextNumber(*db, Counter::AcceptanceDocuments)},
               {"NUMER", number},
               {"NUMERDOK", issued.toString(QStringLiteral("yyyy/MM/dd/OT/")) +
                                QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'))},
               {"SYMBOL", "OT"},
               {"DATAWYST", issued}});
}

QString OperationFixture::name(qint64 asset)
{
    return QStringLiteral("Środek %1").arg(asset);
}

qint64 OperationFixture::plannedAndHalfWrittenOff(double bookSeptember)
{
    // The plan amounts below follow from these values. 1 200,00 is 10 % of 12 000,00, 4 800,00 is
    // 3 600,00 plus 1 200,00, and 7 200,00 is 12 000,00 minus 4 800,00.
    const qint64 a = accepted({{"WARTOSC_POCZ", 12000.0},
                               {"WART_ZAKT", 12000.0},
                               {"ZAKTUAL_UMORZ", 3600.0},
                               {"POCZ_AMORTYZACJI", QDate(2007, 1, 1)},
                               {"POD_WARTOSC_POCZ", 12000.0},
                               {"POD_WARTOSC_ZAKT", 12000.0},
                               {"POD_ZAKTUAL_UMORZ", 3600.0},
                               {"POD_STAWKA", 10.0},
                               {"POD_POCZ_AMORT", QDate(2007, 1, 1)}});
    // Identifiers of their own, above those the counters give in a test: 900 for the first
    // such asset, 1000 for the next.
    qint64 e = 900 + 100 * m_halfWrittenOff;
    // Plan rows are in another table, so they may start at the same base as the events.
    qint64 row = 900 + 100 * m_halfWrittenOff;
    // The count goes up before any insert, so the next call starts at 1000.
    ++m_halfWrittenOff;
    // e runs through both kinds. The book plan is 900, its write-offs 901–906, the tax plan 907
    // and its write-offs 908–913. The plan rows are 900–911 for book and 912–923 for tax.
    for (Kind kind : {Kind::Book, Kind::Tax}) {
        const bool book = kind == Kind::Book;
        const qint64 plan = e++;
        InsertRow(*db, QStringLiteral("F00007ST"),
                  {{"ID", plan},
                   {"ID_SRODKA", a},
                   {"TYP", book ? EventType::BookPlan : EventType::TaxPlan},
                   {"DATA1", QDate(2010, 1, 5)},
                   {"LONG3", 2010},
                   {"KWOTA8", 1200.0},
                   {"KWOTA11", 12000.0},
                   {"KWOTA12", 4800.0},
                   {"KWOTA14", 7200.0},
                   {"KWOTA15", 0.0}});
        // DATA1 is the last day of month m. For example, m = 2 gives 28 February 2010.
        for (int m = 1; m <= 6; ++m)
            InsertRow(*db, QStringLiteral("F00007ST"),
                      {{"ID", e++},
                       {"ID_SRODKA", a},
                       {"TYP", book ? EventType::BookWriteOff : EventType::TaxWriteOff},
                       {"DATA1", QDate(2010, m, 1).addMonths(1).addDays(-1)},
                       {"KWOTA1", 100.0}});
        // Months 1–6 are marked "T" and 7–12 "U", and each row points back to its plan event
        // through ID_WYDARZENIE. Only the book row for September takes bookSeptember.
        for (int m = 1; m <= 12; ++m)
            InsertRow(*db, QStringLiteral("F00006ST"),
                      {{"ID", row++},
                       {"ID_SRODKA", a},
                       {"ROK", 2010},
                       {"MIESIAC", m},
                       {"KWOTA", book && m == 9 ? bookSeptember : 100.0},
                       {"RODZAJ_AMORT", QString(book ? "B" : "P")},
                       {"UMORZENIE", QString(m <= 6 ? "T" : "U")},
                       {"ID_WYDARZENIE", plan}});
    }
    return a;
}

} // namespace vorn::test
