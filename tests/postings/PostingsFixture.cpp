/*
 * Gives every test its own firm database in a fresh folder, with a 2003 fiscal year closed to the
 * end of February. The workplace ties together the firm, the year, the scripted messages and the
 * reducible rights, so the code under test reports and asks through them. Helpers add numbering
 * rows and documents and read back a document's number and its text.
 */
#include "PostingsFixture.h"

#include "postings/DocumentNumbering.h"
#include "support/TestEnv.h"

namespace vorn::test {

// Members start in the header's order (folder, firm, year, messages, rights, workplace), so the
// workplace is built last and refers to members that already exist.
PostingsFixture::PostingsFixture()
    : folder(FreshDir(QStringLiteral("postings"))),
      firm(OpenScope(Scope::Firm, folder, TestOptions(true))),
      year(yearOf(2003, QDate(2003, 2, 28))), workplace{*firm,       nullptr, year,
                                                        LockOwner{}, rights,  messages}
{
}

FiscalYearContext PostingsFixture::yearOf(int rok, QDate closedTo)
{
    FiscalYearRow row;
    row.rok = rok;
    row.dataPocz = QDate(rok, 1, 1);
    row.dataKonca = QDate(rok, 12, 31);
    // With no date given, the year is closed to the end of the year before, which closes none of
    // its months; yearOf(2004) is closed to 31 December 2003.
    row.zamknietyDo = closedTo.isValid() ? closedTo : QDate(rok - 1, 12, 31);
    return FiscalYearContext::fromRow(row);
}

void PostingsFixture::numbering(const QString& kind, const QString& mask, QVariant start,
                                char numbering, char period, bool ordersAlways, bool ordersAsk)
{
    // The counter is static, so IDs keep rising across tests in one run; each test still writes
    // into its own fresh database.
    static int id = 0;
    InsertRow(*firm, QStringLiteral("F00015ST"),
              {{"ID", ++id},
               {"SYMBOL", kind},
               {"NAZWA", kind},
               {"NUMERSTARTOWY", start},
               {"MASKADOKUMENTU", mask.isEmpty() ? QVariant() : QVariant(mask)},
               {"NUMERAUTO", QString(QLatin1Char(numbering))},
               {"NUMERNARAST", QString(QLatin1Char(period))},
               {"PKWSZYSTKIE", ordersAlways ? "T" : "N"},
               {"PKPOTWIERDZ", ordersAsk ? "T" : "N"}});
}

void PostingsFixture::document(const QString& kind, qint64 id, const QDate& issued, qint64 number,
                               const QString& text, bool posted)
{
    const DocumentTable t = DocumentTableOf(kind);
    QVariantMap row{
        {"ID", id}, {"SYMBOL", kind}, {"DATAWYST", issued}, {"NUMER", number}, {"NUMERDOK", text}};
    // Kinds whose table has no posted column get no posted flag at all.
    if (!t.postedField.isEmpty())
        row.insert(t.postedField, posted ? "T" : "N");
    InsertRow(*firm, t.table, row);
}

QString PostingsFixture::text(const QString& table, qint64 id)
{
    return firm
        ->scalar(QStringLiteral("SELECT NUMERDOK FROM %1 WHERE ID = :id").arg(table), {{"id", id}})
        .toString();
}

// Reads NUMER of the row with that ID in the given table.
qint64 PostingsFixture::number(const QString& table, qint64 id)
{
    return firm
        ->scalar(QStringLiteral("SELECT NUMER FROM %1 WHERE ID = :id").arg(table), {{"id", id}})
        .toLongLong();
}

} // namespace vorn::test
