/*
 * Tests document numbering against a firm database set up by PostingsFixture. FormatDocumentNumber
 * previews the number for a kind and date, AppendNumberedDocument adds a row to a RowSet, and
 * SaveOperation commits that row and settles its final number. The issue helper chains append and
 * save, then reads back the stored text. The cases cover monthly and cumulative periods, typed
 * manual numbers that must be unique, kinds without numbering, a second workstation saving first,
 * several documents in one save, and a length limit. RenumberTest runs RenumberDocuments inside a
 * WriteTransaction to rewrite the numbers of the current fiscal year after the parameters change.
 */
#include "PostingsFixture.h"

#include "postings/DocumentNumbering.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/WriteTransaction.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// As the text() reads show, kOrders holds the "PK" documents and kAcceptances the "OT" ones.
const QString kOrders = QStringLiteral("F00008ST");
const QString kAcceptances = QStringLiteral("F00010ST");
// The mask is four year signs, then month, day, the literal DOK and a four-sign running number.
// For 7 May 2003 and number 1 it gives "2003/05/07/DOK/0001".
const QString kDayMask = QStringLiteral("$$$$/@@/%%/DOK/####");

class DocumentNumberingTest : public PostingsFixture
{
protected:
    // Issues one document as an operation does: appended, then saved.
    QString issue(const QString& kind, const QDate& date, qint64 typed = 0)
    {
        // DocumentTableOf maps the kind to its table, so the row goes into the same table that the
        // text() read at the end looks in.
        RowSet documents(DocumentTableOf(kind).table);
        // Passing std::nullopt for the id lets the append choose one. The returned id is the key
        // for reading the row back after the save, and typed 0 means no number is typed in.
        const qint64 id =
            AppendNumberedDocument(*firm, year, documents, {kind, date, typed, std::nullopt, {}});
        // The messages are joined into the failure output so that a refused save shows why.
        // Because this is EXPECT, the lookup below still runs after a refusal.
        EXPECT_TRUE(SaveOperation(*firm, {&documents}, true, false, messages))
            << messages.texts().join('|').toStdString();
        // The stored text is read after the save, because the save can give a different number
        // from the one previewed at append.
        return text(documents.table().name, id);
    }
};

TEST_F(DocumentNumberingTest, MonthlyNumbersRestartInEveryMonth)
{
    // 'A' and 'M' set automatic monthly numbering starting at 1, as the test name and results
    // show.
    numbering("PK", kDayMask, 1, 'A', 'M');
    qint64 typed = 0;
    // Before any document exists, the preview gives the start number 1.
    EXPECT_EQ(FormatDocumentNumber(*firm, year, "PK", QDate(2003, 5, 7), typed).text,
              "2003/05/07/DOK/0001");
    EXPECT_EQ(issue("PK", QDate(2003, 5, 7)), "2003/05/07/DOK/0001");
    EXPECT_EQ(issue("PK", QDate(2003, 5, 20)), "2003/05/20/DOK/0002");
    // June has no documents yet, so its count restarts at 1 even though May already has two.
    EXPECT_EQ(issue("PK", QDate(2003, 6, 2)), "2003/06/02/DOK/0001");
    // A later May date continues May's sequence: two May documents are saved, so the preview gives
    // 3. The number field carries the numeric part, and automatic marks it as generated rather
    // than typed.
    const DocumentNumber next = FormatDocumentNumber(*firm, year, "PK", QDate(2003, 5, 31), typed);
    EXPECT_EQ(next.text, "2003/05/31/DOK/0003");
    EXPECT_EQ(next.number, 3);
    EXPECT_TRUE(next.automatic);
}

TEST_F(DocumentNumberingTest, CumulativeNumbersRunThroughTheFiscalYear)
{
    // Cumulative numbering ('N') with start 10: the first document of the year takes 10, not 1.
    numbering("OT", QStringLiteral("OT/####/$$$$"), 10, 'A', 'N');
    EXPECT_EQ(issue("OT", QDate(2003, 1, 15)), "OT/0010/2003");
    EXPECT_EQ(issue("OT", QDate(2003, 3, 3)), "OT/0011/2003");
    // Liquidation documents and documents of another symbol do not count.
    document("LT", 90, QDate(2003, 4, 1), 50, "LT/50");
    // This row sits in the acceptance table with number 70 but has another symbol, so the next OT
    // number is 12, not 71.
    InsertRow(*firm, kAcceptances,
              {{"ID", 91}, {"SYMBOL", "XX"}, {"DATAWYST", QDate(2003, 4, 1)}, {"NUMER", 70}});
    EXPECT_EQ(issue("OT", QDate(2003, 12, 31)), "OT/0012/2003");
    // A new fiscal year starts again at the first number.
    year = yearOf(2004);
    EXPECT_EQ(issue("OT", QDate(2004, 1, 2)), "OT/0010/2004");
}

TEST_F(DocumentNumberingTest, ManualNumbersAreTypedAndMustBeUnique)
{
    // 'R' makes the numbering manual: the number comes from the typed value, not from a counter.
    numbering("LT", QStringLiteral("LT-####"), 1, 'R', 'N');
    // The typed 25 fills the mask's four signs as 0025 without touching the database.
    const DocumentNumber shown = FormatDocumentNumber(*firm, year, "LT", QDate(2003, 5, 7), 25);
    EXPECT_EQ(shown.text, "LT-0025");
    EXPECT_FALSE(shown.automatic);
    // DocumentNumberExists looks at stored rows by kind and text, so it turns true only once the
    // save has happened.
    EXPECT_FALSE(DocumentNumberExists(*firm, "LT", "LT-0025"));
    EXPECT_EQ(issue("LT", QDate(2003, 5, 7), 25), "LT-0025");
    EXPECT_TRUE(DocumentNumberExists(*firm, "LT", "LT-0025"));

    // A second LT document with the same typed 25, id 300 and a later date, which the save must
    // refuse.
    RowSet documents(QStringLiteral("F00011ST"));
    AppendNumberedDocument(*firm, year, documents, {"LT", QDate(2003, 6, 1), 25, 300, {}});
    EXPECT_FALSE(SaveOperation(*firm, {&documents}, true, false, messages));
    ASSERT_FALSE(messages.messages().isEmpty());
    // The refusal is reported in the info window of the last message.
    EXPECT_EQ(messages.messages().last().window.info,
              QStringList{"Numer dokumentu musi być unikalny."});
    // Only the first LT document remains, because the refused save wrote nothing.
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00011ST").toInt(), 1);
}

TEST_F(DocumentNumberingTest, WithoutNumberingThereIsNoNumber)
{
    // OT gets an empty mask and LT a null start number, while PK has no numbering set at all in
    // this test.
    numbering("OT", QString(), 1, 'A', 'N');
    numbering("LT", QStringLiteral("LT/####"), QVariant(), 'A', 'N');
    for (const QString kind : {"PK", "OT", "LT"}) {
        // All three kinds give empty text, and the passed 4 comes back unchanged.
        const DocumentNumber n = FormatDocumentNumber(*firm, year, kind, QDate(2003, 5, 7), 4);
        EXPECT_TRUE(n.text.isEmpty()) << kind.toStdString();
        EXPECT_EQ(n.number, 4); // left as it was
        RowSet documents(DocumentTableOf(kind).table);
        try {
            // The append throws before adding anything, so the RowSet stays empty, as checked
            // below.
            AppendNumberedDocument(*firm, year, documents, {kind, QDate(2003, 5, 7), 4, 1, {}});
            ADD_FAILURE() << kind.toStdString();
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.message(), "Brak numeru dokumentu.");
        }
        EXPECT_TRUE(documents.isEmpty());
    }
}

// The number shown while the dialog was open may be taken by another workstation before
// the save; the save then gives the next one, never the same.
TEST_F(DocumentNumberingTest, TheSaveFixesTheNumber)
{
    numbering("PK", kDayMask, 1, 'A', 'M');
    RowSet mine(kOrders);
    // The id 500 is given explicitly, and an extra column value is passed in. The last check shows
    // that this value survives the renumbering done at save.
    const qint64 id = AppendNumberedDocument(
        *firm, year, mine,
        {"PK", QDate(2003, 5, 7), 0, 500, Row(QVariantMap{{"ZAKSIEGOWANE", "N"}})});
    EXPECT_EQ(id, 500);
    // Because mine is not yet saved, the preview still offers 0001, the same number mine would
    // get.
    EXPECT_EQ(FormatDocumentNumber(*firm, year, "PK", QDate(2003, 5, 7), 0).text,
              "2003/05/07/DOK/0001");

    // A second scope opened on the same folder acts as another workstation with its own
    // connection.
    auto other = OpenScope(Scope::Firm, folder, TestOptions(false));
    RowSet theirs(kOrders);
    AppendNumberedDocument(*other, year, theirs, {"PK", QDate(2003, 5, 9), 0, 600, {}});
    // The other workstation saves first and takes May number 1, on 9 May.
    ASSERT_TRUE(SaveOperation(*other, {&theirs}, true, false, messages));

    // Mine is numbered again at save and gets 0002, even though its date of 7 May is earlier.
    ASSERT_TRUE(SaveOperation(*firm, {&mine}, true, false, messages));
    EXPECT_EQ(text(kOrders, 600), "2003/05/09/DOK/0001");
    EXPECT_EQ(text(kOrders, 500), "2003/05/07/DOK/0002");
    EXPECT_EQ(number(kOrders, 500), 2);
    EXPECT_EQ(firm->scalar("SELECT ZAKSIEGOWANE FROM F00008ST WHERE ID = 500").toString(), "N");
}

TEST_F(DocumentNumberingTest, DocumentsOfOneSaveTakeConsecutiveNumbers)
{
    // Monthly numbering whose mask holds only the month and the number. The May document inserted
    // next already has number 4.
    numbering("OT", QStringLiteral("@@/####"), 1, 'A', 'M');
    document("OT", 100, QDate(2003, 5, 2), 4, "05/0004");
    RowSet documents(kAcceptances);
    QList<qint64> ids;
    // The three appends in one RowSet are numbered in append order within their months: May
    // continues from 4 to 5 and 6, and June starts at 1.
    for (const QDate& d : {QDate(2003, 5, 7), QDate(2003, 6, 7), QDate(2003, 5, 7)})
        ids << AppendNumberedDocument(*firm, year, documents, {"OT", d, 0, std::nullopt, {}});
    ASSERT_TRUE(SaveOperation(*firm, {&documents}, true, false, messages));
    EXPECT_EQ(text(kAcceptances, ids[0]), "05/0005");
    EXPECT_EQ(text(kAcceptances, ids[1]), "06/0001");
    EXPECT_EQ(text(kAcceptances, ids[2]), "05/0006");
    // Identifiers come from the acceptance documents' counter.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
}

// NUMERDOK holds 20 characters: a longer number would be cut and could repeat another.
TEST_F(DocumentNumberingTest, ANumberTooLongForItsColumnIsRefused)
{
    // The running number is not cut to three signs, so start 10000 gives "2003/05/07/LONG/10000",
    // which is 21 characters.
    numbering("OT", QStringLiteral("$$$$/@@/%%/LONG/###"), 10000, 'A', 'N');
    RowSet documents(kAcceptances);
    AppendNumberedDocument(*firm, year, documents, {"OT", QDate(2003, 5, 7), 0, 1, {}});
    EXPECT_FALSE(SaveOperation(*firm, {&documents}, true, false, messages));
    EXPECT_EQ(messages.messages().last().window.info,
              QStringList{"Numer dokumentu \"2003/05/07/LONG/10000\" jest dłuższy niż 20 znaków."});
    // The refused save leaves the acceptance table empty.
    EXPECT_EQ(firm->scalar("SELECT COUNT(*) FROM F00010ST").toInt(), 0);
}

class RenumberTest : public PostingsFixture
{
protected:
    // The transaction is committed only if RenumberDocuments returns. The returned count is how
    // many documents got a new number: 3 on the first run below, 0 on a repeat.
    int renumber(const NumberingRecord& edited)
    {
        WriteTransaction tx(*firm);
        const int n = RenumberDocuments(*firm, year, edited);
        tx.commit();
        return n;
    }
    // Symbol and name are both set to the kind. The numbering mode field is left as the record's
    // default.
    static NumberingRecord record(const QString& kind, const QString& mask, qint64 start,
                                  char period)
    {
        NumberingRecord r;
        r.symbol = r.name = kind;
        r.mask = mask;
        r.startNumber = start;
        r.period = QLatin1Char(period);
        return r;
    }
};

TEST_F(RenumberTest, PostedOrdersKeepTheirNumbersAndNobodyElseGetsThem)
{
    // The trailing true marks an order as posted. Per the test name, posted orders are skipped and
    // their numbers are kept out of use.
    document("PK", 1, QDate(2003, 5, 5), 1, "OLD-1", true);
    document("PK", 2, QDate(2003, 5, 6), 2, "OLD-2");
    document("PK", 3, QDate(2003, 5, 7), 3, "OLD-3", true);
    document("PK", 4, QDate(2003, 5, 9), 7, "OLD-7");
    document("PK", 5, QDate(2003, 6, 1), 4, "OLD-4");
    document("PK", 6, QDate(2002, 12, 31), 9, "OLD-9"); // another fiscal year

    // May: 1 and 3 are posted, so 2 gets 2 and 4 skips 3 to 4; June starts again at 1.
    EXPECT_EQ(renumber(record("PK", "PK/@@/####", 1, 'M')), 3);
    EXPECT_EQ(text(kOrders, 1), "OLD-1");
    EXPECT_EQ(text(kOrders, 2), "PK/05/0002");
    EXPECT_EQ(text(kOrders, 3), "OLD-3");
    EXPECT_EQ(text(kOrders, 4), "PK/05/0004");
    // The numeric column is rewritten together with the text.
    EXPECT_EQ(number(kOrders, 4), 4);
    EXPECT_EQ(text(kOrders, 5), "PK/06/0001");
    EXPECT_EQ(text(kOrders, 6), "OLD-9");
    // Documents that already fit are left alone.
    EXPECT_EQ(renumber(record("PK", "PK/@@/####", 1, 'M')), 0);
}

TEST_F(RenumberTest, CumulativeRenumberingRunsOnThroughTheYear)
{
    document("OT", 1, QDate(2003, 3, 5), 8, "A");
    document("OT", 2, QDate(2003, 1, 5), 9, "B");
    document("OT", 3, QDate(2003, 1, 5), 3, "C");
    // Issue date first, then the old running number.
    EXPECT_EQ(renumber(record("OT", "OT-###", 100, 'N')), 3);
    // ID 3 comes first because it shares 5 January with ID 2 but has the lower old number, 3
    // against 9.
    EXPECT_EQ(text(kAcceptances, 3), "OT-100");
    EXPECT_EQ(text(kAcceptances, 2), "OT-101");
    EXPECT_EQ(text(kAcceptances, 1), "OT-102");
}

TEST_F(RenumberTest, RefusesToGiveOneNumberTwice)
{
    document("OT", 1, QDate(2003, 5, 5), 1, "A");
    document("OT", 2, QDate(2003, 6, 5), 1, "B");
    // Monthly numbering with a mask without the month: both would be "OT-1".
    WriteTransaction tx(*firm);
    try {
        RenumberDocuments(*firm, year, record("OT", "OT-#", 1, 'M'));
        ADD_FAILURE();
    } catch (const ValidationError& e) {
        // The clashing number follows the uniqueness message after a CRLF.
        EXPECT_EQ(e.message(), "Numer dokumentu musi być unikalny.\r\nOT-1");
    }
}

} // namespace
