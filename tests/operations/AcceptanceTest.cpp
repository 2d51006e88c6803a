/*
 * Tests accepting assets into use through `SingleAcceptance` (one asset) and `MarkedAcceptance` (a
 * marked list). They cover the proposed date, the date checks, moving the starts of depreciation
 * with consent, rights, locks and changes made by another workstation. `AcceptanceDocumentTest`
 * adds document numbering. On the single path, `Begin` checks the right and any earlier acceptance
 * and then locks the asset. `Accept` either refuses, keeping the lock so the dialog can retry, or
 * it writes `KOD` 'P', one event and a document, frees the lock and sets `lastDate`. On the marked
 * path, `dateQuestion().Confirm` filters rows by date before `Accept` writes them all.
 */
#include "OperationFixture.h"

#include "common/Domain.h"
#include "operations/Acceptance.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class AcceptanceTest : public OperationFixture
{
protected:
    AcceptanceTest() { acceptanceNumbering('A'); }
    // Makes numbering typed: `automaticNumbering()` then reports false and the number comes from
    // the caller.
    void manualNumbering() { db->exec(QStringLiteral("UPDATE F00015ST SET NUMERAUTO = 'R'")); }
    // Depreciated from 1 April: an acceptance in February or March moves nothing.
    qint64 fromApril(const QVariantMap& values = {})
    {
        // `insert` overrides these defaults with any key the caller gives, so `fromApril({{"BOP",
        // "T"}})` keeps both April dates.
        QVariantMap v{{"POCZ_AMORTYZACJI", QDate(2010, 4, 1)},
                      {"POD_POCZ_AMORT", QDate(2010, 4, 1)}};
        v.insert(values);
        return asset(v);
    }
    Row stored(qint64 id)
    {
        // Dereferenced as found, so the asset must exist.
        return *db->firstRow(QStringLiteral("SELECT * FROM F00004ST WHERE ID = :id"),
                             {{QStringLiteral("id"), id}});
    }
    QList<Row> events(qint64 id)
    {
        // Ordered by `ID`, so `[0]` is the first event written for the asset.
        return db->rows(QStringLiteral("SELECT * FROM F00007ST WHERE ID_SRODKA = :id ORDER BY ID"),
                        {{QStringLiteral("id"), id}});
    }
};

TEST_F(AcceptanceTest, ProposedDate)
{
    const FiscalYearContext& y = place.year;
    // In use within the year: that day.
    EXPECT_EQ(
        ProposedAcceptanceDate(
            Row({{"DATA_PRZYJ", QDate(2010, 1, 15)}, {"POCZ_AMORTYZACJI", QDate(2010, 2, 1)}}), y),
        QDate(2010, 1, 15));
    // In use since last year: the start of depreciation, the earlier of the two kinds.
    const QVariantMap lastYear{{"DATA_PRZYJ", QDate(2009, 12, 15)},
                               {"POCZ_AMORTYZACJI", QDate(2010, 3, 1)},
                               {"POD_POCZ_AMORT", QDate(2010, 2, 1)}};
    // Without `POD_METODA_AMORT`, only the book start counts, giving 1 March even though the tax
    // start, 1 February, is earlier.
    EXPECT_EQ(ProposedAcceptanceDate(Row(lastYear), y), QDate(2010, 3, 1));
    QVariantMap withTax = lastYear;
    withTax.insert("POD_METODA_AMORT", "L");
    // With tax method "L" both starts count, and the earlier one, 1 February, wins.
    EXPECT_EQ(ProposedAcceptanceDate(Row(withTax), y), QDate(2010, 2, 1));
}

TEST_F(AcceptanceTest, AcceptsTheAssetWithItsEvent)
{
    const qint64 a = asset();
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    // The asset stays locked for the operator while the dialog is open.
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:J")});
    EXPECT_EQ(acceptance.proposedDate(), QDate(2010, 1, 15));
    const auto out = acceptance.Accept({QDate(2010, 2, 1)});
    ASSERT_TRUE(out.accepted);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(stored(a).str(QStringLiteral("KOD")), QStringLiteral("P"));
    const QList<Row> e = events(a);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].integer(QStringLiteral("TYP")), EventType::Acceptance);
    EXPECT_EQ(e[0].date(QStringLiteral("DATA1")), QDate(2010, 2, 1));
    // `DATA1` holds the acceptance date (1 Feb) and `DATA2` the date in use (15 Jan). `LONG3`
    // holds the fiscal year.
    EXPECT_EQ(e[0].date(QStringLiteral("DATA2")), QDate(2010, 1, 15));
    EXPECT_EQ(e[0].integer(QStringLiteral("LONG3")), 2010);
    EXPECT_EQ(e[0].num(QStringLiteral("KWOTA1")), 1200.0);
    EXPECT_EQ(e[0].str(QStringLiteral("ID_OPERATOR")), QStringLiteral("ANNA"));
    EXPECT_TRUE(locksOf(a).isEmpty());
    EXPECT_EQ(lastDate, QDate(2010, 2, 1));
    // The new event's id is queued in the run for posting by a later order.
    EXPECT_EQ(acceptance.run().toPost.Numbers(),
              QList<int>{int(e[0].integer(QStringLiteral("ID")))});
}

TEST_F(AcceptanceTest, RefusedDatesWriteNothing)
{
    // Bought 10 January, in use from 15 March; the year is closed up to 31 January.
    const qint64 a = asset({{"DATA_PRZYJ", QDate(2010, 3, 15)},
                            {"POCZ_AMORTYZACJI", QDate(2010, 4, 1)},
                            {"POD_POCZ_AMORT", QDate(2010, 4, 1)}});
    // Each date is picked to fail one check. For example, 9 January is a day before the purchase,
    // 31 January falls in the closed month, and 14 March is a day before use.
    struct
    {
        QDate date;
        const char* message;
    } cases[] = {
        {QDate(), "Błędna data."},
        {QDate(2011, 1, 3), "Data spoza bieżącego roku obrachunkowego."},
        {QDate(2009, 12, 31), "Data spoza bieżącego roku obrachunkowego."},
        {QDate(2010, 1, 9), "Data poprzedza datę nabycia."},
        {QDate(2010, 1, 31), "Data z zamkniętego miesiąca."},
        {QDate(2010, 3, 14), "Data poprzedza datę przyjęcia do użytkowania."},
    };
    // One acceptance serves every case: a refused `Accept` leaves it open for the next try.
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        const auto out = acceptance.Accept({c.date});
        EXPECT_FALSE(out.accepted);
        // Every refusal puts the focus back on the date field.
        EXPECT_EQ(out.focus, AcceptanceField::Date);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_TRUE(events(a).isEmpty());
    EXPECT_TRUE(stored(a).str(QStringLiteral("KOD")).isEmpty());
    // Still locked: the dialog stays open.
    EXPECT_EQ(locksOf(a), QStringList{QStringLiteral("ANNA:J")});
}

TEST_F(AcceptanceTest, DepreciationStartsBeforeTheDateAreMovedOnlyWithConsent)
{
    const QString bookQ = QStringLiteral(
        "Data rozpoczęcia amortyzacji księgowej poprzedza datę przyjęcia środka do programu. "
        "\r\nCzy zmienić ją na datę przyjęcia środka do programu ?");
    const QString taxQ = QStringLiteral(
        "Data rozpoczęcia amortyzacji podatkowej poprzedza datę przyjęcia środka do programu. "
        "\r\nCzy zmienić ją na datę przyjęcia środka do programu ?");
    const QString bothQ = QStringLiteral(
        "Daty rozpoczęcia amortyzacji poprzedzają datę przyjęcia środka do programu. \r\nCzy "
        "zmienić je na datę przyjęcia środka do programu ?");
    struct
    {
        const char* name;
        QDate book, tax; // tax: null for an asset without tax depreciation
        QString question;
    } cases[] = {
        {"book", QDate(2010, 2, 1), QDate(), bookQ},
        {"book, tax later", QDate(2010, 2, 1), QDate(2010, 4, 1), bookQ},
        {"tax", QDate(2010, 4, 1), QDate(2010, 2, 1), taxQ},
        {"both", QDate(2010, 2, 1), QDate(2010, 2, 1), bothQ},
    };
    // 1 March is after every start of 1 February and before every start of 1 April, so only the
    // February starts are offered for a move.
    const QDate date(2010, 3, 1);
    for (const auto& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? " yes" : " no"));
            messages.clear();
            const qint64 a = asset({{"POCZ_AMORTYZACJI", c.book},
                                    {"POD_POCZ_AMORT", c.tax},
                                    {"POD_METODA_AMORT", c.tax.isValid() ? "L" : ""}});
            SingleAcceptance acceptance(place);
            ASSERT_TRUE(acceptance.Begin(a));
            messages.answer(yes);
            const auto out = acceptance.Accept({date});
            // Declining the move refuses the acceptance, and accepting it goes on.
            EXPECT_EQ(out.accepted, yes);
            ASSERT_EQ(messages.questions(), QStringList{c.question});
            // The question defaults to "No".
            EXPECT_EQ(messages.messages()[0].defaultAnswer, DefaultAnswer::No);
            const Row row = stored(a);
            // For example, "book, tax later" answered yes moves the book start to 1 March and
            // keeps the tax start at 1 April. "both" answered yes moves both.
            const bool moveBook = c.book < date;
            const bool moveTax = c.tax.isValid() && c.tax < date;
            EXPECT_EQ(row.date(QStringLiteral("POCZ_AMORTYZACJI")),
                      yes && moveBook ? date : c.book);
            EXPECT_EQ(row.date(QStringLiteral("POD_POCZ_AMORT")), yes && moveTax ? date : c.tax);
            EXPECT_EQ(events(a).size(), yes ? 1 : 0);
            EXPECT_EQ(out.focus, yes ? AcceptanceField::None : AcceptanceField::Date);
        }
    }
}

TEST_F(AcceptanceTest, WithoutTheRightNothingHappens)
{
    const qint64 a = asset();
    // With right 11 missing, neither kind of acceptance starts.
    rights.missing = {11};
    SingleAcceptance single(place);
    EXPECT_FALSE(single.Begin(a));
    MarkedAcceptance marked(place);
    EXPECT_TRUE(marked.Begin({a}).isEmpty());
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Brak uprawnień"), QStringLiteral("Brak uprawnień")}));
    EXPECT_TRUE(locksOf(a).isEmpty());
}

TEST_F(AcceptanceTest, AnotherWorkstationsChangeFailsTheSaveAndTheNextTryTakesIt)
{
    const qint64 a = asset();
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    // Plays the other workstation: the asset row changes while this one holds it.
    db->exec(QStringLiteral("UPDATE F00004ST SET UWAGI = 'zmiana' WHERE ID = :id"),
             {{QStringLiteral("id"), a}});
    EXPECT_FALSE(acceptance.Accept({QDate(2010, 2, 1)}).accepted);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].window.text,
              QStringLiteral("Danych nie można zapisać. Inny użytkownik zmienił dane.\n\rProszę "
                             "spróbować ponownie."));
    EXPECT_TRUE(events(a).isEmpty());
    // The second try succeeds and keeps the other workstation's `UWAGI`, so the retry works on the
    // current row rather than on the copy read at `Begin`.
    EXPECT_TRUE(acceptance.Accept({QDate(2010, 2, 1)}).accepted);
    EXPECT_EQ(stored(a).str(QStringLiteral("UWAGI")), QStringLiteral("zmiana"));
    EXPECT_EQ(events(a).size(), 1);
}

// Accepted at another workstation between this one's check and its lock: the check saw no
// acceptance, the row read under the lock carries it. Accepting again would write a second
// acceptance event and orphan the first document, so the asset is refused.
TEST_F(AcceptanceTest, AnAssetAcceptedBetweenTheCheckAndTheLockIsRefused)
{
    const qint64 one = asset(), two = asset(), three = asset();
    // Setting `KOD` 'P' directly stands for an acceptance made elsewhere after the check.
    for (qint64 id : {one, two})
        db->exec(QStringLiteral("UPDATE F00004ST SET KOD = 'P' WHERE ID = :id"),
                 {{QStringLiteral("id"), id}});
    SingleAcceptance single(place);
    EXPECT_FALSE(single.Begin(one));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Środek został już przyjęty.")});

    messages.clear();
    MarkedAcceptance marked(place);
    // Only `three` goes on, and `two` is named in the info window.
    EXPECT_EQ(marked.Begin({two, three}), QList<qint64>{three});
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].window.info,
              QStringList{name(two) + QStringLiteral(" - środek został przyjęty")});
    EXPECT_TRUE(events(one).isEmpty());
    EXPECT_TRUE(events(two).isEmpty());
}

TEST_F(AcceptanceTest, MarkedAssetsShareOneDate)
{
    // Proposed: the earliest date in use, 12 February.
    const qint64 a1 = asset({{"DATA_PRZYJ", QDate(2010, 2, 20)},
                             {"POCZ_AMORTYZACJI", QDate(2010, 3, 1)},
                             {"POD_POCZ_AMORT", QDate(2010, 3, 1)}});
    const qint64 a2 = asset({{"DATA_PRZYJ", QDate(2010, 2, 12)},
                             {"POCZ_AMORTYZACJI", QDate(2010, 3, 1)},
                             {"POD_POCZ_AMORT", QDate(2010, 3, 1)},
                             {"BOP", "T"}});
    const qint64 a3 = asset({{"DATA_NABYCIA", QDate(2010, 2, 25)},
                             {"DATA_PRZYJ", QDate(2010, 2, 25)},
                             {"POCZ_AMORTYZACJI", QDate(2010, 3, 1)},
                             {"POD_POCZ_AMORT", QDate(2010, 3, 1)}});
    // An asset already accepted, which `Begin` drops.
    const qint64 taken = accepted();
    MarkedAcceptance acceptance(place);
    // `taken` is dropped and the rest come back as a1, a2, a3, not in the order given.
    EXPECT_EQ(acceptance.Begin({a3, taken, a2, a1}), (QList<qint64>{a1, a2, a3}));
    OperationDateQuestion& q = acceptance.dateQuestion();
    // 12 February is a2's date in use, the earliest of the three.
    EXPECT_EQ(q.proposed(), QDate(2010, 2, 12));
    EXPECT_EQ(q.look().title, QStringLiteral("PRZYJĘCIE ŚRODKÓW"));

    // 15 February precedes a1's use and a3's purchase; a2 alone goes on.
    messages.clear();
    // `Confirm` succeeds as long as one asset remains. The refused ones are listed in one window.
    ASSERT_TRUE(q.Confirm(QDate(2010, 2, 15)));
    const InfoWindowRequest w = messages.messages()[0].window;
    EXPECT_EQ(w.caption, QStringLiteral("Przyjęcie środków"));
    EXPECT_EQ(w.text, QStringLiteral("Nie można dokonać wydarzenia dla niektórych środków."));
    EXPECT_EQ(w.info, (QStringList{name(a1) + QStringLiteral(" - Data operacji poprzedza datę "
                                                             "przyjęcia"),
                                   name(a3) + QStringLiteral(" - Data operacji poprzedza datę "
                                                             "nabycia")}));
    EXPECT_EQ(acceptance.rows().size(), 1);

    // A date after the starts of depreciation refuses them all: the question stays open.
    messages.clear();
    // 2 March is after every start of 1 March, so all three are refused and `Confirm` returns
    // false.
    EXPECT_FALSE(q.Confirm(QDate(2010, 3, 2)));
    EXPECT_EQ(messages.messages()[0].window.info.size(), 3);
    EXPECT_EQ(messages.messages()[0].window.info[0],
              name(a1) + QStringLiteral(" - Data operacji przekracza datę rozpoczęcia amortyzacji "
                                        "księgowej"));

    // A later try sees every asset again.
    messages.clear();
    // 26 February is after a1's use (20 Feb) and a3's purchase (25 Feb) and before the starts, so
    // all three return.
    ASSERT_TRUE(q.Confirm(QDate(2010, 2, 26)));
    EXPECT_TRUE(messages.messages().isEmpty());
    const QList<AcceptanceRow> rows = acceptance.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].asset, a2);
    // a2 has the tax opening balance (`BOP`). In a list it gets no document and shows the
    // opening-balance text in place of a number.
    EXPECT_FALSE(rows[1].withDocument);
    EXPECT_EQ(rows[1].documentNumber, QStringLiteral("BILANS OTWARCIA"));
    EXPECT_EQ(rows[2].number, 3);

    // Writes all three with the shared date.
    ASSERT_TRUE(acceptance.Accept());
    for (qint64 a : {a1, a2, a3}) {
        EXPECT_EQ(stored(a).str(QStringLiteral("KOD")), QStringLiteral("P"));
        ASSERT_EQ(events(a).size(), 1);
        EXPECT_EQ(events(a)[0].date(QStringLiteral("DATA1")), QDate(2010, 2, 26));
        EXPECT_TRUE(locksOf(a).isEmpty());
        // The marked acceptance never moves the starts of depreciation.
        EXPECT_EQ(stored(a).date(QStringLiteral("POCZ_AMORTYZACJI")), QDate(2010, 3, 1));
    }
    EXPECT_EQ(lastDate, QDate(2010, 2, 26));
}

} // namespace

namespace {

class AcceptanceDocumentTest : public AcceptanceTest
{
protected:
    Row documentOf(qint64 asset)
    {
        // Follows the asset's `ID_PRZYJ` to its document, and returns an empty `Row` when the
        // asset has none.
        const auto row = db->firstRow(
            QStringLiteral("SELECT D.* FROM F00010ST D, F00004ST S WHERE S.ID = :id AND "
                           "D.ID = S.ID_PRZYJ"),
            {{QStringLiteral("id"), asset}});
        return row ? *row : Row();
    }
    int documents() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM F00010ST")).toInt(); }
};

TEST_F(AcceptanceDocumentTest, OneAssetGetsTheNextNumberOfTheMonth)
{
    // Two documents of February already: the next is the third.
    document(1, QDate(2010, 2, 3));
    document(2, QDate(2010, 2, 10));
    // The March document does not count, so February's next number is 3.
    document(1, QDate(2010, 3, 1));
    const qint64 a = fromApril();
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    EXPECT_TRUE(acceptance.issuesDocument());
    EXPECT_TRUE(acceptance.automaticNumbering());
    // The number is built from the year, month and day of the date, `OT`, and the number padded to
    // four digits.
    EXPECT_EQ(acceptance.shownNumber(QDate(2010, 2, 15), 0).text,
              QStringLiteral("2010/02/15/OT/0003"));
    const auto out = acceptance.Accept({QDate(2010, 2, 15)});
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.documentNumber, QStringLiteral("2010/02/15/OT/0003"));
    const Row d = documentOf(a);
    EXPECT_EQ(d.integer(QStringLiteral("ID")), *out.document);
    EXPECT_EQ(d.integer(QStringLiteral("NUMER")), 3);
    EXPECT_EQ(d.str(QStringLiteral("SYMBOL")), QStringLiteral("OT"));
    EXPECT_EQ(d.date(QStringLiteral("DATAWYST")), QDate(2010, 2, 15));
    // Only the issue date `DATAWYST` is set. `DATA` stays null.
    EXPECT_TRUE(d.isNull(QStringLiteral("DATA")));
    // The event points to its document through `LONG4`.
    EXPECT_EQ(events(a)[0].integer(QStringLiteral("LONG4")), *out.document);
}

TEST_F(AcceptanceDocumentTest, NoDocumentForTheOpeningBalanceOrWithoutThePrintingRight)
{
    const qint64 bookOpening = asset({{"BOB", "T"}});
    const qint64 taxOpening = asset({{"BOP", "T"}});
    const qint64 plain = asset();
    struct
    {
        const char* name;
        qint64 asset;
        bool printRight;
        bool document;
    } cases[] = {
        {"book opening balance", bookOpening, true, false},
        // Alone, an asset with only the tax opening balance still gets its document.
        {"tax opening balance", taxOpening, true, true},
        {"no right to print", plain, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Right 31 is taken away only in the case that lacks the printing right.
        rights.missing = c.printRight ? QSet<int>{} : QSet<int>{31};
        SingleAcceptance acceptance(place);
        ASSERT_TRUE(acceptance.Begin(c.asset));
        EXPECT_EQ(acceptance.issuesDocument(), c.document);
        const auto out = acceptance.Accept({QDate(2010, 2, 1)});
        ASSERT_TRUE(out.accepted);
        EXPECT_EQ(out.document.has_value(), c.document);
        EXPECT_EQ(stored(c.asset).isNull(QStringLiteral("ID_PRZYJ")), !c.document);
        EXPECT_EQ(events(c.asset)[0].isNull(QStringLiteral("LONG4")), !c.document);
    }
    // Only the tax-opening-balance asset produced a document.
    EXPECT_EQ(documents(), 1);
}

TEST_F(AcceptanceDocumentTest, TypedNumberMustBeNew)
{
    manualNumbering();
    document(7, QDate(2010, 2, 1));
    const qint64 a = fromApril();
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    EXPECT_FALSE(acceptance.automaticNumbering());
    // 7 is already taken by the February document, so the number is refused and focus goes to the
    // number field.
    const auto taken = acceptance.Accept({QDate(2010, 2, 1), 7});
    EXPECT_FALSE(taken.accepted);
    EXPECT_EQ(taken.focus, AcceptanceField::Number);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Numer dokumentu musi być unikalny.")});
    EXPECT_TRUE(events(a).isEmpty());
    // The same number in another month is another document number.
    const auto out = acceptance.Accept({QDate(2010, 3, 1), 7});
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.documentNumber, QStringLiteral("2010/03/01/OT/0007"));
}

TEST_F(AcceptanceDocumentTest, WithoutNumberingNothingIsAccepted)
{
    // With no numbering rows, `Accept` has no number to give.
    db->exec(QStringLiteral("DELETE FROM F00015ST"));
    const qint64 a = asset();
    SingleAcceptance acceptance(place);
    ASSERT_TRUE(acceptance.Begin(a));
    const auto out = acceptance.Accept({QDate(2010, 2, 1)});
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Brak numeru dokumentu.")});
    // Left out on purpose (the command line's --no-document), it is accepted.
    EXPECT_TRUE(acceptance.Accept({QDate(2010, 2, 1), 0, false}).accepted);
    EXPECT_EQ(documents(), 0);
}

TEST_F(AcceptanceDocumentTest, MarkedAssetsGetConsecutiveNumbers)
{
    // February's highest number is 4, so the list starts at 5.
    document(4, QDate(2010, 2, 2));
    const qint64 a1 = fromApril();
    const qint64 opening = fromApril({{"BOP", "T"}});
    const qint64 a2 = fromApril();
    const qint64 a3 = fromApril();
    MarkedAcceptance acceptance(place);
    ASSERT_EQ(acceptance.Begin({a1, opening, a2, a3}).size(), 4);
    ASSERT_TRUE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 15)));
    QStringList shown;
    for (const AcceptanceRow& r : acceptance.rows())
        shown << r.documentNumber;
    // After number 4 of February: 5, 6, 7; the opening balance takes none.
    const QStringList expected{
        QStringLiteral("2010/02/15/OT/0005"), QStringLiteral("BILANS OTWARCIA"),
        QStringLiteral("2010/02/15/OT/0006"), QStringLiteral("2010/02/15/OT/0007")};
    EXPECT_EQ(shown, expected);
    // Another workstation issues number 5 meanwhile: the save gives the next ones.
    document(5, QDate(2010, 2, 20));
    ASSERT_TRUE(acceptance.Accept());
    EXPECT_EQ(documentOf(a1).str(QStringLiteral("NUMERDOK")), QStringLiteral("2010/02/15/OT/0006"));
    EXPECT_EQ(documentOf(a2).str(QStringLiteral("NUMERDOK")), QStringLiteral("2010/02/15/OT/0007"));
    EXPECT_EQ(documentOf(a3).str(QStringLiteral("NUMERDOK")), QStringLiteral("2010/02/15/OT/0008"));
    // The row list is refreshed with the numbers actually saved.
    EXPECT_EQ(acceptance.rows()[3].documentNumber, QStringLiteral("2010/02/15/OT/0008"));
    EXPECT_TRUE(stored(opening).isNull(QStringLiteral("ID_PRZYJ")));
    EXPECT_TRUE(events(opening)[0].isNull(QStringLiteral("LONG4")));
    EXPECT_EQ(events(a3)[0].integer(QStringLiteral("LONG4")),
              documentOf(a3).integer(QStringLiteral("ID")));
}

TEST_F(AcceptanceDocumentTest, TypedNumbersOfTheListMustBeNewAndDifferent)
{
    manualNumbering();
    document(9, QDate(2010, 2, 1));
    const qint64 a1 = asset();
    const qint64 a2 = asset();
    const qint64 a3 = asset();
    MarkedAcceptance acceptance(place);
    ASSERT_EQ(acceptance.Begin({a1, a2, a3}).size(), 3);
    ASSERT_TRUE(acceptance.dateQuestion().Confirm(QDate(2010, 2, 1)));
    // Typed numbering starts from 0 and runs on.
    EXPECT_EQ(acceptance.rows()[2].documentNumber, QStringLiteral("2010/02/01/OT/0002"));
    // Row 1 becomes 9, which collides with the existing February document.
    acceptance.NumberFrom(8);
    EXPECT_EQ(acceptance.rows()[1].documentNumber, QStringLiteral("2010/02/01/OT/0009"));
    // Row 2 is set to 8, the same number as row 0. So a1 and a3 clash with each other, and a2
    // clashes with document 9.
    acceptance.SetNumber(2, 8);
    messages.clear();
    EXPECT_FALSE(acceptance.Accept());
    ASSERT_EQ(messages.messages().size(), 1);
    const InfoWindowRequest w = messages.messages()[0].window;
    EXPECT_EQ(w.caption, QStringLiteral("Przyjęcie środków"));
    EXPECT_EQ(w.info,
              (QStringList{name(a1) + QStringLiteral(" - Numer dokumentu musi być unikalny"),
                           name(a2) + QStringLiteral(" - Numer dokumentu musi być unikalny"),
                           name(a3) + QStringLiteral(" - Numer dokumentu musi być unikalny")}));
    // A refused list writes nothing: only the document made by the fixture remains.
    EXPECT_EQ(documents(), 1);
    // Renumbers from 10 and drops the number set for row 2, giving 10, 11 and 12.
    acceptance.NumberFrom(10);
    EXPECT_TRUE(acceptance.Accept());
    EXPECT_EQ(documentOf(a3).str(QStringLiteral("NUMERDOK")), QStringLiteral("2010/02/01/OT/0012"));
}

} // namespace
