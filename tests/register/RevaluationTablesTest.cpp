/*
 * Tests RevaluationTables and IndexCoefficient over three dictionary tables: named index tables,
 * their date periods linked by ID_NAZWY, and per-symbol coefficients in each period linked by
 * ID_PRZEDZIALU. IndexCoefficient picks the period of a table that contains the purchase date,
 * then the coefficient whose symbol is the longest prefix of the asset's symbol, and returns -1
 * when none applies. The service's Check methods return the first refusal with its field, the Save
 * methods write a row with the highest ID plus one or refuse, and the Delete methods ask first and
 * remove dependent rows together with their owner. One test runs a second connection inside the
 * confirmation question.
 */
#include "support/StoreTestEnv.h"

#include "register/RevaluationTables.h"
#include "store/Database.h"
#include "support/ScriptedMessages.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Table names used by count() to verify what was written or deleted.
const QString kTables = QStringLiteral("D00002ST");
const QString kPeriods = QStringLiteral("D00003ST");
const QString kCoefficients = QStringLiteral("D00004ST");

// Two index tables:
//   1 "GUS"   period 1  01-01-2000 .. 31-12-2000: "0" 1.10, "01" 1.20, "1" 1.30, "2%" 1.40,
//                                                  "3_" 1.50
//             period 2  01-01-2001 .. 31-12-2001: "0" 2.00
//   2 "INNA"  period 3  01-01-2000 .. 31-12-2000: "010" 9.99
// The shorter symbols are stored first, so the engine's own order would give them first.
class IndexTables : public ::testing::Test
{
protected:
    // Every test starts from this fixed set: the highest table ID is 2, the highest period ID 3
    // and the highest coefficient ID 7, which the save tests rely on.
    void SetUp() override
    {
        dictionaries = FreshScope(Scope::Global, QStringLiteral("revaluation"));
        InsertRow(*dictionaries, kTables, {{"ID", 1}, {"NAZWA", "GUS"}});
        InsertRow(*dictionaries, kTables, {{"ID", 2}, {"NAZWA", "INNA"}});
        period(1, 1, QDate(2000, 1, 1), QDate(2000, 12, 31));
        period(2, 1, QDate(2001, 1, 1), QDate(2001, 12, 31));
        period(3, 2, QDate(2000, 1, 1), QDate(2000, 12, 31));
        coefficient(1, 1, "0", 1.10);
        coefficient(2, 1, "01", 1.20);
        coefficient(3, 1, "1", 1.30);
        coefficient(4, 1, "2%", 1.40);
        coefficient(5, 1, "3_", 1.50);
        coefficient(6, 2, "0", 2.00);
        coefficient(7, 3, "010", 9.99);
    }

    void period(int id, int table, const QDate& start, const QDate& end)
    {
        InsertRow(*dictionaries, kPeriods,
                  {{"ID", id}, {"ID_NAZWY", table}, {"DATA_POCZ", start}, {"DATA_KONCA", end}});
    }
    void coefficient(int id, int period, const char* symbol, double value)
    {
        InsertRow(*dictionaries, kCoefficients,
                  {{"ID", id}, {"ID_PRZEDZIALU", period}, {"KRST", symbol}, {"WSPOLCZ", value}});
    }

    // where is pasted into the SQL as text, so callers pass a literal condition; the default
    // counts every row.
    qint64 count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return dictionaries
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
            .toLongLong();
    }

    // A fresh service per call; all share the fixture's messages, so queued answers and recorded
    // questions line up across calls.
    RevaluationTables service() { return RevaluationTables(*dictionaries, messages); }

    std::unique_ptr<Database> dictionaries;
    ScriptedMessages messages;
};

// --- IndexCoefficient -----------------------------------------------------------------------

struct LookupCase
{
    const char* name;
    qint64 table;
    QDate bought;
    const char* krst;
    double expected;
};

// Traces: for 010 in table 1 on a day inside period 1, both "0" (1.10) and "01" (1.20) are
// prefixes and the longer wins; the same day one period later has only "0", giving 2.00.
TEST_F(IndexTables, CoefficientOfThePeriodAndTheLongestPrefix)
{
    const QDate mid2000(2000, 6, 15);
    // Both ends of a period count as inside it. "2%" and "3_" are matched literally, so 25 and 31
    // find nothing, and 01 finds nothing in table 2 because the stored symbol must be a prefix of
    // the asset's, not the reverse.
    const LookupCase cases[] = {
        {"0 and 01 both begin 010: the longer", 1, mid2000, "010", 1.20},
        {"01 begins 011", 1, mid2000, "011", 1.20},
        {"only 0 begins 020", 1, mid2000, "020", 1.10},
        {"the symbol itself", 1, mid2000, "0", 1.10},
        {"group 1 for 105", 1, mid2000, "105", 1.30},
        {"first day of the period", 1, QDate(2000, 1, 1), "010", 1.20},
        {"last day of the period", 1, QDate(2000, 12, 31), "010", 1.20},
        {"the next period", 1, QDate(2001, 6, 15), "010", 2.00},
        {"before every period", 1, QDate(1999, 12, 31), "010", -1},
        {"after every period", 1, QDate(2002, 1, 1), "010", -1},
        {"no symbol begins 4", 1, mid2000, "4", -1},
        {"percent sign matched as written", 1, mid2000, "2%1", 1.40},
        {"percent sign is no wildcard", 1, mid2000, "25", -1},
        {"underscore matched as written", 1, mid2000, "3_", 1.50},
        {"underscore is no wildcard", 1, mid2000, "31", -1},
        {"the other table's row", 2, mid2000, "0101", 9.99},
        {"a row longer than the symbol", 2, mid2000, "01", -1},
        {"a table without the day", 2, QDate(2001, 6, 15), "010", -1},
        {"no purchase date", 1, QDate(), "010", -1},
        {"no symbol", 1, mid2000, "", -1},
    };
    for (const LookupCase& c : cases)
        EXPECT_DOUBLE_EQ(
            IndexCoefficient(*dictionaries, c.table, c.bought, QString::fromUtf8(c.krst)),
            c.expected)
            << c.name;
}

// --- Tables ---------------------------------------------------------------------------------

TEST_F(IndexTables, TableNameRules)
{
    const char* kControl = "Nazwa tabeli aktualizacji nie może zawierać znaków sterujących "
                           "(podziałów wiersza, tabulacji, znaków zmiany kierunku pisma).";
    // Names are trimmed before the checks, so " GUS " clashes with table 1; id 0 is a new table,
    // while a non-zero id leaves its own row out of the uniqueness check. The 20-character limit
    // is inclusive: 20 characters pass, 21 are refused.
    struct
    {
        const char* name;
        qint64 id;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"no name", 0, "   ", "Należy podać nazwę tabeli aktualizacji."},
        {"name of another table", 0, " GUS ", "Tabela aktualizacji o tej nazwie już istnieje."},
        {"renamed to another's name", 2, "GUS", "Tabela aktualizacji o tej nazwie już istnieje."},
        {"over 20 characters", 0, "Tabela GUS 2000-2010 a",
         "Nazwa tabeli aktualizacji może mieć najwyżej 20 znaków."},
        {"a tab inside", 0, "GUS\t2000", kControl},
        {"a line break inside", 0, "GUS\n2000", kControl},
        {"a text-direction override", 0, "\u202eSUG", kControl},
        {"its own name kept", 1, "GUS", nullptr},
        {"a new name of 20 characters", 0, "Tabela GUS 2000-2010", nullptr},
    };
    RevaluationTables t = service();
    for (const auto& c : cases) {
        const auto refusal = t.CheckTable(c.id, QString::fromUtf8(c.typed));
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.refusal)) << c.name;
        // Every name refusal points at the Name field.
        EXPECT_EQ(refusal->field, RevaluationField::Name) << c.name;
    }
}

TEST_F(IndexTables, NewTableTakesTheHighestIdPlusOne)
{
    RevaluationTables t = service();
    // A new table's name is trimmed and it takes ID 2 plus one, so 3; saving with an existing id
    // renames that row in place and returns its id, keeping the count at three.
    EXPECT_EQ(std::get<qint64>(t.SaveTable(0, QStringLiteral(" GUS 2002 "))), 3);
    EXPECT_EQ(t.tableNamed(QStringLiteral("GUS 2002"))->integer(QStringLiteral("ID")), 3);
    EXPECT_EQ(std::get<RevaluationRefusal>(t.SaveTable(0, QStringLiteral("GUS 2002"))).message,
              "Tabela aktualizacji o tej nazwie już istnieje.");
    EXPECT_EQ(std::get<qint64>(t.SaveTable(2, QStringLiteral("INNA 2"))), 2);
    EXPECT_EQ(t.table(2)->str(QStringLiteral("NAZWA")), "INNA 2");
    EXPECT_EQ(count(kTables), 3);
}

// --- Periods --------------------------------------------------------------------------------

struct PeriodCase
{
    const char* name;
    qint64 id; // 0: a new period
    qint64 table;
    QDate start, end;
    const char* refusal;
    RevaluationField field;
};

// A start may not fall in another period of the same table, both ends included; the case whose
// start is before period 1 and whose end is inside it passes, so only the start is tested against
// other periods. An edited period skips its own row, so period 2 may shrink within its days but
// period 1 may not move into period 2.
TEST_F(IndexTables, PeriodRules)
{
    using F = RevaluationField;
    const char* bad = "Błędna data.";
    const char* reversed = "Data końca przedziału poprzedza datę początku przedziału.";
    const char* taken = "Data początku przedziału aktualizacji należy do innego przedziału.";
    // An empty date is refused on the field that holds it; an end one day before the start is
    // refused on the end field.
    const PeriodCase cases[] = {
        {"no start", 0, 1, QDate(), QDate(2002, 1, 1), bad, F::Start},
        {"no end", 0, 1, QDate(2002, 1, 1), QDate(), bad, F::End},
        {"end a day before start", 0, 1, QDate(2002, 1, 2), QDate(2002, 1, 1), reversed, F::End},
        {"start on another's first day", 0, 1, QDate(2000, 1, 1), QDate(2003, 1, 1), taken,
         F::Start},
        {"start inside another", 0, 1, QDate(2000, 6, 15), QDate(2000, 6, 30), taken, F::Start},
        {"start on another's last day", 0, 1, QDate(2001, 12, 31), QDate(2002, 6, 30), taken,
         F::Start},
        {"an edited period moved into the next", 1, 1, QDate(2001, 3, 1), QDate(2001, 3, 31), taken,
         F::Start},
        {"the day after the last end", 0, 1, QDate(2002, 1, 1), QDate(2002, 1, 1), nullptr,
         F::Start},
        {"start before, end inside another", 0, 1, QDate(1999, 1, 1), QDate(2000, 6, 30), nullptr,
         F::Start},
        {"an edited period within its own days", 2, 1, QDate(2001, 6, 1), QDate(2001, 12, 31),
         nullptr, F::Start},
        {"inside a period of another table", 0, 2, QDate(2001, 6, 1), QDate(2001, 6, 30), nullptr,
         F::Start},
    };
    RevaluationTables t = service();
    for (const PeriodCase& c : cases) {
        const auto refusal = t.CheckPeriod(PeriodDraft{c.id, c.table, c.start, c.end});
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << c.name << ": " << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(refusal->field, c.field) << c.name;
    }
}

TEST_F(IndexTables, PeriodSavedWithItsDays)
{
    RevaluationTables t = service();
    const auto saved = t.SavePeriod(PeriodDraft{0, 2, QDate(2001, 1, 1), QDate(2001, 12, 31)});
    // The new period gets ID 4, one above the highest 3.
    ASSERT_EQ(std::get<qint64>(saved), 4);
    const auto stored = t.period(4);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->table, 2);
    EXPECT_EQ(stored->start, QDate(2001, 1, 1));
    EXPECT_EQ(stored->end, QDate(2001, 12, 31));
    // Refused: nothing written.
    EXPECT_TRUE(std::holds_alternative<RevaluationRefusal>(
        t.SavePeriod(PeriodDraft{0, 2, QDate(2001, 5, 1), QDate(2001, 5, 31)})));
    // The second draft lies inside the first, so it was refused and the count stays at four.
    EXPECT_EQ(count(kPeriods), 4);
}

// ProposePeriod picks the start: for a table with periods, the day after its latest end, and the
// period is then a single day; for an empty table, the oldest DATA_NABYCIA in the firm's F00004ST
// or, with no assets, today, with today as the end.
TEST_F(IndexTables, NewPeriodProposals)
{
    auto firm = FreshScope(Scope::Firm, QStringLiteral("revaluation-firm"));
    RevaluationTables t = service();
    // Today is passed in so proposals do not depend on the clock.
    const QDate today(2026, 12, 14);

    // An empty table, a register without assets: today alone.
    InsertRow(*dictionaries, kTables, {{"ID", 3}, {"NAZWA", "PUSTA"}});
    PeriodDraft d = t.ProposePeriod(3, firm.get(), today);
    EXPECT_EQ(d.table, 3);
    EXPECT_EQ(d.start, today);
    EXPECT_EQ(d.end, today);

    // From the oldest purchase date of the register to today.
    InsertRow(*firm, QStringLiteral("F00004ST"), {{"ID", 1}, {"DATA_NABYCIA", QDate(2005, 3, 15)}});
    // Of the two purchase dates the older one is taken, whatever the order of insertion.
    InsertRow(*firm, QStringLiteral("F00004ST"), {{"ID", 2}, {"DATA_NABYCIA", QDate(1998, 11, 2)}});
    d = t.ProposePeriod(3, firm.get(), today);
    EXPECT_EQ(d.start, QDate(1998, 11, 2));
    EXPECT_EQ(d.end, today);

    // After the latest end (31-12-2001), for one day.
    d = t.ProposePeriod(1, firm.get(), today);
    EXPECT_EQ(d.start, QDate(2002, 1, 1));
    EXPECT_EQ(d.end, QDate(2002, 1, 1));
}

// --- Coefficients ---------------------------------------------------------------------------

TEST_F(IndexTables, CoefficientRules)
{
    using F = RevaluationField;
    // Symbols are trimmed and have at most four characters; the value parses with a comma or a dot
    // and must be wholly numeric, so "1,1x" is refused. A symbol may repeat across periods but not
    // within one, an edited row keeps its own symbol, and row 1 may not take row 2's "01". With
    // both fields empty, the symbol is reported first.
    struct
    {
        const char* name;
        qint64 id, period;
        const char *symbol, *value;
        const char* refusal;
        F field;
    } cases[] = {
        {"no symbol and no coefficient", 0, 1, " ", "", "Brak symbolu KŚT.", F::Symbol},
        {"five characters", 0, 1, "01011", "1,1", "Symbol KŚT może mieć najwyżej 4 znaki.",
         F::Symbol},
        {"a tab inside", 0, 1, "0\t1", "1,1", "Symbol KŚT nie może zawierać znaków sterujących.",
         F::Symbol},
        {"no coefficient", 0, 1, "010", " ", "Brak współczynnika aktualizacji.", F::Coefficient},
        {"not a number", 0, 1, "010", "1,1x", "Błędna wartość.", F::Coefficient},
        {"the symbol is in the period", 0, 1, "01", "1,1",
         "Pozycja o takim symbolu KŚT już isnieje.", F::Symbol},
        {"another row changed to it", 1, 1, "01", "1,1", "Pozycja o takim symbolu KŚT już isnieje.",
         F::Symbol},
        {"its own symbol kept", 2, 1, "01", "1,25", nullptr, F::Symbol},
        {"the symbol in another period", 0, 2, "01", "1.25", nullptr, F::Symbol},
        {"a longer symbol", 0, 1, "010", "1,25", nullptr, F::Symbol},
    };
    RevaluationTables t = service();
    for (const auto& c : cases) {
        const auto refusal = t.CheckCoefficient(CoefficientDraft{
            c.id, c.period, QString::fromUtf8(c.symbol), QString::fromUtf8(c.value)});
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << c.name << ": " << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(refusal->field, c.field) << c.name;
    }
}

TEST_F(IndexTables, CoefficientSavedAndShownWithTwoDecimals)
{
    // " 010 " is stored trimmed as 010 and "1,255" as 1.255 in full, in new row 8; only
    // CoefficientText rounds for display, to two places with a decimal comma, so 0.876 shows as
    // "0,88".
    RevaluationTables t = service();
    // The table's highest ID is 7.
    ASSERT_EQ(std::get<qint64>(t.SaveCoefficient(CoefficientDraft{0, 2, " 010 ", "1,255"})), 8);
    const auto stored = t.coefficient(8);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->symbol, "010");
    EXPECT_EQ(stored->period, 2);
    EXPECT_DOUBLE_EQ(
        dictionaries->scalar(QStringLiteral("SELECT WSPOLCZ FROM D00004ST WHERE ID = 8"))
            .toDouble(),
        1.255);
    EXPECT_EQ(CoefficientText(1.2), "1,20");
    EXPECT_EQ(CoefficientText(0.876), "0,88");
    // 010 is now the longest prefix of 0105 in period 2: 1.255, not the 2.00 of "0".
    EXPECT_DOUBLE_EQ(IndexCoefficient(*dictionaries, 1, QDate(2001, 2, 1), QStringLiteral("0105")),
                     1.255);
}

// --- Deletion -------------------------------------------------------------------------------

TEST_F(IndexTables, TableGoesWithItsPeriodsAndTheirCoefficients)
{
    // The first DeleteTable gets No and deletes nothing, the second gets Yes; both ask the same
    // question, whose default answer is No.
    RevaluationTables t = service();
    messages.answer(false);
    EXPECT_FALSE(t.DeleteTable(1));
    EXPECT_EQ(count(kTables), 2);

    messages.answer(true);
    EXPECT_TRUE(t.DeleteTable(1));
    EXPECT_EQ(messages.questions(), (QStringList{"Czy chcesz usunąć wybraną tabelę ?",
                                                 "Czy chcesz usunąć wybraną tabelę ?"}));
    EXPECT_EQ(messages.ofKind(ScriptedMessages::Kind::Question).last().defaultAnswer,
              DefaultAnswer::No);
    // Table 2 with its period 3 and coefficient 7 stays, and nothing else.
    EXPECT_EQ(count(kTables, QStringLiteral("ID = 2")), 1);
    EXPECT_EQ(count(kTables), 1);
    EXPECT_EQ(count(kPeriods), 1);
    EXPECT_EQ(count(kPeriods, QStringLiteral("ID = 3")), 1);
    EXPECT_EQ(count(kCoefficients), 1);
    EXPECT_EQ(count(kCoefficients, QStringLiteral("ID = 7")), 1);
}

// Deleting period 2 removes its one coefficient, leaving six; deleting periods 1 and 3 together
// asks once, in the plural, and removes every remaining coefficient while both tables stay.
TEST_F(IndexTables, PeriodsGoWithTheirCoefficients)
{
    RevaluationTables t = service();
    // One answer per DeletePeriods call, since each call asks a single question whatever the
    // number of ids.
    messages.answers({true, true});
    EXPECT_TRUE(t.DeletePeriods({2}));
    EXPECT_EQ(count(kCoefficients, QStringLiteral("ID_PRZEDZIALU = 2")), 0);
    EXPECT_EQ(count(kCoefficients), 6);
    EXPECT_TRUE(t.DeletePeriods({1, 3}));
    EXPECT_EQ(messages.questions(), (QStringList{"Czy chcesz usunąć wybrany przedział ?",
                                                 "Czy chcesz usunąć wybrane przedziały ?"}));
    EXPECT_EQ(count(kPeriods), 0);
    EXPECT_EQ(count(kCoefficients), 0);
    EXPECT_EQ(count(kTables), 2);
}

TEST_F(IndexTables, CoefficientsDeletedOneOrSeveral)
{
    RevaluationTables t = service();
    messages.answers({true, true});
    EXPECT_TRUE(t.DeleteCoefficients({1}));
    // Rows 1, 2 and 3 go, leaving coefficients 4 and 5 in period 1.
    EXPECT_TRUE(t.DeleteCoefficients({2, 3}));
    EXPECT_EQ(messages.questions(), (QStringList{"Czy chcesz usunąć wybrany współczynnik ?",
                                                 "Czy chcesz usunąć wybrane współczynniki ?"}));
    EXPECT_EQ(count(kCoefficients, QStringLiteral("ID_PRZEDZIALU = 1")), 2);
    EXPECT_EQ(count(kPeriods), 3);

    // A row another workstation deleted meanwhile: told, nothing else deleted.
    messages.answer(true);
    // Row 1 is already gone, so the call reports it and returns false, and row 4 from the same
    // list is kept.
    EXPECT_FALSE(t.DeleteCoefficients({1, 4}));
    EXPECT_EQ(messages.texts().last(), "Rekord został usunięty przez innego użytkownika.");
    EXPECT_EQ(count(kCoefficients, QStringLiteral("ID = 4")), 1);
}

// Messages that let a test act while the question is open, as another workstation would.
struct ActingMessages : ScriptedMessages
{
    // Runs whileAsked before delegating, so the hook acts after the service has decided to ask but
    // before it gets the answer.
    bool question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon) override
    {
        if (whileAsked)
            whileAsked();
        return ScriptedMessages::question(text, defaultAnswer, icon);
    }
    // Empty by default, in which case question behaves as in ScriptedMessages.
    std::function<void()> whileAsked;
};

// A period and a coefficient another workstation adds while the question is on screen go with
// the table too: nothing of it is left behind.
TEST_F(IndexTables, WhatIsAddedElsewhereDuringTheQuestionGoesWithTheTable)
{
    ActingMessages acting;
    RevaluationTables deleting(*dictionaries, acting);
    OpenOptions o;
    o.synchronousWrites = false;
    // A second connection to the same folder: deletion works through the fixture's database,
    // additions through this one, opened with synchronousWrites off.
    auto elsewhere = OpenScope(Scope::Global, dictionaries->folder(), o);
    ScriptedMessages otherMessages;
    RevaluationTables adding(*elsewhere, otherMessages);
    // Inside the question the other connection adds period 4 to table 1 and coefficient 8 in it;
    // the expected IDs show it saw the fixture's rows.
    acting.whileAsked = [&] {
        EXPECT_EQ(std::get<qint64>(
                      adding.SavePeriod(PeriodDraft{0, 1, QDate(2002, 1, 1), QDate(2002, 12, 31)})),
                  4);
        EXPECT_EQ(std::get<qint64>(adding.SaveCoefficient(CoefficientDraft{0, 4, "5", "1,5"})), 8);
    };
    acting.answer(true);
    EXPECT_TRUE(deleting.DeleteTable(1));
    // Only table 2's period 3 and coefficient 7 remain, so deleting table 1 also removed the rows
    // added while the question was open.
    EXPECT_EQ(count(kPeriods), 1);
    EXPECT_EQ(count(kCoefficients), 1);
    EXPECT_EQ(count(kCoefficients, QStringLiteral("ID = 7")), 1);
}

} // namespace
