/*
 * Checks that deleting events undoes the operations that wrote them and refuses the deletions it
 * must refuse. Each undo case builds an asset through the operations themselves, snapshots the
 * firm with DumpFirm, runs one more operation, finds its new event IDs by comparing eventsOf
 * before and after, deletes them through EventDeletion, and requires an empty DumpDifference.
 * DeleteCurrent takes a single event and DeleteMarked a list, returning the IDs it deleted.
 * ScriptedMessages answers the deletion's questions and records what the user was told. The
 * refusal cases start from an asset planned from February with February written off, and check the
 * texts shown and that no row changed.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/Acceptance.h"
#include "operations/AnnualPlans.h"
#include "operations/Disposal.h"
#include "operations/EventDeletion.h"
#include "operations/EventDeletionChecks.h"
#include "operations/EventQueries.h"
#include "operations/MonthlyWriteOff.h"
#include "operations/PlaceChange.h"
#include "operations/PlanOperations.h"
#include "operations/Revaluation.h"
#include "operations/ValueChange.h"
#include "operations/WriteDown.h"
#include "support/FirmDump.h"
#include "support/StoreTestEnv.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

using namespace vorn;
using namespace vorn::test;

namespace {

// Dates of 2010 shared by the scenarios: plans run from 1 February, February's write-off falls on
// its 28th, and later events fall on 10 and 15 March, after that write-off.
const QDate kFeb1(2010, 2, 1);
const QDate kFeb28(2010, 2, 28);
const QDate kMar10(2010, 3, 10);
const QDate kMar15(2010, 3, 15);
// When an event row was last written: the clock's, not the firm's data.
const QStringList kWriteTimes{QStringLiteral("F00007ST.DATA")};

// The fixture's firm with an empty dictionary of index tables, and the operations driven as
// their windows drive them.
class EventDeletionTest : public OperationFixture
{
public:
    // The fixture owns the dictionary database; place.dictionaries keeps only its raw pointer, so
    // the unique_ptr member must live as long as the workplace is used.
    EventDeletionTest() : dictionaries(FreshScope(Scope::Global, QStringLiteral("undo")))
    {
        place.dictionaries = dictionaries.get();
    }

    // Public wrappers for protected fixture members, so the free lambdas in UndoCases and
    // RefusalCases, which get the fixture by reference, can reach them.
    qint64 acceptedAsset(const QVariantMap& values = {}) { return accepted(values); }
    qint64 newAsset() { return asset(); }
    void numberAcceptances() { acceptanceNumbering(QLatin1Char('A')); }
    Workplace& workplace() { return place; }
    ScriptedMessages& script() { return messages; }
    Database& firm() { return *db; }

    // Determines the book and tax plans from 1 February. ASSERT_* in a void helper returns only
    // from the helper, so the caller carries on after a failure, with the test already marked
    // failed.
    void determine(qint64 asset)
    {
        PlanDetermination d(place);
        ASSERT_FALSE(d.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(d.dateQuestion().Confirm(kFeb1));
        ASSERT_TRUE(d.Prepare().SaveAll().finished);
    }
    // Begin with no marked list must hand back exactly this asset before the write-off date is
    // confirmed and every write-off saved.
    void writeOff(qint64 asset, const QDate& date)
    {
        MonthlyWriteOff w(place);
        ASSERT_EQ(w.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(w.ConfirmDate(date));
        ASSERT_TRUE(w.WriteAll().saved);
    }
    // Planned from February, February written off: book 10,00 and tax 20,00 a month.
    qint64 plannedFebruaryWrittenOff()
    {
        const qint64 a = accepted();
        determine(a);
        writeOff(a, kFeb28);
        return a;
    }
    // On a failed save the texts told are joined into the assertion message, so the reason for the
    // refusal shows in the test output.
    void writeDown(qint64 asset, WriteDownMode mode, const WriteDownInput& input)
    {
        ImpairmentWriteDown op(place, mode);
        ASSERT_TRUE(op.Begin(asset));
        const WriteDownOutcome out = op.Confirm(input);
        ASSERT_TRUE(out.saved) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
    // Enters the amount as text with a decimal comma (e.g. "15,00") for the period at index 0 of
    // the kind's plans; the save must write exactly one plan.
    void correct(qint64 asset, Kind kind, int period, const QString& amount)
    {
        PlanCorrection c(place);
        ASSERT_FALSE(c.Begin(asset, {}).isEmpty());
        ASSERT_TRUE(c.dateQuestion().Confirm(kFeb1));
        AnnualPlans& plans = c.Prepare();
        ASSERT_TRUE(plans.EnterAmount(kind, 0, period, amount));
        ASSERT_EQ(plans.Save({kind, asset, std::nullopt}).written, 1);
    }

    // The asset's events in ID order.
    QList<qint64> eventsOf(qint64 asset)
    {
        // Ordered by ID, so positions follow the order in which the events were written; the
        // tests' indexes such as mid(3) rely on this.
        QList<qint64> ids;
        for (const Row& r :
             db->rows(QStringLiteral("SELECT ID FROM F00007ST WHERE ID_SRODKA = :a ORDER BY ID"),
                      {{QStringLiteral("a"), asset}}))
            ids << r.integer(QStringLiteral("ID"));
        return ids;
    }
    // The events the operation wrote: those not there before it.
    QList<qint64> written(qint64 asset, const QList<qint64>& before)
    {
        // Filters by asset, then drops every ID seen before: before {5, 6} and now {5, 6, 9, 10}
        // give {9, 10}.
        QList<qint64> ids = eventsOf(asset);
        ids.removeIf([&before](qint64 id) { return before.contains(id); });
        return ids;
    }
    // Liquidation documents "$$$$/LT/####", numbered automatically.
    void numberLiquidations()
    {
        // The Liquidation undo case calls this before building its asset, so the liquidation finds
        // a numbering for its document.
        InsertRow(*db, QStringLiteral("F00015ST"),
                  {{"ID", 7},
                   {"SYMBOL", "LT"},
                   {"NAZWA", "LT"},
                   {"NUMERSTARTOWY", 1},
                   {"MASKADOKUMENTU", "$$$$/LT/####"},
                   {"NUMERAUTO", "A"},
                   {"NUMERNARAST", "N"}});
    }
    // Joins every text told with '|' for assertion output.
    QString told() { return messages.texts().join(QLatin1Char('|')); }
    // The year closed to `date` by another workstation: this one's workplace still has the
    // closed-to date it read when the year was opened.
    void closedElsewhere(const QDate& date)
    {
        // No WHERE clause, so every year row gets the date; the workplace keeps the date it read
        // earlier, and the refusal cases expect the deletion to see the stored one.
        db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d"),
                 {{QStringLiteral("d"), date}});
    }
    // How the deletion names the asset's last event in its lines.
    QString lastEventText(qint64 asset)
    {
        // Dereferences firstRow unchecked and takes eventsOf(asset).last(), so the asset must have
        // at least one event.
        const Row e = *db->firstRow(QStringLiteral("SELECT * FROM F00007ST WHERE ID = :e"),
                                    {{QStringLiteral("e"), eventsOf(asset).last()}});
        return EventText(&e);
    }
    QString nameOf(qint64 asset) { return name(asset); }
    // An event of the type as another operation left it.
    qint64 storedEvent(qint64 asset, int type, const QDate& date)
    {
        // Takes the newest ID as the event just stored, which holds as long as the stored row gets
        // the asset's highest ID.
        event(asset, type, date);
        return eventsOf(asset).last();
    }
    // The accounting order 40 of the events (a line each), approved or not.
    void order(const QList<qint64>& events, bool booked)
    {
        // Inserts order 40 as booked ("T") or not ("N"), then a line for each event with ID 40 +
        // event ID, and points the event at the order through LONG2. Each call inserts order 40
        // again, so a second call needs the first order gone, as
        // OrderStaysWhileItHasLinesOfOtherEvents makes sure.
        InsertRow(*db, QStringLiteral("F00008ST"),
                  {{"ID", 40}, {"NUMERDOK", "PK/1"}, {"ZAKSIEGOWANE", booked ? "T" : "N"}});
        for (qint64 event : events) {
            InsertRow(*db, QStringLiteral("F00009ST"),
                      {{"ID", 40 + event}, {"IDPK", 40}, {"IDWYD", event}, {"KWOTA", 10.0}});
            db->exec(QStringLiteral("UPDATE F00007ST SET LONG2 = 40 WHERE ID = :e"),
                     {{QStringLiteral("e"), event}});
        }
    }
    void changeValue(qint64 asset, const QDate& date, double book, double tax)
    {
        ValueChange change(place);
        ASSERT_TRUE(change.Begin(asset));
        ValueChangeInput in;
        in.date = date;
        // Starts from the initial values the form offers and replaces only the amounts, so every
        // other field keeps what the form proposed.
        in.book = change.form().book.initial;
        in.tax = change.form().tax.initial;
        in.book.amount = book;
        in.tax.amount = tax;
        ASSERT_TRUE(change.Confirm(in).saved) << told().toStdString();
    }
    void moveToPlace2(qint64 asset)
    {
        // Moves the asset to place 2 on 15 March; Begin with no marked list must return exactly
        // this asset.
        PlaceChange change(place);
        ASSERT_EQ(change.Begin(asset, {}), QList<qint64>{asset});
        ASSERT_TRUE(change.dateQuestion().Confirm(kMar15));
        ASSERT_TRUE(change.ChoosePlace(2).saved);
    }
    // Lock code 'L'; the AssetLockedByAnotherUser refusal expects the box about a liquidation in
    // progress for it.
    void lockedBy(const QString& user, qint64 asset, QChar code) { lockBy(user, asset, code); }

private:
    std::unique_ptr<Database> dictionaries;
};

// One operation: the asset it works on, made beforehand, and the operation run through its
// service.
struct UndoCase
{
    // Builds what the operation needs and returns the asset's ID; its events become part of the
    // snapshot taken before the operation.
    const char* name;
    std::function<qint64(EventDeletionTest&)> asset;
    // Runs the operation under test; its ASSERTs fail the test when the operation does not save.
    std::function<void(EventDeletionTest&, qint64)> operation;
};

// Lets googletest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each name also becomes the suffix of the test's name, so names must be unique and made of
// letters, digits and underscores; DocumentUndoCases also looks cases up by these names.
std::vector<UndoCase> UndoCases()
{
    using T = EventDeletionTest;
    // Shared builders: `planned` leaves plans and the February write-offs; `determined` leaves
    // only the plans.
    const auto planned = [](T& t) { return t.plannedFebruaryWrittenOff(); };
    const auto determined = [](T& t) {
        const qint64 a = t.acceptedAsset();
        t.determine(a);
        return a;
    };
    return {
        {"Acceptance",
         [](T& t) {
             // Numbering is set up before the asset exists, and the asset is not accepted yet, so
             // the acceptance itself writes the event under test.
             t.numberAcceptances();
             return t.newAsset();
         },
         [](T& t, qint64 a) {
             SingleAcceptance acceptance(t.workplace());
             ASSERT_TRUE(acceptance.Begin(a));
             ASSERT_TRUE(acceptance.Accept({kFeb1}).accepted) << t.told().toStdString();
         }},
        {"BookAndTaxPlans", [](T& t) { return t.acceptedAsset(); },
         [](T& t, qint64 a) { t.determine(a); }},
        {"BookAndTaxWriteOffs", determined, [](T& t, qint64 a) { t.writeOff(a, kFeb28); }},
        {"Revaluation", planned,
         [](T& t, qint64 a) {
             Revaluation r(t.workplace());
             ASSERT_EQ(r.Begin(a, {}), QList<qint64>{a});
             RevaluationInput in;
             in.date = kMar15;
             in.revaluationDate = kMar15;
             // Coefficient 1.1 with tax set; the BookRevaluation case below leaves tax at its
             // default and uses 1.25.
             in.coefficient = 1.1;
             in.tax = true;
             ASSERT_TRUE(r.Confirm(in).saved) << t.told().toStdString();
         }},
        {"BookRevaluation", planned,
         [](T& t, qint64 a) {
             Revaluation r(t.workplace());
             ASSERT_EQ(r.Begin(a, {}), QList<qint64>{a});
             RevaluationInput in;
             in.date = kMar15;
             in.revaluationDate = kMar15;
             in.coefficient = 1.25;
             ASSERT_TRUE(r.Confirm(in).saved) << t.told().toStdString();
         }},
        {"InitialValueChange", planned,
         [](T& t, qint64 a) { t.changeValue(a, kMar15, 600.0, 300.0); }},
        {"InitialValueChangeOfACorrectedPlan",
         [](T& t) {
             const qint64 a = t.acceptedAsset();
             t.determine(a);
             // The book plan is corrected first, so the change of initial value below works on a
             // corrected plan rather than on a freshly determined one.
             t.correct(a, Kind::Book, 4, QStringLiteral("15,00"));
             return a;
         },
         [](T& t, qint64 a) { t.changeValue(a, QDate(2010, 2, 15), 600.0, 300.0); }},
        {"RevaluationOfACorrectedPlan",
         [](T& t) {
             const qint64 a = t.acceptedAsset();
             t.determine(a);
             t.correct(a, Kind::Book, 4, QStringLiteral("15,00"));
             return a;
         },
         [](T& t, qint64 a) {
             Revaluation r(t.workplace());
             ASSERT_EQ(r.Begin(a, {}), QList<qint64>{a});
             RevaluationInput in;
             // Same date for the event and the revaluation itself, within February, on the
             // corrected plan.
             in.date = QDate(2010, 2, 15);
             in.revaluationDate = in.date;
             in.coefficient = 1.1;
             in.tax = true;
             ASSERT_TRUE(r.Confirm(in).saved) << t.told().toStdString();
         }},
        {"InitialValueChangeDeterminingThePlans", [](T& t) { return t.acceptedAsset(); },
         [](T& t, qint64 a) { t.changeValue(a, kFeb1, 600.0, 300.0); }},
        {"Liquidation",
         [](T& t) {
             // Numbering must exist before the liquidation is confirmed; it is added before the
             // asset is built, so its row is part of the snapshot taken before the operation.
             t.numberLiquidations();
             return t.plannedFebruaryWrittenOff();
         },
         [](T& t, qint64 a) {
             Liquidation liquidation(t.workplace());
             ASSERT_TRUE(liquidation.Begin(a));
             ASSERT_TRUE(liquidation.Confirm({kMar15, 0}).saved) << t.told().toStdString();
         }},
        {"Sale", planned,
         [](T& t, qint64 a) {
             AssetSale sale(t.workplace());
             ASSERT_TRUE(sale.Begin(a));
             ASSERT_TRUE(sale.Confirm({kMar15, QStringLiteral("FV 12/2010")}).saved)
                 << t.told().toStdString();
         }},
        {"PlaceChange", planned,
         [](T& t, qint64 a) {
             PlaceChange change(t.workplace());
             ASSERT_EQ(change.Begin(a, {}), QList<qint64>{a});
             ASSERT_TRUE(change.dateQuestion().Confirm(kMar15));
             // The place change is the operation under test; a failed save prints the texts told.
             ASSERT_TRUE(change.ChoosePlace(2).saved) << t.told().toStdString();
         }},
        {"TaxPlanCorrection", determined,
         [](T& t, qint64 a) { t.correct(a, Kind::Tax, 5, QStringLiteral("0")); }},
        {"BookPlanCorrection", determined,
         [](T& t, qint64 a) { t.correct(a, Kind::Book, 4, QStringLiteral("15,00")); }},
        {"WriteDown", planned,
         [](T& t, qint64 a) {
             // A write-down on 10 March, after February's write-off; WriteDownReversal builds the
             // same one before reversing it on 20 March.
             t.writeDown(a, WriteDownMode::WriteDown, {kMar10, 1150, 1100});
         }},
        {"WriteDownReversal",
         [](T& t) {
             const qint64 a = t.plannedFebruaryWrittenOff();
             t.writeDown(a, WriteDownMode::WriteDown, {kMar10, 1150, 1100});
             return a;
         },
         [](T& t, qint64 a) {
             t.writeDown(a, WriteDownMode::Reversal, {QDate(2010, 3, 20), 1000, 900});
         }},
    };
}

class EventUndo : public EventDeletionTest, public ::testing::WithParamInterface<UndoCase>
{
};

// Whatever the operation wrote, deleting its events puts every row of the firm back.
TEST_P(EventUndo, DeletingTheEventsRestoresTheFirmExactly)
{
    // The snapshot below is taken after the asset is built, so only the operation's own rows may
    // differ.
    const UndoCase& c = GetParam();
    const qint64 a = c.asset(*this);
    const QList<qint64> earlier = eventsOf(a);
    // kWriteTimes leaves out when event rows were written, since the clock moves between the
    // operation and the deletion.
    const QStringList before = DumpFirm(firm(), kWriteTimes);
    c.operation(*this, a);
    const QList<qint64> written = this->written(a, earlier);
    // An operation that wrote no event has nothing to undo; the case would prove nothing.
    ASSERT_FALSE(written.isEmpty());
    messages.clear();
    // One event is deleted as current with Yes; several are deleted as marked with Yes to all,
    // which answers every question after the first.
    messages.answerForAll(written.size() == 1 ? AnswerForAll::Yes : AnswerForAll::YesToAll);
    EventDeletion deletion(place);
    if (written.size() == 1)
        ASSERT_TRUE(deletion.DeleteCurrent(written.first())) << told().toStdString();
    else
        ASSERT_EQ(deletion.DeleteMarked(written).size(), written.size()) << told().toStdString();
    // Exactly one message: the single confirmation question, with no refusal or error.
    EXPECT_EQ(messages.messages().size(), 1) << told().toStdString();
    // Any changed row left by the operation or its deletion shows here as a difference.
    const QString difference = DumpDifference(before, DumpFirm(firm(), kWriteTimes));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// Test names come from UndoCase::name.
INSTANTIATE_TEST_SUITE_P(EveryType, EventUndo, ::testing::ValuesIn(UndoCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// An operation whose event may carry the details of its printed document, and their table.
struct DocumentUndoCase
{
    UndoCase operation;
    QString detailTable;
};

void PrintTo(const DocumentUndoCase& c, std::ostream* os)
{
    *os << c.operation.name;
}

// Only operations whose printed document may have typed details take part.
std::vector<DocumentUndoCase> DocumentUndoCases()
{
    // Cases are picked from UndoCases by name, so renaming one of these three there drops it from
    // this suite without an error.
    const QHash<QString, QString> tables{
        {QStringLiteral("Acceptance"), QStringLiteral("F00019st")},
        {QStringLiteral("Liquidation"), QStringLiteral("F00020st")},
        {QStringLiteral("PlaceChange"), QStringLiteral("F00021st")}};
    std::vector<DocumentUndoCase> cases;
    for (const UndoCase& c : UndoCases())
        if (tables.contains(QString::fromLatin1(c.name)))
            cases.push_back({c, tables.value(QString::fromLatin1(c.name))});
    return cases;
}

class DocumentDetailsUndo : public EventDeletionTest,
                            public ::testing::WithParamInterface<DocumentUndoCase>
{
};

// The details typed for the event's document go with the event; those of other events stay.
TEST_P(DocumentDetailsUndo, DeletingTheEventDeletesItsDetailRow)
{
    const DocumentUndoCase& c = GetParam();
    const qint64 a = c.operation.asset(*this);
    const QList<qint64> earlier = eventsOf(a);
    c.operation.operation(*this, a);
    const QList<qint64> written = this->written(a, earlier);
    ASSERT_EQ(written.size(), 1);
    // Row 1 points at ID 9999, which is none of this asset's events, and must survive; row 2
    // points at the written event and must go.
    InsertRow(firm(), c.detailTable, {{"ID", 1}, {"ID_WYD", 9999}});
    InsertRow(firm(), c.detailTable, {{"ID", 2}, {"ID_WYD", written.first()}});
    messages.clear();
    messages.answerForAll(AnswerForAll::Yes);
    // The event is deleted as current, which is why exactly one event must have been written.
    ASSERT_TRUE(EventDeletion(place).DeleteCurrent(written.first())) << told().toStdString();
    QList<qint64> left;
    for (const Row& r : firm().rows(QStringLiteral("SELECT ID_WYD FROM %1").arg(c.detailTable)))
        left << r.integer(QStringLiteral("ID_WYD"));
    EXPECT_EQ(left, QList<qint64>{9999});
}

INSTANTIATE_TEST_SUITE_P(DocumentTypes, DocumentDetailsUndo,
                         ::testing::ValuesIn(DocumentUndoCases()),
                         [](const auto& info) { return std::string(info.param.operation.name); });

// The confirmation of the plans and write-offs, whose questions depend on the partner.
TEST(DeletionQuestion, PairsAreAskedForOnceAndTheSingleTaxPlanWithItsBlank)
{
    // `type` is the event type passed to DeletionQuestionOf; `marked` and `partnerMarked` tell
    // whether the event and its pair partner are among the marked events.
    struct Case
    {
        int type;
        bool marked;
        bool partnerMarked;
        const char* caption;
        const char* text;
    } cases[] = {
        {3, false, false, "Potwierdzenie usunięcia",
         "Czy chcesz usunąć plan amortyzacji podatkowej dla środka \" Piła\" ?"},
        {3, true, false, "Potwierdzenie usunięcia",
         "Czy chcesz usunąć plan amortyzacji podatkowej dla środka \"Piła\" ?"},
        {3, true, true, "Potwierdzenie skasowania",
         "Czy chcesz usunąć oba plany amortyzacji dla środka \"Piła\" ?"},
        {5, true, true, "Potwierdzenie usunięcia",
         "Czy chcesz usunąć oba umorzenia dla środka \"Piła\" ?"},
        {5, false, false, "Potwierdzenie usunięcia",
         "Czy chcesz usunąć podatkowe umorzenie miesięczne dla \"Piła\" ?"},
        {14, false, false, "Potwierdzenie usunięcia",
         "Czy chcesz usunąć odpis aktualizujący dla \"Piła\" ?"},
    };
    // The unmarked single tax plan keeps a blank before the asset's name, unlike the marked one,
    // and only the marked plan pair is captioned "Potwierdzenie skasowania"; both are part of what
    // is checked.
    for (const Case& c : cases) {
        const DeletionQuestion q =
            DeletionQuestionOf(c.type, QStringLiteral("Piła"), c.marked, c.partnerMarked);
        EXPECT_EQ(q.caption, QString::fromUtf8(c.caption)) << c.type;
        EXPECT_EQ(q.text, QString::fromUtf8(c.text)) << c.type;
    }
}

// A deletion refused: the events it was given, the texts told (the box, or the lines of the
// information window of marked events), and nothing changed.
struct RefusalCase
{
    const char* name;
    // Gets the asset as RefusalCase's test builds it and returns the events to delete.
    std::function<QList<qint64>(EventDeletionTest&, qint64)> events; // of the asset planned
    bool marked;
    // The expected texts: the box for a current event, or the information window's lines for
    // marked ones.
    std::function<QStringList(EventDeletionTest&, qint64)> told;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<RefusalCase> RefusalCases()
{
    using T = EventDeletionTest;
    // The plans' texts as the deletion names them in the window's lines.
    const QString taxPlan = QStringLiteral("Wyznaczenie planu podatkowej amortyzacji na 2010 rok");
    const QString bookPlan = QStringLiteral("Wyznaczenie planu księgowej amortyzacji na 2010 rok");
    // Positions 1 and 2 of the planned asset's events: the book plan, then the tax plan.
    const auto plans = [](T& t, qint64 a) { return t.eventsOf(a).mid(1, 2); };
    // A refusal told in a single box; the fixture and asset are not needed to build it.
    const auto box = [](const char* text) {
        return [text](T&, qint64) { return QStringList{QString::fromUtf8(text)}; };
    };
    return {
        {"EventOfTheClosedMonth",
         [](T& t, qint64 a) {
             // 31 January lies in the month the fixture's year is already closed to, so the
             // deletion refuses it.
             return QList<qint64>{t.storedEvent(a, EventType::PlaceChange, QDate(2010, 1, 31))};
         },
         false, box("Wydarzenie z zamkniętego miesiąca.")},
        // Another workstation closed February after this one opened the year.
        {"MonthClosedMeanwhile",
         [](T& t, qint64 a) {
             const qint64 e = t.storedEvent(a, EventType::PlaceChange, kFeb28);
             // The workplace still believes February open; only the stored closed-to date says
             // otherwise.
             t.closedElsewhere(kFeb28);
             return QList<qint64>{e};
         },
         false, box("Wydarzenie z zamkniętego miesiąca.")},
        {"MarkedOfTheMonthClosedMeanwhile",
         [](T& t, qint64 a) {
             const qint64 e = t.storedEvent(a, EventType::PlaceChange, kFeb28);
             t.closedElsewhere(kFeb28);
             return QList<qint64>{e};
         },
         true,
         [](T& t, qint64 a) {
             // The line is the asset's name, "- ", the event's own text and the reason.
             return QStringList{t.nameOf(a) + QStringLiteral("- ") + t.lastEventText(a) +
                                QStringLiteral(" - wydarzenie z zamkniętego miesiąca")};
         }},
        {"AssetLockedByAnotherUser",
         [](T& t, qint64 a) {
             // A lock taken under another user's name; the refusal box names the operation the
             // lock stands for.
             t.lockedBy(QStringLiteral("PIOTR"), a, QLatin1Char('L'));
             return QList<qint64>{t.eventsOf(a).last()};
         },
         false, box("Dokonywana likwidacja środka.")},
        {"EarlierEventOfTheAsset",
         [](T& t, qint64 a) {
             // Deleting the 10 March event while a 15 March one follows is refused; the box gives
             // the later date as 15-03-2010, after a \r\n.
             const qint64 first = t.storedEvent(a, EventType::PlaceChange, kMar10);
             t.storedEvent(a, EventType::PlaceChange, kMar15);
             return QList<qint64>{first};
         },
         false,
         box("Data wydarzenia poprzedza daty kolejnych wydarzeń.\r\nData ostatniego wydarzenia: "
             "15-03-2010")},
        {"BookedOrder",
         [](T& t, qint64 a) {
             const qint64 e = t.storedEvent(a, EventType::PlaceChange, kMar10);
             // Booked order: the event's line may not be dropped, so the deletion is refused.
             t.order({e}, true);
             return QList<qint64>{e};
         },
         false, box("Wydarzenie zaksięgowane.")},
        {"TaxPlanWithoutTheBookPlan",
         [](T& t, qint64 a) { return QList<qint64>{t.eventsOf(a).at(2)}; }, false,
         box("Należy usunąć również plan amortyzacji księgowej.")},
        {"BookPlanWithoutTheTaxPlan",
         [](T& t, qint64 a) { return QList<qint64>{t.eventsOf(a).at(1)}; }, false,
         box("Należy usunąć również plan amortyzacji podatkowej.")},
        {"MarkedTaxPlanWithoutTheBookPlan",
         [](T& t, qint64 a) { return QList<qint64>{t.eventsOf(a).at(2)}; }, true,
         [taxPlan](T& t, qint64 a) {
             // The marked tax plan alone is refused, with a line saying the book plan must be
             // deleted too.
             return QStringList{t.nameOf(a) + QStringLiteral("- ") + taxPlan +
                                QStringLiteral(" - konieczność skasowania planu księgowego")};
         }},
        {"MarkedPlansBeforeTheirWriteOffs", plans, true,
         [taxPlan, bookPlan](T& t, qint64 a) {
             // Both plans marked but the write-offs after them kept: each plan gets a line, tax
             // plan first, which is the reverse of their ID order (book 1, tax 2).
             const QString name = t.nameOf(a) + QStringLiteral("- ");
             const QString later = QStringLiteral(" - kolejne operacje dokonane");
             return QStringList{name + taxPlan + later, name + bookPlan + later};
         }},
    };
}

class EventDeletionRefusal : public EventDeletionTest,
                             public ::testing::WithParamInterface<RefusalCase>
{
};

// The asset is planned from February with February written off; the refused deletion tells
// why and leaves every row as it was.
TEST_P(EventDeletionRefusal, TellsWhyAndChangesNothing)
{
    const RefusalCase& c = GetParam();
    // Every case starts from the same planned and written-off asset; `events` may add to it before
    // the snapshot.
    const qint64 a = plannedFebruaryWrittenOff();
    const QList<qint64> events = c.events(*this, a);
    // No kWriteTimes here: nothing may be written, so even the write times must match.
    const QStringList before = DumpFirm(firm());
    messages.clear();
    // Every question is answered Yes, so any refusal comes from the deletion's checks and not from
    // the user.
    messages.answerForAll(AnswerForAll::Yes);
    EventDeletion deletion(place);
    if (c.marked) {
        // A refused marked deletion deletes nothing and shows one information window listing the
        // reasons.
        EXPECT_TRUE(deletion.DeleteMarked(events).isEmpty());
        const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
        ASSERT_EQ(windows.size(), 1) << told().toStdString();
        EXPECT_EQ(windows[0].caption, QStringLiteral("Usuwanie wydarzeń"));
        EXPECT_EQ(windows[0].text,
                  QStringLiteral("Niektóre wydarzenia nie mogły zostać usunięte."));
        EXPECT_EQ(windows[0].window.info, c.told(*this, a));
    } else {
        // A current event refused: the texts told must be exactly the expected box, with nothing
        // else said.
        EXPECT_FALSE(deletion.DeleteCurrent(events.first()));
        EXPECT_EQ(messages.texts(), c.told(*this, a));
    }
    const QString difference = DumpDifference(before, DumpFirm(firm()));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// Answers the question of the deletion as scripted, but first lets another workstation act:
// the checks are behind the deletion then, its save still ahead.
class ActingMeanwhile : public ScriptedMessages
{
public:
    // Runs at the first question only: std::exchange clears it before calling, so later questions
    // are answered without it.
    std::function<void()> meanwhile;
    AnswerForAll questionForAll(const QString& caption, const QString& text,
                                bool forAllEnabled) override
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        return ScriptedMessages::questionForAll(caption, text, forAllEnabled);
    }
};

// Another workstation closes February while the user is asked to confirm the deletion of a
// change of place of 28 February, the current event or marked: the save keeps the event and
// tells why in the details of its failure.
TEST_F(EventDeletionTest, MonthClosedWhileAskedKeepsItsEvent)
{
    // Both modes run in one test on one firm, each with a fresh asset.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "current");
        // The previous pass closed February; reopening to 31 January lets the February write-off
        // of the new asset be made.
        closedElsewhere(QDate(2010, 1, 31));
        const qint64 a = plannedFebruaryWrittenOff();
        const qint64 e = storedEvent(a, EventType::PlaceChange, kFeb28);
        ActingMeanwhile asked;
        asked.answerForAll(marked ? AnswerForAll::YesToAll : AnswerForAll::Yes);
        asked.meanwhile = [&] { closedElsewhere(kFeb28); };
        // A copy of the workplace whose messages go to `asked`, so the deletion's question
        // triggers the closing.
        Workplace here{place.firm, place.dictionaries,     place.year, place.user, place.rights,
                       asked,      place.lastOperationDate};
        EventDeletion deletion(here);
        if (marked)
            EXPECT_TRUE(deletion.DeleteMarked({e}).isEmpty());
        else
            EXPECT_FALSE(deletion.DeleteCurrent(e));
        // The event is still the asset's newest, so the save after the question kept it.
        EXPECT_EQ(eventsOf(a).last(), e);
        const auto windows = asked.ofKind(ScriptedMessages::Kind::InfoWindow);
        ASSERT_EQ(windows.size(), 1) << asked.texts().join(QLatin1Char('|')).toStdString();
        // The reason reaches the user in the details of an information window, whether the event
        // was current or marked.
        EXPECT_EQ(windows[0].window.info,
                  QStringList{QStringLiteral("Wydarzenie z zamkniętego miesiąca.")});
    }
}

// The order of the event loses the event's line, and goes when no line is left; the question
// names the asset in quotation marks.
TEST_F(EventDeletionTest, OrderLosesTheEventsLinesAndGoesWhenEmpty)
{
    const qint64 a = plannedFebruaryWrittenOff();
    const QList<qint64> earlier = eventsOf(a);
    // Snapshot before the move: the move, its order and the order's line must all be gone
    // afterwards.
    const QStringList before = DumpFirm(firm(), kWriteTimes);
    moveToPlace2(a);
    const qint64 move = written(a, earlier).value(0);
    // An order with the move as its only line, so removing that line leaves the order empty.
    order({move}, false);
    messages.clear();
    messages.answerForAll(AnswerForAll::Yes);
    ASSERT_TRUE(EventDeletion(place).DeleteCurrent(move)) << told().toStdString();
    // Only one question, naming the asset in quotation marks.
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral("Czy chcesz usunąć zmianę miejsca użytkowania \"") +
                          name(a) + QStringLiteral("\" ?")});
    EXPECT_EQ(messages.messages().value(0).caption, QStringLiteral("Potwierdzenie usunięcia"));
    const QString difference = DumpDifference(before, DumpFirm(firm(), kWriteTimes));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

TEST_F(EventDeletionTest, OrderStaysWhileItHasLinesOfOtherEvents)
{
    const qint64 a = plannedFebruaryWrittenOff();
    // The two February write-offs, positions 3 and 4.
    const QList<qint64> writeOffs = eventsOf(a).mid(3);
    ASSERT_EQ(writeOffs.size(), 2);
    order(writeOffs, false);
    messages.answerForAll(AnswerForAll::Yes);
    // Both lines of order 40 go, newest event first, and with them the order itself.
    ASSERT_EQ(EventDeletion(place).DeleteMarked(writeOffs),
              (QList<qint64>{writeOffs.at(1), writeOffs.at(0)}))
        << told().toStdString();
    EXPECT_EQ(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM F00008ST")).toInt(), 0);
    EXPECT_EQ(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM F00009ST")).toInt(), 0);

    // A second asset; order 40 may be inserted again since the first one was deleted.
    const qint64 b = plannedFebruaryWrittenOff();
    const QList<qint64> earlier = eventsOf(b);
    moveToPlace2(b);
    const qint64 move = written(b, earlier).value(0);
    // The order gets a line for the asset's newest earlier event, its February write-off, and one
    // for the move.
    order({earlier.last(), move}, false);
    messages.answerForAll(AnswerForAll::Yes);
    // Only the move goes; the order stays with the write-off's line.
    ASSERT_TRUE(EventDeletion(place).DeleteCurrent(move)) << told().toStdString();
    EXPECT_EQ(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM F00008ST")).toInt(), 1);
    EXPECT_EQ(firm()
                  .rows(QStringLiteral("SELECT IDWYD FROM F00009ST"))
                  .value(0)
                  .integer(QStringLiteral("IDWYD")),
              earlier.last());
}

// Marked events of several operations go newest first after one "&Tak dla &wszystkich", and
// the asset is as it was before them.
TEST_F(EventDeletionTest, YesToAllDeletesTheMarkedHistoryBackwards)
{
    const qint64 a = acceptedAsset();
    const QList<qint64> earlier = eventsOf(a);
    const QStringList before = DumpFirm(firm(), kWriteTimes);
    determine(a);
    writeOff(a, kFeb28);
    writeDown(a, WriteDownMode::WriteDown, {kMar10, 1150, 1100});
    moveToPlace2(a);
    const QList<qint64> events = written(a, earlier);
    // Two plans, two write-offs, the write-down and the place change.
    ASSERT_EQ(events.size(), 6);
    messages.answerForAll(AnswerForAll::YesToAll);
    QList<qint64> newestFirst = events;
    std::reverse(newestFirst.begin(), newestFirst.end());
    // Deleted in reverse of the order in which they were written.
    EXPECT_EQ(EventDeletion(place).DeleteMarked(events), newestFirst) << told().toStdString();
    // One question, for the newest event, the place change; Yes to all covers the rest.
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral("Czy chcesz usunąć zmianę miejsca użytkowania \"") +
                          name(a) + QStringLiteral("\" ?")});
    const QString difference = DumpDifference(before, DumpFirm(firm(), kWriteTimes));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

// A write-down larger than what is left of the write-downs leaves none, never a negative sum.
TEST_F(EventDeletionTest, WriteDownAboveTheWriteDownsLeftLeavesNone)
{
    const qint64 a = plannedFebruaryWrittenOff();
    const QList<qint64> earlier = eventsOf(a);
    writeDown(a, WriteDownMode::WriteDown, {kMar10, 1150, 1100});
    // Stored sums made smaller than the write-down: book 100 against 1150, tax 1200 against 1100.
    db->exec(QStringLiteral("UPDATE F00004ST SET ODPISY_AKT = 100, POD_ODPISY_AKT = 1200 WHERE "
                            "ID = :a"),
             {{QStringLiteral("a"), a}});
    messages.answerForAll(AnswerForAll::Yes);
    ASSERT_TRUE(EventDeletion(place).DeleteCurrent(written(a, earlier).value(0)))
        << told().toStdString();
    const Row asset = *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :a"),
                                    {{QStringLiteral("a"), a}});
    // Book 100 - 1150 would be -1050; it stops at 0.
    EXPECT_EQ(asset.num(QStringLiteral("ODPISY_AKT")), 0.0);
    // 1 200,00 - 1 100,00.
    EXPECT_EQ(asset.num(QStringLiteral("POD_ODPISY_AKT")), 100.0);
}

// "&Nie" on the tax write-off of a marked pair keeps its book partner too, without a line.
TEST_F(EventDeletionTest, NoOnTheTaxWriteOffKeepsTheBookOne)
{
    const qint64 a = plannedFebruaryWrittenOff();
    const QList<qint64> writeOffs = eventsOf(a).mid(3);
    // Snapshot before answering No: nothing may change.
    const QStringList before = DumpFirm(firm());
    messages.answerForAll(AnswerForAll::No);
    // One "No" for the pair keeps both write-offs, so nothing is returned as deleted.
    EXPECT_TRUE(EventDeletion(place).DeleteMarked(writeOffs).isEmpty());
    EXPECT_EQ(messages.questions(),
              QStringList{QStringLiteral("Czy chcesz usunąć oba umorzenia dla środka \"") +
                          name(a) + QStringLiteral("\" ?")});
    // Declining is no refusal, so no information window lists the kept events.
    EXPECT_TRUE(messages.ofKind(ScriptedMessages::Kind::InfoWindow).isEmpty());
    EXPECT_TRUE(DumpDifference(before, DumpFirm(firm())).isEmpty());
}

// Plans determined by a change of initial value go only with the change: marked without it,
// both are refused and kept.
TEST_F(EventDeletionTest, PlansOfAValueChangeGoOnlyWithIt)
{
    const qint64 a = acceptedAsset();
    // A change of initial value on 1 February on an asset without plans determines the plans
    // itself.
    changeValue(a, kFeb1, 600.0, 300.0);
    const QList<qint64> events = eventsOf(a);
    // Four events; positions 2 and 3 are the plans the change determined.
    ASSERT_EQ(events.size(), 4);
    const QStringList before = DumpFirm(firm());
    messages.clear();
    messages.answerForAll(AnswerForAll::Yes);
    EventDeletion deletion(place);
    // Only the two plans are marked, without the value change, so both are refused.
    EXPECT_TRUE(deletion.DeleteMarked(events.mid(2)).isEmpty());
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1) << told().toStdString();
    const QString reason = QStringLiteral(" - konieczność usunięcia zmiany wartości początkowej");
    EXPECT_EQ(
        windows[0].window.info,
        (QStringList{
            name(a) + QStringLiteral("- Wyznaczenie planu podatkowej amortyzacji na 2010 rok") +
                reason,
            name(a) + QStringLiteral("- Wyznaczenie planu księgowej amortyzacji na 2010 rok") +
                reason}));
    EXPECT_TRUE(DumpDifference(before, DumpFirm(firm())).isEmpty());
}

// Test names come from RefusalCase::name.
INSTANTIATE_TEST_SUITE_P(Cases, EventDeletionRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
