/*
 * Tests the numbering parameters. CheckNumbering checks a list of NumberingRecord and returns the
 * first refusal, naming a kind, a field and a message. NumberingParameters loads one record per
 * kind for the workplace. Its save checks the rights and posted documents, asks before
 * renumbering, then stores the parameters and order offer flags and renumbers. When it fails, none
 * of this is kept. The fixture sets up three kinds with automatic monthly numbering and two OT
 * documents for the save tests.
 */
#include "PostingsFixture.h"

#include "postings/NumberingParameters.h"
#include "postings/OrderOffer.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// edit changes the valid records. A null message means no refusal is expected, and then kind and
// field are unused.
struct CheckCase
{
    const char* name;
    std::function<void(QList<NumberingRecord>&)> edit;
    const char* kind;
    NumberingField field;
    const char* message;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// The records are PK, OT and LT in that order, so the cases use r[0], r[1] and r[2] for them. Each
// is automatic and monthly with a mask holding the month run, so every check passes.
QList<NumberingRecord> validRecords()
{
    QList<NumberingRecord> out;
    for (const QString kind : {"PK", "OT", "LT"}) {
        NumberingRecord r;
        r.symbol = r.name = kind;
        r.startNumber = 1;
        r.mask = QStringLiteral("$$$$/@@/####");
        r.numbering = kAutomaticNumbering;
        r.period = kMonthlyNumbering;
        out << r;
    }
    return out;
}

class NumberingCheckTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(NumberingCheckTest, RefusesTheFirstFault)
{
    QList<NumberingRecord> records = validRecords();
    GetParam().edit(records);
    // The result is empty when nothing is wrong. Otherwise it describes only the first fault
    // found.
    const auto refusal = CheckNumbering(records);
    if (!GetParam().message) {
        EXPECT_FALSE(refusal);
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, GetParam().kind);
    EXPECT_EQ(refusal->field, GetParam().field);
    EXPECT_EQ(refusal->message, QString::fromUtf8(GetParam().message));
}

// Removing the PK record is not refused: only records present in the list are checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberingCheckTest,
    ::testing::Values(
        CheckCase{"all_valid", [](auto&) {}, "", NumberingField::None, nullptr},
        CheckCase{"no_first_number", [](auto& r) { r[0].startNumber.reset(); }, "PK",
                  NumberingField::StartNumber,
                  "Pole \"NUMER STARTOWY\" dla PK musi być wypełnione."},
        CheckCase{"no_mask", [](auto& r) { r[2].mask.clear(); }, "LT", NumberingField::Mask,
                  "Pole \"MASKA NUMERACJI\" dla LT musi być wypełnione."},
        // "LT" is checked before "OT".
        CheckCase{"liquidation_before_acceptance",
                  [](auto& r) {
                      // OT loses its mask and LT its start number. The refusal names LT, which
                      // shows the order in which the kinds are checked.
                      r[1].mask.clear();
                      r[2].startNumber.reset();
                  },
                  "LT", NumberingField::StartNumber,
                  "Pole \"NUMER STARTOWY\" dla LT musi być wypełnione."},
        CheckCase{"monthly_automatic_without_month",
                  [](auto& r) { r[1].mask = QStringLiteral("OT/$$$$/####"); }, "OT",
                  NumberingField::Mask,
                  "Dla numeracji miesięcznej OT należy w masce umieścić ciąg \"@@\"."},
        CheckCase{"monthly_manual_may_lack_month",
                  [](auto& r) {
                      // Manual numbering lifts the requirement that a monthly mask hold the month.
                      r[1].mask = QStringLiteral("OT/####");
                      r[1].numbering = kManualNumbering;
                  },
                  "", NumberingField::None, nullptr},
        CheckCase{"cumulative_may_lack_month",
                  [](auto& r) {
                      // Cumulative numbering lifts the month requirement as well.
                      r[1].mask = QStringLiteral("OT/####");
                      r[1].period = kCumulativeNumbering;
                  },
                  "", NumberingField::None, nullptr},
        CheckCase{"missing_row_is_not_checked", [](auto& r) { r.removeFirst(); }, "",
                  NumberingField::None, nullptr}));

class NumberingParametersTest : public PostingsFixture
{
protected:
    void SetUp() override
    {
        numbering("PK", "$$$$/@@/%%/PK/####", 1, 'A', 'M', false, true);
        numbering("OT", "$$$$/@@/%%/OT/####", 1, 'A', 'M');
        numbering("LT", "$$$$/@@/%%/LT/####", 1, 'A', 'M');
        // These two May OT documents are numbered under the current mask; the renumbering tests
        // rewrite them.
        document("OT", 1, QDate(2003, 5, 7), 1, "2003/05/07/OT/0001");
        document("OT", 2, QDate(2003, 5, 20), 2, "2003/05/20/OT/0002");
        // The load must return one record for each of the three kinds.
        shown = parameters.load();
        ASSERT_EQ(shown.size(), 3);
    }
    // A misspelt kind throws, so the test fails loudly instead of editing the wrong record.
    NumberingRecord& edited(const char* kind)
    {
        for (NumberingRecord& r : shown)
            if (r.name == QLatin1String(kind))
                return r;
        throw std::logic_error("no such row");
    }
    // Reads the mask stored in the database, not the edited copy, to show whether the save wrote
    // it.
    QString storedMask(const char* kind)
    {
        return FindNumberingByName(*firm, QString::fromLatin1(kind))->mask;
    }

    NumberingParameters parameters{workplace};
    QList<NumberingRecord> shown;
};

// Changing only the order flags saves without a question or a renumbering, and the flags read back
// as stored.
TEST_F(NumberingParametersTest, OrderFlagsAloneRenumberNothing)
{
    edited("PK").ordersAlways = true;
    edited("PK").ordersAsk = false;
    const auto outcome = parameters.save(shown);
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.renumbered.isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(outcome.flags, (OrderOfferFlags{true, false}));
    EXPECT_EQ(ReadOrderOfferFlags(*firm), (OrderOfferFlags{true, false}));
}

TEST_F(NumberingParametersTest, AChangedMaskRenumbersAfterAsking)
{
    edited("OT").mask = QStringLiteral("OT/@@/###");
    // Answering no leaves nothing saved. The refusal points at OT's mask field, and the stored
    // mask is unchanged.
    messages.answer(false);
    auto outcome = parameters.save(shown);
    EXPECT_FALSE(outcome.saved);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(outcome.refusal->kind, "OT");
    EXPECT_EQ(outcome.refusal->field, NumberingField::Mask);
    EXPECT_EQ(messages.questions(),
              QStringList{"Nastąpiła zmiana parametrów numeracji dokumentów przyjecia.\r\n"
                          "Spowoduje to przenumerowanie wszystkich dokumentów tego typu dla "
                          "bieżącego roku obrachunkowego.\r\nCzy chcesz kontynuować ?"});
    EXPECT_EQ(messages.messages().first().defaultAnswer, DefaultAnswer::No);
    EXPECT_EQ(storedMask("OT"), "$$$$/@@/%%/OT/####");

    messages.clear();
    messages.answer(true);
    // The recorded progress shows one step for each renumbered OT document, two here.
    test::RecordingProgress progress;
    outcome = parameters.save(shown, &progress);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.renumbered, QStringList{"OT"});
    EXPECT_EQ(storedMask("OT"), "OT/@@/###");
    // Under the new mask "OT/@@/###", both May documents become 001 and 002.
    EXPECT_EQ(text("F00010ST", 1), "OT/05/001");
    EXPECT_EQ(text("F00010ST", 2), "OT/05/002");
    EXPECT_EQ(messages.messages().last().text, "Przenumerowanie dokumentów zostało zakończone.");
    EXPECT_EQ(progress.log.first(), "Przenumerowanie dokumentów 2");
    EXPECT_EQ(progress.steps, 2);
}

TEST_F(NumberingParametersTest, PostedDocumentsForbidRenumbering)
{
    // An order posted on the first day of the fiscal year counts.
    document("PK", 7, QDate(2003, 1, 1), 1, "P1", true);
    // Changing the start number calls for renumbering, which the posted order forbids.
    edited("PK").startNumber = 5;
    auto outcome = parameters.save(shown);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(messages.texts(), QStringList{"Istnieją już zaksięgowane dokumenty tego typu."});
    EXPECT_EQ(FindNumberingByName(*firm, "PK")->startNumber, 1);

    // Acceptances count up to the last closed day (28 February) and not after it.
    shown = parameters.load();
    messages.clear();
    // A row dated 1 March lies after the last closed day, so switching OT to manual is allowed.
    InsertRow(*firm, "F00007ST", {{"ID", 1}, {"TYP", 1}, {"DATA1", QDate(2003, 3, 1)}});
    edited("OT").numbering = kManualNumbering;
    messages.answer(true);
    EXPECT_TRUE(parameters.save(shown).saved);
    // A row dated 28 February counts, so switching back to automatic is refused.
    InsertRow(*firm, "F00007ST", {{"ID", 2}, {"TYP", 1}, {"DATA1", QDate(2003, 2, 28)}});
    shown = parameters.load();
    edited("OT").numbering = kAutomaticNumbering;
    messages.clear();
    EXPECT_FALSE(parameters.save(shown).saved);
    EXPECT_EQ(messages.texts(), QStringList{"Istnieją już zaksięgowane dokumenty tego typu."});
}

// A renumbering that fails keeps neither the new numbers nor the new parameters.
TEST_F(NumberingParametersTest, AFailedRenumberingKeepsNothing)
{
    // A June OT with number 1: under "OT-#" it and the May document number 1 would both become
    // "OT-1".
    document("OT", 3, QDate(2003, 6, 2), 1, "2003/06/02/OT/0001");
    edited("OT").mask = QStringLiteral("OT-#");
    edited("OT").numbering = kManualNumbering; // monthly, manual: the check lets it pass
    // The flag change is part of the same save, and the last check shows it is discarded too.
    edited("PK").ordersAlways = true;
    messages.answer(true);
    const auto outcome = parameters.save(shown);
    EXPECT_FALSE(outcome.saved);
    const auto windows = messages.ofKind(ScriptedMessages::Kind::InfoWindow);
    ASSERT_EQ(windows.size(), 1);
    // The general save-error text comes in the window, and the uniqueness message with the
    // clashing number in its info.
    EXPECT_EQ(windows.first().window.text, "Błąd podczas zapisu danych.");
    EXPECT_EQ(windows.first().window.info,
              QStringList{"Numer dokumentu musi być unikalny.\r\nOT-1"});
    EXPECT_EQ(storedMask("OT"), "$$$$/@@/%%/OT/####");
    EXPECT_EQ(text("F00010ST", 1), "2003/05/07/OT/0001");
    EXPECT_FALSE(ReadOrderOfferFlags(*firm).always);
}

TEST_F(NumberingParametersTest, NeedsTheRight)
{
    // With this right missing, the save is refused before anything is stored, even for a flag-only
    // change.
    rights.missing << 51;
    edited("PK").ordersAlways = true;
    EXPECT_FALSE(parameters.save(shown).saved);
    EXPECT_EQ(messages.texts(), QStringList{"Brak uprawnień"});
    EXPECT_FALSE(ReadOrderOfferFlags(*firm).always);
}

TEST(OrderOffer, WithoutTheOrderRowNothingIsOffered)
{
    // A fresh firm without the order numbering row reads back the default flags.
    auto firm = FreshScope(Scope::Firm, QStringLiteral("offer"));
    EXPECT_EQ(ReadOrderOfferFlags(*firm), OrderOfferFlags{});
}

} // namespace
