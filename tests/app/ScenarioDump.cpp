/*
 * Renders a firm database as plain text, one fact per line, so a scenario's outcome can be
 * compared as a single string. DumpFirm walks the assets by ID and prints, for each, its book and
 * tax values and its linked acceptance documents. It adds the asset's plan rows grouped under
 * headers and its events with only the filled amount slots. After all assets come the LT
 * liquidation documents, then each order header with its lines. Every query has an ORDER BY, so
 * the same data always gives the same text, and missing values print as "-" so a null reads
 * differently from 0.00.
 */
#include "ScenarioDump.h"

#include "common/Row.h"
#include "store/Database.h"
#include "store/Tables.h"

#include <QDate>
#include <QStringList>

namespace vorn::test {

namespace {

QString amount(const Row& r, const QString& column)
{
    // Otherwise two fixed decimals with a dot, e.g. 1200 becomes 1200.00; QString::number ignores
    // the locale.
    return r.isNull(column) ? QStringLiteral("-") : QString::number(r.num(column), 'f', 2);
}

QString day(const Row& r, const QString& column)
{
    return r.isNull(column) ? QStringLiteral("-")
                            : r.value(column).toDate().toString(QStringLiteral("dd-MM-yyyy"));
}

QString text(const Row& r, const QString& column)
{
    // An empty value prints as "-" like a null amount or date, so no cell vanishes from the line.
    const QString s = r.str(column);
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// "NAME=value" for each column, amounts as figures.
QString amounts(const Row& r, const QStringList& columns)
{
    QStringList cells;
    for (const QString& c : columns)
        cells << c + QLatin1Char('=') + amount(r, c);
    return cells.join(QLatin1Char(' '));
}

QString eventLabel(qint64 type)
{
    // Codes 9, 11 and any other unlisted code fall to the default and print with their number, so
    // an unknown type stays visible.
    switch (type) {
    case 1:
        return QStringLiteral("przyjęcie");
    case 2:
        return QStringLiteral("plan B");
    case 3:
        return QStringLiteral("plan P");
    case 4:
        return QStringLiteral("umorzenie B");
    case 5:
        return QStringLiteral("umorzenie P");
    case 6:
        return QStringLiteral("aktualizacja");
    case 7:
        return QStringLiteral("zmiana wartości");
    case 8:
        return QStringLiteral("likwidacja");
    case 10:
        return QStringLiteral("sprzedaż");
    case 12:
        return QStringLiteral("korekta planu P");
    case 13:
        return QStringLiteral("korekta planu B");
    default:
        return QStringLiteral("typ %1").arg(type);
    }
}

// The dates an asset left the register, only those set: " DATA_LIKWIDACJI=30-06-2024".
QString disposalDates(const Row& a)
{
    // Each part starts with a space, so the result appends straight after KOD=... and is empty
    // when neither date is set.
    QString out;
    for (const QString& column :
         {QStringLiteral("DATA_LIKWIDACJI"), QStringLiteral("DATA_SPRZEDAZY")})
        if (!a.isNull(column))
            out += QLatin1Char(' ') + column + QLatin1Char('=') + day(a, column);
    return out;
}

void dumpAsset(Database& firm, const Row& a, QStringList& out)
{
    // Bound once and reused by the plan and event queries.
    const QVariantMap id{{QStringLiteral("id"), a.value(QStringLiteral("ID"))}};
    out << QStringLiteral("ŚRODEK %1 %2 %3 KOD=%4%5")
               .arg(a.integer(QStringLiteral("ID")))
               .arg(text(a, QStringLiteral("NUMER_EWID")), text(a, QStringLiteral("OKRESLENIE")),
                    text(a, QStringLiteral("KOD")), disposalDates(a));
    out << QStringLiteral("  B BOB=%1 %2")
               .arg(text(a, QStringLiteral("BOB")),
                    amounts(a, {QStringLiteral("KWOTABOB"), QStringLiteral("WART_ZAKT"),
                                QStringLiteral("ODPISY_AKT"), QStringLiteral("DOTYCHCZAS_UMORZ"),
                                QStringLiteral("ZAKTUAL_UMORZ")}));
    out << QStringLiteral("  P BOP=%1 %2")
               .arg(text(a, QStringLiteral("BOP")),
                    amounts(a, {QStringLiteral("KWOTABOP"), QStringLiteral("POD_WARTOSC_ZAKT"),
                                QStringLiteral("POD_ODPISY_AKT"), QStringLiteral("POD_DOT_UMORZ"),
                                QStringLiteral("POD_ZAKTUAL_UMORZ")}));
    // Looked up by the asset's ID_PRZYJ; when that is null, the equality matches no row and no OT
    // line is written.
    const QList<Row> documents =
        firm.rows(QStringLiteral("SELECT NUMERDOK, DATAWYST FROM %1 WHERE ID = :id")
                      .arg(tables::AcceptanceDocuments),
                  {{QStringLiteral("id"), a.value(QStringLiteral("ID_PRZYJ"))}});
    for (const Row& d : documents)
        out << QStringLiteral("  OT %1 z %2")
                   .arg(text(d, QStringLiteral("NUMERDOK")), day(d, QStringLiteral("DATAWYST")));

    QString plan;
    const QList<Row> rows =
        firm.rows(QStringLiteral("SELECT RODZAJ_AMORT, ROK, MIESIAC, KWOTA, UMORZENIE, "
                                 "ID_WYDARZENIE FROM %1 WHERE ID_SRODKA = :id "
                                 "ORDER BY RODZAJ_AMORT, ROK, MIESIAC, ID")
                      .arg(tables::PlanRows),
                  id);
    // Rows are ordered by kind, year and month before event. A header is printed again whenever
    // consecutive rows differ in kind, year or event. For example, event 2 rows for January to
    // March followed by event 5 rows from April give two headers.
    for (const Row& r : rows) {
        const QString header = QStringLiteral("  PLAN %1 %2 (wydarzenie %3)")
                                   .arg(text(r, QStringLiteral("RODZAJ_AMORT")))
                                   .arg(r.integer(QStringLiteral("ROK")))
                                   .arg(r.integer(QStringLiteral("ID_WYDARZENIE")));
        if (header != plan)
            out << (plan = header);
        // The month is zero-padded to two digits and the amount right-aligned in ten characters,
        // e.g. "04     140.00 -" when UMORZENIE is empty.
        out << QStringLiteral("    %1 %2 %3")
                   .arg(r.integer(QStringLiteral("MIESIAC")), 2, 10, QLatin1Char('0'))
                   .arg(amount(r, QStringLiteral("KWOTA")), 10)
                   .arg(text(r, QStringLiteral("UMORZENIE")));
    }

    // KWOTA1 to KWOTA24, built once and used both in the SELECT and to read each event's slots.
    QStringList slotNames;
    for (int i = 1; i <= 24; ++i)
        slotNames << QStringLiteral("KWOTA%1").arg(i);
    const QList<Row> events =
        firm.rows(QStringLiteral("SELECT ID, TYP, DATA1, DOKUMENT, %1 FROM %2 WHERE ID_SRODKA = "
                                 ":id ORDER BY ID")
                      .arg(slotNames.join(QStringLiteral(", ")), tables::Events),
                  id);
    out << QStringLiteral("  WYDARZENIA");
    for (const Row& e : events) {
        QStringList cells{QStringLiteral("    #%1 %2 %3")
                              .arg(e.integer(QStringLiteral("ID")))
                              .arg(day(e, QStringLiteral("DATA1")),
                                   eventLabel(e.integer(QStringLiteral("TYP"))))};
        if (!e.str(QStringLiteral("DOKUMENT")).isEmpty())
            cells << QStringLiteral("DOKUMENT=") + e.str(QStringLiteral("DOKUMENT"));
        // Only the slotNames the event fills: an unused slot is empty or 0.
        for (int i = 1; i <= 24; ++i) {
            const QString slot = slotNames.at(i - 1);
            // Zero and null both count as unused, so an amount of exactly 0 is never shown; a
            // KWOTA1 of 10000 prints as K1=10000.00.
            if (!e.isNull(slot) && e.num(slot) != 0.0)
                cells << QStringLiteral("K%1=%2").arg(i).arg(amount(e, slot));
        }
        out << cells.join(QLatin1Char(' '));
    }
}

// The liquidation documents in the order they were issued.
void dumpLiquidationDocuments(Database& firm, QStringList& out)
{
    const QList<Row> documents =
        firm.rows(QStringLiteral(
                      "SELECT NUMERDOK, NUMER, DATAWYST FROM %1 WHERE SYMBOL = :symbol ORDER BY ID")
                      .arg(tables::LiquidationDocuments),
                  {{QStringLiteral("symbol"), QStringLiteral("LT")}});
    for (const Row& d : documents)
        out << QStringLiteral("LT %1 numer %2 z %3")
                   .arg(text(d, QStringLiteral("NUMERDOK")), text(d, QStringLiteral("NUMER")),
                        day(d, QStringLiteral("DATAWYST")));
}

void dumpOrders(Database& firm, QStringList& out)
{
    // Headers in ID order, each followed by its lines, found through IDPK.
    const QList<Row> headers = firm.rows(
        QStringLiteral("SELECT ID, NUMERDOK, DATAWYST, DATAKSIEG, ZAKSIEGOWANE FROM %1 ORDER BY ID")
            .arg(tables::OrderHeaders));
    for (const Row& h : headers) {
        out << QStringLiteral("POLECENIE %1 wystawione %2 księgowane %3 zatwierdzone=%4")
                   .arg(text(h, QStringLiteral("NUMERDOK")), day(h, QStringLiteral("DATAWYST")),
                        day(h, QStringLiteral("DATAKSIEG")),
                        text(h, QStringLiteral("ZAKSIEGOWANE")));
        const QList<Row> lines = firm.rows(
            QStringLiteral("SELECT OPERACJA, KONTOWN, KONTOMA, KWOTA, IDWYD FROM %1 WHERE IDPK = "
                           ":id ORDER BY ID")
                .arg(tables::OrderLines),
            {{QStringLiteral("id"), h.value(QStringLiteral("ID"))}});
        for (const Row& l : lines)
            out << QStringLiteral("  %1 Wn %2 Ma %3 %4 (wydarzenie %5)")
                       .arg(text(l, QStringLiteral("OPERACJA")), text(l, QStringLiteral("KONTOWN")),
                            text(l, QStringLiteral("KONTOMA")), amount(l, QStringLiteral("KWOTA")))
                       .arg(l.integer(QStringLiteral("IDWYD")));
    }
}

} // namespace

QString DumpFirm(Database& firm)
{
    QStringList out;
    const QList<Row> assets = firm.rows(
        QStringLiteral(
            "SELECT ID, NUMER_EWID, OKRESLENIE, KOD, DATA_LIKWIDACJI, DATA_SPRZEDAZY, ID_PRZYJ, "
            "BOB, KWOTABOB, WART_ZAKT, "
            "ODPISY_AKT, DOTYCHCZAS_UMORZ, ZAKTUAL_UMORZ, BOP, KWOTABOP, POD_WARTOSC_ZAKT, "
            "POD_ODPISY_AKT, POD_DOT_UMORZ, POD_ZAKTUAL_UMORZ FROM %1 ORDER BY ID")
            .arg(tables::Assets));
    for (const Row& a : assets)
        dumpAsset(firm, a, out);
    // Liquidation documents and orders are printed once, after all assets, not per asset.
    dumpLiquidationDocuments(firm, out);
    dumpOrders(firm, out);
    // Lines are joined with \n plus a final one, so a firm with no rows at all yields a single
    // newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace vorn::test
