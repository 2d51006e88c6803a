/*
 * Tests the printing of asset documents: acceptance, liquidation and hand-over protocols.
 * BuildAssetDocuments turns event IDs into rows of values taken from the asset, the event and the
 * event's document. AssetDocumentsTable and CsvBytes render those rows, and ProposedDetails
 * suggests the dates of a document's details. DocumentEventOfAsset, LiquidationEventOfDocument and
 * ChooseHandOverEvents pick which events may be printed and refuse the others with messages.
 * EditDocumentDetails passes each row's details to a callback and stores what it returns; the
 * tests depend on the fixture numbering events from 100 in insertion order, as noted beside the
 * calls.
 */
#include "ReportFixture.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "reports/AssetDocuments.h"
#include "reports/AssetDocumentsReport.h"
#include "reports/DocumentDetails.h"
#include "reports/ReportExport.h"
#include "support/StoreTestEnv.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::InsertRow;
using test::ReportFixture;

// A fixed "today" is passed in, so dates proposed from today can be compared exactly.
const QDate kToday(2024, 6, 14);

// A lathe accepted in March 2024 in "Hala A" (document OT 7), moved to "Magazyn" in May,
// revalued, and a press liquidated in June (document LT 3) with no place.
class AssetDocuments : public ::testing::Test
{
protected:
    // Events are inserted as 100 acceptance, 101 place change and 102 revaluation for the lathe,
    // then 103 acceptance, 104 place change and 105 liquidation for the press.
    AssetDocuments()
    {
        InsertRow(*f.db, "F00003ST", {{"ID", 5}, {"NAZWA", "Hala A"}});
        // Place 6 is the lathe's current IDUZYT, so its acceptance row shows "Magazyn", not the
        // place at acceptance.
        InsertRow(*f.db, "F00003ST", {{"ID", 6}, {"NAZWA", "Magazyn"}});
        f.asset(1, "Tokarka",
                {{"KRST", "491"},
                 {"NUMER_EWID", "T/1"},
                 {"DOWOD_NABYCIA", "FV 12/2024"},
                 {"DATA_NABYCIA", QDate(2024, 2, 10)},
                 {"DATA_PRZYJ", QDate(2024, 2, 20)},
                 {"IDUZYT", 6},
                 {"WARTOSC_POCZ", 12000.0},
                 {"METODA_AMORT", "D"},
                 {"STAWKA", 20.0},
                 {"WSPOLCZYNNIK", 2.0}});
        // Acceptance documents live in F00010ST; event 100 points to this row through LONG4, which
        // gives NUMER "2024/OT/0007".
        InsertRow(*f.db, "F00010ST", {{"ID", 7}, {"NUMERDOK", "2024/OT/0007"}});
        f.event(1, EventType::Acceptance, QDate(2024, 3, 1),
                {{"DATA2", QDate(2024, 2, 20)}, {"LONG4", 7}}); // 100
        // LONG1 is the old place and LONG3 the new one, read back as MIEJSCE "Hala A" and
        // NOWEMIEJSCE "Magazyn".
        f.event(1, EventType::PlaceChange, QDate(2024, 5, 6),
                {{"LONG1", 5}, {"LONG3", 6}, {"KOMENTARZ", QString(32, ' ') + "Hala A > Magazyn"}});
        // Event 102 is not a change of place, so ChooseHandOverEvents must refuse it.
        f.event(1, EventType::Revaluation, QDate(2024, 5, 7), {{"KOMENTARZ", "Aktualizacja"}});
        // The press has no IDUZYT, so its MIEJSCE_UZYT is printed as "BRAK".
        f.asset(2, "Prasa",
                {{"KRST", "452"},
                 {"NUMER_EWID", "P/2"},
                 {"DATA_PRZYJ", QDate(2020, 4, 1)},
                 {"DATA_LIKWIDACJI", QDate(2024, 6, 10)},
                 {"WARTOSC_POCZ", 8000.0},
                 {"WART_ZAKT", 8800.0},
                 {"DOTYCHCZAS_UMORZ", 5000.0},
                 {"ZAKTUAL_UMORZ", 6600.0},
                 {"DATA_NABYCIA", QDate(2020, 3, 20)}});
        // Event 103 has no LONG4, so it has no acceptance document and is refused with "Brak
        // dowodu przyjęcia.".
        f.event(2, EventType::Acceptance, QDate(2020, 4, 2), {{"DATA2", QDate(2020, 4, 1)}}); // 103
        // Liquidation documents live in F00011ST; event 105 points to row 3 through LONG4.
        InsertRow(*f.db, "F00011ST", {{"ID", 3}, {"NUMERDOK", "2024/LT/0003"}});
        // Event 104 sets only the new place, so its old place comes out as "BRAK".
        f.event(2, EventType::PlaceChange, QDate(2024, 5, 6),
                {{"LONG3", 5}, {"KOMENTARZ", QString(32, ' ') + "BRAK > Hala A"}}); // 104
        f.event(2, EventType::Liquidation, QDate(2024, 6, 10), {{"LONG4", 3}});     // 105
    }

    AssetDocumentData build(AssetDocument document, const QList<qint64>& events)
    {
        Workplace w = f.workplace();
        return BuildAssetDocuments(w, document, events);
    }
    // The details stored for the event, by column.
    QList<Row> storedDetails(const QString& table)
    {
        return f.db->rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    }

    ReportFixture f;
};

TEST_F(AssetDocuments, AcceptanceRowTakesTheAssetTheEventAndItsDocument)
{
    const AssetDocumentData d = build(AssetDocument::Acceptance, {100});
    ASSERT_EQ(d.rows.size(), 1);
    const Row& v = d.rows[0].values;
    EXPECT_EQ(v.str("OKRESLENIE"), "Tokarka");
    EXPECT_EQ(v.str("KRST"), "491");
    EXPECT_EQ(v.str("NUMER_EWID"), "T/1");
    EXPECT_EQ(v.str("DOWOD_NABYCIA"), "FV 12/2024");
    EXPECT_EQ(v.date("DATA_NABYCIA"), QDate(2024, 2, 10));
    // Taken from the asset's current place, not from the place at acceptance.
    EXPECT_EQ(v.str("MIEJSCE_UZYT"), "Magazyn"); // where it is now
    EXPECT_DOUBLE_EQ(v.num("WARTOSC_POCZ"), 12000.0);
    EXPECT_EQ(v.date("DATAP"), QDate(2024, 3, 1));
    EXPECT_EQ(v.date("DATA_PRZYJ"), QDate(2024, 2, 20));
    EXPECT_EQ(v.str("NUMER"), "2024/OT/0007");
    EXPECT_EQ(v.str("METODA"), "D");
    EXPECT_DOUBLE_EQ(v.num("STAWKA"), 20.0);
    EXPECT_DOUBLE_EQ(v.num("WSPOLCZYNNIK"), 2.0);
    // No details row exists yet for event 100.
    EXPECT_FALSE(d.rows[0].detailsStored);

    const ReportTable t = AssetDocumentsTable(d);
    EXPECT_EQ(t.title, "DOWÓD PRZYJĘCIA ŚRODKA TRWAŁEGO");
    const QStringList csv = QString::fromUtf8(CsvBytes(t)).split("\r\n");
    ASSERT_GE(csv.size(), 2);
    // Only the end of the header is checked; the detail columns follow the fixed ones.
    EXPECT_TRUE(csv[0].endsWith("OKRESLENIE;KRST;NUMER_EWID;DOWOD_NABYCIA;DATA_NABYCIA;"
                                "MIEJSCE_UZYT;WARTOSC_POCZ;DATAP;DATA_PRZYJ;NUMER;METODA;STAWKA;"
                                "WSPOLCZYNNIK;ROK_PROD;CZAS_UZYT;OSOBA;ZRODLO_NAB;CHARAKT;ADNOT"))
        << csv[0].toStdString();
    // Dates print as dd-MM-yyyy, amounts with a comma and two decimals, method "D" as
    // "Degresywna", and the six detail columns stay empty.
    EXPECT_EQ(csv[1], "Tokarka;491;T/1;FV 12/2024;10-02-2024;Magazyn;12000,00;01-03-2024;"
                      "20-02-2024;2024/OT/0007;Degresywna;20,00;2,00;;;;;;");
}

TEST_F(AssetDocuments, LiquidationRowAndTheProposedPeriodOfUse)
{
    const AssetDocumentData d = build(AssetDocument::Liquidation, {105});
    ASSERT_EQ(d.rows.size(), 1);
    const Row& v = d.rows[0].values;
    EXPECT_EQ(v.str("OKRESLENIE"), "Prasa");
    EXPECT_EQ(v.str("KRST"), "452");
    EXPECT_EQ(v.str("NUMER_EWID"), "P/2");
    EXPECT_EQ(v.str("MIEJSCE_UZYT"), "BRAK");
    EXPECT_DOUBLE_EQ(v.num("WARTOSC_POCZ"), 8000.0);
    EXPECT_DOUBLE_EQ(v.num("WART_ZAKT"), 8800.0);
    EXPECT_DOUBLE_EQ(v.num("DOTYCHCZAS_UMORZ"), 5000.0);
    EXPECT_DOUBLE_EQ(v.num("ZAKTUAL_UMORZ"), 6600.0);
    EXPECT_EQ(v.date("DATAP"), QDate(2024, 6, 10));
    EXPECT_EQ(v.str("NUMER"), "2024/LT/0003");

    // UZYW_OD comes from the press's acceptance date; the other three dates come from the
    // liquidation date of event 105.
    const Row p = ProposedDetails(d.rows[0], AssetDocument::Liquidation, kToday);
    EXPECT_EQ(p.date("UZYW_OD"), QDate(2020, 4, 1));
    for (const char* c : {"UZYW_DO", "DATA_PROP", "DATA_LIKW"})
        EXPECT_EQ(p.date(c), QDate(2024, 6, 10)) << c;
    // A hand-over protocol proposes today as its acceptance date.
    EXPECT_EQ(ProposedDetails(d.rows[0], AssetDocument::HandOver, kToday).date("DATA_PRZYJM"),
              kToday);
}

TEST_F(AssetDocuments, HandOverRowNamesBothPlacesAndTheAcceptanceDate)
{
    // Rows keep the order of the events passed: 101 for the lathe, then 104 for the press.
    const AssetDocumentData d = build(AssetDocument::HandOver, {101, 104});
    ASSERT_EQ(d.rows.size(), 2);
    const Row& v = d.rows[0].values;
    EXPECT_EQ(v.str("OKRESLENIE"), "Tokarka");
    EXPECT_EQ(v.str("KRST"), "491");
    EXPECT_EQ(v.str("NUMEREWID"), "T/1");
    EXPECT_EQ(v.date("DATANAB"), QDate(2024, 2, 10));
    EXPECT_EQ(v.date("DATAPRZYJ"), QDate(2024, 2, 20));
    EXPECT_DOUBLE_EQ(v.num("WARTPOCZ"), 12000.0);
    EXPECT_EQ(v.date("DATA"), QDate(2024, 5, 6));
    EXPECT_EQ(v.str("MIEJSCE"), "Hala A");
    EXPECT_EQ(v.str("NOWEMIEJSCE"), "Magazyn");
    EXPECT_EQ(d.rows[1].values.str("MIEJSCE"), "BRAK");
    EXPECT_EQ(d.rows[1].values.str("NOWEMIEJSCE"), "Hala A");
    EXPECT_EQ(d.rows[1].values.date("DATAPRZYJ"), QDate(2020, 4, 1));
}

TEST_F(AssetDocuments, EventOfAnotherTypeOrOfAMissingAssetIsRefused)
{
    // Event 101 is a change of place, not an acceptance, and 999 does not exist; both are refused
    // as validation errors.
    EXPECT_THROW(build(AssetDocument::Acceptance, {101}), ValidationError);
    EXPECT_THROW(build(AssetDocument::HandOver, {999}), ValidationError);
    try {
        build(AssetDocument::Acceptance, {103});
        ADD_FAILURE();
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), "Brak dowodu przyjęcia.");
    }
    // An event whose asset row is missing is a data error, not a validation error, so it has a
    // different type and message.
    f.event(77, EventType::PlaceChange, QDate(2024, 5, 6)); // 106, its asset gone
    try {
        build(AssetDocument::HandOver, {106});
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Błąd synchronizacji danych.");
    }
}

TEST_F(AssetDocuments, TheBrowsersAssetPrintsItsOwnEventOrIsRefused)
{
    // Asset 3 (BOB "T") gets acceptance event 106 without a document, and asset 4 with an empty
    // KOD counts as never accepted.
    f.asset(3, "Wiertarka z bilansu", {{"BOB", "T"}});
    f.event(3, EventType::Acceptance, QDate(2024, 1, 1)); // 106
    f.asset(4, "Frezarka nieprzyjęta", {{"KOD", ""}});
    const struct
    {
        AssetDocument document;
        qint64 asset;
        // Cases with event 0 must throw, and the message must equal refusal.
        qint64 event; // 0: refused
        const char* refusal;
    } cases[] = {
        {AssetDocument::Acceptance, 1, 100, ""},
        {AssetDocument::Acceptance, 3, 0, "Brak dowodu przyjęcia."},
        {AssetDocument::Acceptance, 4, 0, "Środek nie został przyjęty."},
        {AssetDocument::Liquidation, 2, 105, ""},
        {AssetDocument::Liquidation, 1, 0, "Środek nie został zlikwidowany."},
    };
    Workplace w = f.workplace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        if (c.event) {
            EXPECT_EQ(DocumentEventOfAsset(w, c.document, c.asset), c.event);
            continue;
        }
        try {
            DocumentEventOfAsset(w, c.document, c.asset);
            ADD_FAILURE();
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
    }
    // Document 3 of F00011ST belongs to event 105; document 4 has no event and gives nullopt.
    EXPECT_EQ(LiquidationEventOfDocument(w, 3), std::optional<qint64>(105));
    EXPECT_EQ(LiquidationEventOfDocument(w, 4), std::nullopt);
}

TEST_F(AssetDocuments, MarkedRevaluationIsListedAndTheChangesOfPlaceArePrinted)
{
    Workplace w = f.workplace();
    // With no current event, the marked events are filtered to changes of place and returned in
    // ascending order; 102 is refused with the asset name and the event's comment.
    const HandOverEvents chosen = ChooseHandOverEvents(w, {104, 102, 101}, std::nullopt);
    EXPECT_EQ(chosen.events, (QList<qint64>{101, 104}));
    EXPECT_EQ(chosen.refused,
              QStringList{"Tokarka - Aktualizacja - typ wydarzenia niezgodny z operacją"});
    // The refusals produce one error info window, not one per event.
    const auto shown = f.messages.ofKind(test::ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].window.caption, "Protokoły zdawczo-odbiorcze");
    EXPECT_EQ(shown[0].window.text,
              "Protokoły zdawczo-odbiorcze dla niektórych wydarzeń nie mogły zostać stworzone");
    EXPECT_EQ(shown[0].window.iconType, IconType::itError);
}

TEST_F(AssetDocuments, CurrentEventMustBeAChangeOfPlace)
{
    Workplace w = f.workplace();
    // The marked list is empty, so the current event alone is used and must itself be a change of
    // place.
    EXPECT_EQ(ChooseHandOverEvents(w, {}, 104).events, QList<qint64>{104});
    try {
        ChooseHandOverEvents(w, {}, 102);
        FAIL();
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), "Wystawienie protokołu zdawczo-odbiorczego nie jest "
                               "możliwe\r\ndla tego typu wydarzenia.");
    }
}

TEST_F(AssetDocuments, ReprintShowsTheStoredDetailsAndEditingChangesTheRow)
{
    // A details row of another event with ID 4, so the new row's ID shows it is taken as the
    // largest ID + 1.
    InsertRow(*f.db, "F00019st", {{"ID", 4}, {"ID_WYD", 55}, {"OSOBA", "Inny"}});
    AssetDocumentData first = build(AssetDocument::Acceptance, {100});
    EditDocumentDetails(
        *f.db, first, kToday,
        [](const AssetDocumentRow&, Row& details) {
            details.set("OSOBA", "Jan Nowak");
            details.set("ROK_PROD", "2019");
            return true;
        },
        f.messages);
    ASSERT_EQ(first.rows.size(), 1);
    QList<Row> stored = storedDetails("F00019st");
    ASSERT_EQ(stored.size(), 2);
    // The first edit inserts a new row, ID 5, linked to event 100 through ID_WYD.
    EXPECT_EQ(stored[1].integer("ID"), 5); // the largest + 1
    EXPECT_EQ(stored[1].integer("ID_WYD"), 100);
    EXPECT_EQ(stored[1].str("OSOBA"), "Jan Nowak");

    AssetDocumentData again = build(AssetDocument::Acceptance, {100});
    // After the first edit, building again finds the stored details.
    ASSERT_TRUE(again.rows[0].detailsStored);
    QString shown;
    EditDocumentDetails(
        *f.db, again, kToday,
        [&shown](const AssetDocumentRow&, Row& details) {
            shown = details.str("OSOBA") + "/" + details.str("ROK_PROD");
            details.set("OSOBA", "Anna Lis");
            return true;
        },
        f.messages);
    // The callback receives the stored values, not fresh proposals.
    EXPECT_EQ(shown, "Jan Nowak/2019");
    EXPECT_EQ(again.rows[0].details.str("OSOBA"), "Anna Lis");
    stored = storedDetails("F00019st");
    ASSERT_EQ(stored.size(), 2);
    // The second edit updates row 5 in place: no new row, and the ROK_PROD it did not touch stays
    // "2019".
    EXPECT_EQ(stored[1].integer("ID"), 5);
    EXPECT_EQ(stored[1].str("OSOBA"), "Anna Lis");
    EXPECT_EQ(stored[1].str("ROK_PROD"), "2019");
    const ReportTable t = AssetDocumentsTable(again);
    // Column 15 of the table is OSOBA, and the row shows the edited details.
    EXPECT_EQ(t.blocks[0].rows[0].value(15), QVariant("Anna Lis")); // OSOBA
}

TEST_F(AssetDocuments, CancelledProtocolLeavesItsEventOutAndWritesNothingForIt)
{
    AssetDocumentData d = build(AssetDocument::HandOver, {101, 104});
    QList<QDate> proposed;
    EditDocumentDetails(
        *f.db, d, kToday,
        [&proposed](const AssetDocumentRow& row, Row& details) {
            // The callback is called for both rows, each proposed today as its acceptance date.
            proposed << details.date("DATA_PRZYJM");
            details.set("NUMER", "ZO/1");
            // Returning false for event 101 cancels its protocol: its row leaves d and nothing of
            // it is stored.
            return row.event != 101;
        },
        f.messages);
    EXPECT_EQ(proposed, (QList<QDate>{kToday, kToday}));
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(d.rows[0].event, 104);
    const QList<Row> stored = storedDetails("F00021st");
    ASSERT_EQ(stored.size(), 1);
    // F00021st was empty, so the only stored row gets ID 1 for event 104.
    EXPECT_EQ(stored[0].integer("ID"), 1);
    EXPECT_EQ(stored[0].integer("ID_WYD"), 104);
    EXPECT_EQ(stored[0].date("DATA_PRZYJM"), kToday);
    EXPECT_EQ(stored[0].str("NUMER"), "ZO/1");
}

} // namespace
} // namespace vorn
