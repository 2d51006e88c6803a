/*
 * Checks the detail panel that EventDetailLines builds for one event row. Each test makes an event
 * with Event, Slots and Join, flattens the returned lines with Shown and compares the whole panel
 * as one string list. SetUp fills a fresh firm database with two things the panels look up: the
 * document rows that LONG4 points at, and the book plan of event 30 with its three month rows. The
 * plan, correction and failure tests read those rows back. Every panel is asked with the asset
 * name Koparka, which each expected list opens with.
 */
#include "operations/EventDetails.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "support/StoreTestEnv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Lines as "label=value" ("label=value|second" with a second column, "*" after a period
// written off, "#" before a heading) so that a panel compares as one list.
QStringList Shown(const QList<EventDetailLine>& lines)
{
    QStringList out;
    for (const EventDetailLine& l : lines) {
        QString s = l.kind == EventDetailLine::Kind::Heading ? QStringLiteral("#") : QString();
        s += l.label;
        // A field line keeps its "=" even with an empty value, so a blank field reads "label="
        // while a bare heading stays "#label"; this lets the sale case tell an absent slot from a
        // zero.
        if (!l.value.isEmpty() || l.kind == EventDetailLine::Kind::Field)
            s += QLatin1Char('=') + l.value;
        if (!l.second.isEmpty())
            s += QLatin1Char('|') + l.second;
        if (l.done)
            s += QLatin1Char('*');
        out << s;
    }
    return out;
}

Row Event(int type, QVariantMap values)
{
    // These inserts replace any ID, TYP or DATA1 the caller passed, so every event is ID 20 dated
    // 31 May 2024; the plan test must set ID 30 afterwards to reach its month rows.
    values.insert(QStringLiteral("ID"), 20);
    values.insert(QStringLiteral("TYP"), type);
    values.insert(QStringLiteral("DATA1"), QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    return Row(values);
}

// Numbers the amounts upward from first, so Slots(2, {1000, 250}) gives KWOTA2=1000 and
// KWOTA3=250; the panels read each amount by its slot number.
QVariantMap Slots(int first, std::initializer_list<double> values)
{
    QVariantMap m;
    int n = first;
    for (double v : values)
        m.insert(QStringLiteral("KWOTA%1").arg(n++), v);
    return m;
}

// Keys of b replace equal keys of a, so the second map has the last word on any slot or field both
// give.
QVariantMap Join(QVariantMap a, const QVariantMap& b)
{
    a.insert(b);
    return a;
}

class EventDetails : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = FreshScope(Scope::Firm, QStringLiteral("eventdetails"));
        // LONG4 of an acceptance names a row of F00010ST and LONG4 of a liquidation a row of
        // F00011ST; ids 5 and 6 are the ones the tests put in LONG4.
        InsertRow(*db, QStringLiteral("F00010ST"), {{"ID", 5}, {"NUMERDOK", "2024/01/OT/0001"}});
        InsertRow(*db, QStringLiteral("F00011ST"), {{"ID", 6}, {"NUMERDOK", "2024/05/LT/0003"}});
        // The book plan of event 30 from November: two months written off (T, Z), one not.
        InsertRow(*db, QStringLiteral("F00007ST"),
                  {{"ID", 30},
                   {"TYP", EventType::BookPlan},
                   {"DATA2", QDateTime(QDate(2024, 11, 1), QTime(0, 0))}});
        // Each month row carries its period number within plan 30, its amount and a state; the
        // expected panels mark the T and Z rows as written off and leave the U row unmarked.
        const auto planRow = [this](int id, int month, double amount, const char* state) {
            InsertRow(*db, QStringLiteral("F00006ST"),
                      {{"ID", id},
                       {"ID_WYDARZENIE", 30},
                       {"MIESIAC", month},
                       {"KWOTA", amount},
                       {"UMORZENIE", state}});
        };
        planRow(1, 1, 100.0, "T");
        planRow(2, 2, 100.5, "Z");
        planRow(3, 3, 99.5, "U");
    }

    QStringList shown(const Row& e) { return Shown(EventDetailLines(*db, e, "Koparka")); }

    std::unique_ptr<Database> db;
};

TEST_F(EventDetails, AcceptanceShowsItsDocumentAndBothGroups)
{
    // Slots 1 to 6 feed the book group and 7 to 12 the tax group, in the same order: initial
    // value, updated value, previous write-off, updated write-off, rate, coefficient. DATA2 gives
    // the date and LONG4 = 5 the document. Amounts print with a space between thousands and a
    // decimal comma, so 12000 reads "12 000,00 PLN".
    const Row e =
        Event(EventType::Acceptance,
              Join(Slots(1, {12000, 11000, 500, 450.25, 20, 1, 12000, 12000, 0, 0, 10, 2}),
                   {{"DATA2", QDateTime(QDate(2024, 1, 10), QTime(0, 0))}, {"LONG4", 5}}));
    EXPECT_EQ(
        shown(e),
        (QStringList{"Nazwa środka:=Koparka", "Data przyjęcia do użytkowania:=10-01-2024",
                     "Numer dokumentu przyjęcia:=2024/01/OT/0001", "#Amortyzacja księgowa",
                     "Wartość początkowa:=12 000,00 PLN", "Wartość zaktualizowana:=11 000,00 PLN",
                     "Dotychczasowe umorzenie:=500,00 PLN", "Zaktualizowane umorzenie:=450,25 PLN",
                     "Stawka amortyzacji:=20,00 %", "Współczynnik korygujący:=1,00",
                     "#Amortzacja podatkowa", "Wartość początkowa:=12 000,00 PLN",
                     "Wartość zaktualizowana:=12 000,00 PLN", "Dotychczasowe umorzenie:=0,00 PLN",
                     "Zaktualizowane umorzenie:=0,00 PLN", "Stawka amortyzacji:=10,00 %",
                     "Współczynnik korygujący:=2,00"}));
}

TEST_F(EventDetails, EachTypeShowsItsOwnSlots)
{
    // Without DATA2 the date field is still listed, only empty, and LONG4 = 0 gives BRAK where the
    // document number would be.
    const QStringList bare = shown(Event(EventType::Acceptance, {{"LONG4", 0}}));
    EXPECT_EQ(bare.mid(0, 3),
              (QStringList{"Nazwa środka:=Koparka",
                           "Data przyjęcia do użytkowania:=", "Numer dokumentu przyjęcia:=BRAK"}));

    struct Case
    {
        const char* name;
        Row event;
        QStringList expected;
    };
    // Slot use differs by type. A write-off shows KWOTA1, 3 and 4 and skips KWOTA2. A revaluation
    // lists each "before" slot ahead of its "after" slot (book KWOTA2 then 1, tax KWOTA8 then 7)
    // and leaves KWOTA5 and 6 out. A change of initial value uses 2 to 7 and 9 to 14 and keeps the
    // sign of -100. A liquidation and a sale take their initial values from KWOTA5 and 6.
    const QList<Case> cases{
        {"book write-off",
         Event(EventType::BookWriteOff, Slots(1, {125.5, 0, 1000, 1125.5})),
         {"Nazwa środka:=Koparka", "Data dokonania umorzenia:=31-05-2024",
          "Kwota odpisu:=125,50 PLN", "Dotychczasowe umorzenie:=1 000,00 PLN",
          "Umorzenie zaktualizowane:=1 125,50 PLN"}},
        {"revaluation: before, after, book then tax",
         Event(EventType::Revaluation,
               Join(Slots(1, {1500, 1000, 300, 200, 0, 0, 1400, 900, 280, 180}),
                    {{"DATA2", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}})),
         {"Nazwa środka:=Koparka", "Data aktualizacji:=01-01-2024", "#Amortyzacja księgowa",
          "Wartość przed aktualizacją:=1 000,00 PLN", "Wartość po aktualizacji:=1 500,00 PLN",
          "Umorzenie przed aktualizacją:=200,00 PLN", "Umorzenie po aktualizacji:=300,00 PLN",
          "#Amortyzacja podatkowa", "Wartość przed aktualizacją:=900,00 PLN",
          "Wartość po aktualizacji:=1 400,00 PLN", "Umorzenie przed aktualizacją:=180,00 PLN",
          "Umorzenie po aktualizacji:=280,00 PLN"}},
        {"change of initial value",
         Event(EventType::InitialValueChange,
               Slots(2, {1000, 250, 10, 12, 1, 1.5, 0, 900, -100, 20, 18, 2, 1})),
         {"Nazwa środka:=Koparka", "#Amortyzacja księgowa",
          "Wartość zakt. przed zmianą:=1 000,00 PLN", "Kwota zmiany:=250,00 PLN",
          "Stawka przed zmianą:=10,00 %", "Stawka po zmianie:=12,00 %",
          "Współczynnik przed zmianą:=1,00", "Współczynnik po zmianie:=1,50",
          "#Amortyzacja podatkowa", "Wartość zakt. przed zmianą:=900,00 PLN",
          "Kwota zmiany:=-100,00 PLN", "Stawka przed zmianą:=20,00 %", "Stawka po zmianie:=18,00 %",
          "Współczynnik przed zmianą:=2,00", "Współczynnik po zmianie:=1,00"}},
        {"liquidation with its document",
         Event(EventType::Liquidation,
               Join(Slots(1, {800, 300, 700, 250, 1000, 900}), {{"LONG4", 6}})),
         {"Nazwa środka:=Koparka", "Numer dokumentu likwidacji:=2024/05/LT/0003",
          "#Amortyzacja księgowa", "Wartość początkowa:=1 000,00 PLN",
          "Wartość zaktualizowana:=800,00 PLN", "Zaktualizowane umorzenie:=300,00 PLN",
          "#Amortzacja podatkowa", "Wartość początkowa:=900,00 PLN",
          "Wartość zaktualizowana:=700,00 PLN", "Zaktualizowane umorzenie:=250,00 PLN"}},
        {"sale: the invoice",
         // Slots left empty (no tax depreciation) show nothing; a zero stays a zero.
         Event(EventType::Sale,
               Join(Slots(5, {1000}), {{"DOKUMENT", "FV 12/2024"}, {"KWOTA1", 0.0}})),
         {"Nazwa środka:=Koparka", "Numer faktury sprzedaży:=FV 12/2024", "#Amortyzacja księgowa",
          "Wartość początkowa:=1 000,00 PLN", "Wartość zaktualizowana:=0,00 PLN",
          "Zaktualizowane umorzenie:=", "#Amortzacja podatkowa",
          "Wartość początkowa:=", "Wartość zaktualizowana:=", "Zaktualizowane umorzenie:="}},
        {"change of place: the name only",
         Event(EventType::PlaceChange, {}),
         {"Nazwa środka:=Koparka"}},
        {"write-down",
         Event(EventType::WriteDown, Join(Slots(1, {400}), Slots(13, {350}))),
         {"Nazwa środka:=Koparka", "#Amortyzacja księgowa", "Kwota odpisu:=400,00 PLN",
          "#Amortyzacja podatkowa", "Kwota odpisu:=350,00 PLN"}},
        {"reversal",
         Event(EventType::WriteDownReversal, Join(Slots(1, {40}), Slots(13, {35}))),
         {"Nazwa środka:=Koparka", "#Amortyzacja księgowa", "Kwota storna:=40,00 PLN",
          "#Amortyzacja podatkowa", "Kwota storna:=35,00 PLN"}},
    };
    // The case name goes with every mismatch, and EXPECT lets the loop run through the remaining
    // cases.
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.event), c.expected) << c.name;
}

TEST_F(EventDetails, PlanListsItsMonthsAcrossTheYearWithBothSums)
{
    // DATA2 starts the plan in November 2024, so period 1 shows as XI/2024 and period 3 crosses
    // the year into I/2025; DATA3 supplies the closing date of the heading line.
    Row plan = Event(EventType::BookPlan, {{"DATA2", QDateTime(QDate(2024, 11, 1), QTime(0, 0))},
                                           {"DATA3", QDateTime(QDate(2025, 1, 31), QTime(0, 0))}});
    // The month rows in SetUp belong to ID_WYDARZENIE 30, while Event always sets ID 20, so the
    // plan's own ID must be put back here.
    plan.set(QStringLiteral("ID"), 30);
    // 100 + 100.50 + 99.50 = 300; written off: 100 + 100.50.
    EXPECT_EQ(shown(plan),
              (QStringList{"Nazwa środka:=Koparka", "Plan od 01-11-2024 do=31-01-2025",
                           "XI/2024=100,00 PLN*", "XII/2024=100,50 PLN*", "I/2025=99,50 PLN",
                           "SUMA :=300,00 PLN", "UMORZENIE :=200,50 PLN"}));
}

TEST_F(EventDetails, CorrectionSetsThePlanBesideItsChanges)
{
    // Periods 1 .. 2 of the plan of event 30; the third is not corrected.
    const Row e = Event(EventType::BookPlanCorrection,
                        Join(Slots(1, {-10, 20.25}), {{"LONG1", 30}, {"LONG2", 2}}));
    // LONG1 names plan 30 and LONG2 the count of corrected periods, whose changes sit in KWOTA1
    // and KWOTA2. Month labels and the written-off marks come from the stored plan. The sums are
    // 100 + 100.50 = 200.50 for the plan and -10 + 20.25 = 10.25 for the changes. The heading line
    // has no label, hence "#=Plan|Korekta".
    EXPECT_EQ(
        shown(e),
        (QStringList{"Nazwa środka:=Koparka", "#=Plan|Korekta", "XI/2024=100,00 PLN|-10,00 PLN*",
                     "XII/2024=100,50 PLN|20,25 PLN*", "SUMA :=200,50 PLN|10,25 PLN"}));
}

TEST_F(EventDetails, PlanRowsThatCannotBeReadAreToldAsThePanelsFailure)
{
    // With the month table gone, every read of plan rows fails, and the panel is expected to throw
    // VornError with a message that differs between a plan and a correction.
    db->exec(QStringLiteral("DROP TABLE F00006ST"));
    struct Case
    {
        const char* name;
        int type;
        QString message;
    };
    const QList<Case> cases{
        {"plan", EventType::TaxPlan, "Błąd prezentacji kwot amortyzacji."},
        {"correction", EventType::TaxPlanCorrection, "Błąd prezentacji miesięcy amortyzacji."},
    };
    for (const Case& c : cases) {
        try {
            shown(Event(c.type, {{"LONG1", 30}, {"LONG2", 1}}));
            // ADD_FAILURE records the missing throw but lets the loop go on to the next case.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const VornError& e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
    }
}

} // namespace
