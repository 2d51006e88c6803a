/*
 * Tests the choice of classification table and the editor of its entries. ClassificationNoticeDue
 * decides from the stored table choice and notice flag whether the notice is shown, and
 * ClassificationNotice shows it through a message box and writes the choice and flag back to
 * KstIni. UseChosenClassification maps the stored choice to a ClassificationTable and falls back
 * to Kst2000 when the chosen table is missing from the database. The KstTable fixture builds a
 * small tree in D00006ST and drives ClassificationEntries through Prepare, Validate, Save and
 * Delete under a chosen set of user rights.
 */
#include "support/StoreTestEnv.h"

#include "common/UserRights.h"
#include "register/ClassificationEntries.h"
#include "register/ClassificationSymbol.h"
#include "register/ClassificationVersions.h"
#include "register/KstIni.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// --- The version in force and the notice --------------------------------------------------

struct NoticeCase
{
    const char* name;
    const char* table; // TabelaKST; nullptr: not written
    const char* flag;  // KomunikatBrak; nullptr: not written
    bool due;
};

// The cases show the notice is due whenever no table is chosen, whatever the flag, and on Tabela
// 2000 only when the flag is "0"; a missing flag on Tabela 2000 and every later table never make
// it due.
TEST(ClassificationNotice, DueForAFirmWithoutChoiceOrOnTable2000)
{
    const NoticeCase cases[] = {
        {"nothingChosen", nullptr, nullptr, true},
        {"nothingChosenBoxChecked", nullptr, "1", true},
        {"table2000BoxUnchecked", "Tabela 2000", "0", true},
        {"table2000BoxChecked", "Tabela 2000", "1", false},
        {"table2000NeverShown", "Tabela 2000", nullptr, false},
        {"table2002", "Tabela 2002", "0", false},
        {"table2016", "Tabela 2016", "0", false},
    };
    // The case name is streamed into each failure so the failing row can be told apart in this
    // plain loop.
    for (const NoticeCase& c : cases)
        EXPECT_EQ(ClassificationNoticeDue(QString::fromUtf8(c.table), QString::fromUtf8(c.flag)),
                  c.due)
            << c.name;
}

TEST(ClassificationNotice, FirmWithoutChoiceUntilTheBoxIsChecked)
{
    // A fresh folder per test keeps an ini written by another test out of this one.
    KstIni ini(FreshDir(QStringLiteral("notice")), 3);
    ScriptedMessages box;
    // Every start and change of firm shows it unchecked while the user leaves it so.
    EXPECT_TRUE(ClassificationNotice(ini, box));
    // While the box is left unchecked each call shows it again and returns true, storing no table
    // choice but a flag of "0".
    EXPECT_TRUE(ClassificationNotice(ini, box));
    ASSERT_EQ(box.messages().size(), 2);
    EXPECT_FALSE(box.messages().at(0).checkedWhenShown);
    EXPECT_FALSE(box.messages().at(1).checkedWhenShown);
    EXPECT_EQ(ini.tableChoice(), QString());
    EXPECT_EQ(ini.noticeFlag(), "0");

    // Closing with the box checked stores Tabela 2000 as the choice and "1" as the flag, so the
    // next call returns false without showing anything: three messages, not four.
    box.leaveChecked(true);
    EXPECT_TRUE(ClassificationNotice(ini, box));
    EXPECT_EQ(ini.tableChoice(), "Tabela 2000");
    EXPECT_EQ(ini.noticeFlag(), "1");
    EXPECT_FALSE(ClassificationNotice(ini, box));
    EXPECT_EQ(box.messages().size(), 3);

    const ScriptedMessages::Message& notice = box.messages().last();
    EXPECT_EQ(notice.caption, "Uwaga");
    EXPECT_EQ(notice.checkText, "Nie pokazuj więcej tego komunikatu");
    // Compared line by line after splitting on \n; the first line keeps its trailing space.
    EXPECT_EQ(notice.text.split(QLatin1Char('\n')),
              (QStringList{"Program korzysta z tabeli KŚT z roku 2000. ",
                           "W bazie danych programu dostępna jest tabela KŚT z roku 2002.",
                           "Aby skorzystać z nowej tabeli należy z menu głównego programu",
                           "wywołać funkcję ADMINISTRATOR/WYBÓR TABELI KŚT",
                           "i dokonać wyboru odpowiedniej tabeli."}));
}

TEST(ClassificationNotice, UncheckingOnTable2000BringsItBack)
{
    KstIni ini(FreshDir(QStringLiteral("notice2000")), 3);
    // Starting from Tabela 2000 with the flag cleared makes the notice due; checking the box
    // stores "1" and stops it on the next call.
    ini.setTableChoice(KstIni::kTable2000);
    ini.setNoticeSuppressed(false);
    ScriptedMessages box;
    box.leaveChecked(true);
    EXPECT_TRUE(ClassificationNotice(ini, box));
    EXPECT_EQ(ini.noticeFlag(), "1");
    EXPECT_FALSE(ClassificationNotice(ini, box));
}

// The empty choice and unknown names such as Tabela 1999 fall to Kst2000 silently; only a table
// missing from the database produces a message.
TEST(ClassificationVersions, VersionInForce)
{
    const QString root = FreshDir(QStringLiteral("in-force"));
    auto dictionaries =
        OpenScope(Scope::Global, FreshDir(QStringLiteral("in-force-dict")), TestOptions());
    struct
    {
        const char* choice;
        ClassificationTable expected;
    } cases[] = {
        {"", ClassificationTable::Kst2000},
        {"Tabela 1999", ClassificationTable::Kst2000},
        {"Tabela 2000", ClassificationTable::Kst2000},
        {"Tabela 2002", ClassificationTable::Kst2002},
        {"Tabela 2016", ClassificationTable::Kst2016},
    };
    KstIni ini(root, 1);
    ScriptedMessages messages;
    for (const auto& c : cases) {
        ini.setTableChoice(QString::fromUtf8(c.choice));
        EXPECT_EQ(UseChosenClassification(ini, *dictionaries, &messages), c.expected) << c.choice;
    }
    EXPECT_TRUE(messages.messages().isEmpty());

    // An installation not yet upgraded lacks the 2016 table: the firm works on 2000, told so.
    dictionaries->exec(QStringLiteral("DROP TABLE D00006ST"));
    // With D00006ST dropped, choosing the 2016 table gives Kst2000 and one message to the user.
    ini.setTableChoice(KstIni::kTable2016);
    EXPECT_EQ(UseChosenClassification(ini, *dictionaries, &messages), ClassificationTable::Kst2000);
    EXPECT_EQ(messages.texts(), QStringList{"Baza danych nie zawiera wybranej tabeli.\r\nProszę "
                                            "skontaktować się z serwisem VORN."});
}

TEST(ClassificationVersions, SymbolTakenFrom2016RecordsItsVersion)
{
    auto dictionaries =
        OpenScope(Scope::Global, FreshDir(QStringLiteral("sym2016-dict")), TestOptions());
    auto firm = FreshScope(Scope::Firm, QStringLiteral("sym2016"));
    // The only row in the table, a top-level symbol 487 whose maximum rate StopDo is 30.
    InsertRow(*dictionaries, QStringLiteral("D00006ST"),
              {{"ID", 1}, {"IDParent", -1}, {"Symbol", "487"}, {"StopOd", 0}, {"StopDo", 30.0}});
    Row asset;
    asset.set(QStringLiteral("KRST"), QStringLiteral("487"));
    asset.set(QStringLiteral("METODA_AMORT"), QStringLiteral("L"));
    ScriptedMessages messages;
    EXPECT_TRUE(ApplyClassificationSymbol(*dictionaries, ClassificationTable::Kst2016, *firm, asset,
                                          false, messages));
    // Applying the symbol from Kst2016 records KST_VER 3 on the asset.
    EXPECT_EQ(asset.integer(QStringLiteral("KST_VER")), 3);
    // With METODA_AMORT set to L, STAWKA takes the symbol's StopDo of 30.0.
    EXPECT_EQ(asset.num(QStringLiteral("STAWKA")), 30.0);
}

// --- The entry editor "GRUPA KŚT" and deletion --------------------------------------------

class NoRights : public UserRights
{
public:
    // Grants every right except the ones in the set; a refused check informs through tell when one
    // is given, so the test can see the message.
    explicit NoRights(QSet<int> missing) : m_missing(std::move(missing)) {}
    bool HasFirmRight(int n, UserMessages* tell = nullptr) const override
    {
        if (!m_missing.contains(n))
            return true;
        if (tell)
            tell->information(QStringLiteral("Brak uprawnień"));
        return false;
    }

private:
    QSet<int> m_missing;
};

// Group 0 > subgroup 01 > kind 010, and group 1 beside it, in the 2016 table.
class KstTable : public ::testing::Test
{
protected:
    // IDs 4 to 6 are left unused, so the highest ID is 7 and the next saved entry gets 8; every
    // maximum is 0 except group 1's 2.5.
    void SetUp() override
    {
        dictionaries = OpenScope(Scope::Global, FreshDir(QStringLiteral("kst")), TestOptions());
        // Each name is built from the symbol, so node 010 is named "Grupa 010"; every StopOd is 0.
        const auto entry = [&](int id, int parent, const char* symbol, double max) {
            InsertRow(*dictionaries, QStringLiteral("D00006ST"),
                      {{"ID", id},
                       {"IDParent", parent},
                       {"Symbol", symbol},
                       {"Nazwa", QStringLiteral("Grupa %1").arg(symbol)},
                       {"StopOd", 0.0},
                       {"StopDo", max}});
        };
        entry(1, -1, "0", 0);
        entry(2, 1, "01", 0);
        entry(3, 2, "010", 0);
        entry(7, -1, "1", 2.5);
    }

    // A new ClassificationEntries per call, sharing the fixture's database and messages, so
    // messages collect across calls within a test.
    ClassificationEntries entries(const UserRights& rights)
    {
        return ClassificationEntries(*dictionaries, ClassificationTable::Kst2016, rights, messages);
    }

    std::unique_ptr<Database> dictionaries;
    ScriptedMessages messages;
    AllRights all;
};

TEST_F(KstTable, SubgroupSymbolIsTheParentsAndOneCharacter)
{
    ClassificationEntries kst = entries(all);
    // A subgroup under 010 keeps the parent's symbol as the fixed part and leaves one character to
    // type: 010 plus 5 gives 0105.
    KstEntryDraft d = kst.Prepare(KstEntryMode::NewSubgroup, 3);
    EXPECT_EQ(d.fixedPart, "010");
    EXPECT_EQ(d.helpContext(), 13);
    d.character = QStringLiteral("5");
    d.name = QStringLiteral("Plantacje wikliny");
    d.minRate = QStringLiteral("0");
    d.maxRate = QStringLiteral("10");
    // The table's highest ID is 7: the new node is 8.
    ASSERT_EQ(std::get<qint64>(kst.Save(d)), 8);
    const auto saved = kst.bySymbol(QStringLiteral("0105"));
    ASSERT_TRUE(saved);
    // IDPARENT 3 shows the new node hangs under the current node, not beside it.
    EXPECT_EQ(saved->integer(QStringLiteral("IDPARENT")), 3);
    EXPECT_EQ(saved->num(QStringLiteral("STOPDO")), 10.0);

    // 0105 has four characters: no subgroup under it.
    try {
        // Prepare throws DataError when the current symbol already has four characters; the
        // message is compared word for word.
        kst.Prepare(KstEntryMode::NewSubgroup, 8);
        FAIL() << "a fifth character was offered";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), "Symbol grupy może mieć maksymalnie niż 4 znaki.");
    }
}

TEST_F(KstTable, NewGroupBesideTheCurrentNode)
{
    ClassificationEntries kst = entries(all);
    // NewGroup places the node beside the current one: beside 010 it takes 010's parent, ID 2,
    // with fixed part 01; beside top-level group 1 the parent is -1 and there is no fixed part.
    EXPECT_EQ(kst.Prepare(KstEntryMode::NewGroup, 3).fixedPart, "01");
    EXPECT_EQ(kst.Prepare(KstEntryMode::NewGroup, 3).parentId, 2);
    const KstEntryDraft top = kst.Prepare(KstEntryMode::NewGroup, 7);
    EXPECT_EQ(top.fixedPart, "");
    EXPECT_EQ(top.parentId, -1);
    // Edit yields the whole symbol and shows the rate with a decimal comma, so 2.5 becomes "2,5".
    const KstEntryDraft edit = kst.Prepare(KstEntryMode::Edit, 7);
    EXPECT_EQ(edit.symbol(), "1");
    EXPECT_EQ(edit.maxRate, "2,5");
    EXPECT_EQ(edit.helpContext(), 72);
}

// field names the editor field a refusal points at; accepted cases leave it unused.
struct EntryCase
{
    const char* name;
    KstEntryMode mode;
    qint64 current;
    const char *character, *entryName, *minRate, *maxRate;
    const char* refusal;
    KstField field;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class KstEntryChecks : public KstTable, public ::testing::WithParamInterface<EntryCase>
{
};

// Validate returns only the first refusal together with its field; since most cases break several
// rules, each expected message pins the order of the checks.
TEST_P(KstEntryChecks, FirstFailedCheckInOrder)
{
    const EntryCase& c = GetParam();
    ClassificationEntries kst = entries(all);
    KstEntryDraft d = kst.Prepare(c.mode, c.current);
    // Draft texts are set exactly as typed, spaces and line breaks included, so Validate sees them
    // raw.
    d.character = QString::fromUtf8(c.character);
    d.name = QString::fromUtf8(c.entryName);
    d.minRate = QString::fromUtf8(c.minRate);
    d.maxRate = QString::fromUtf8(c.maxRate);
    const auto refusal = kst.Validate(d);
    if (!c.refusal) {
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.refusal));
    EXPECT_EQ(refusal->field, c.field);
}

using E = KstEntryMode;
using KF = KstField;
// Under node 2 the fixed part is 01, so character "0" gives 010, already in the table, while "1"
// gives a free 011; Edit on node 7 passes no character. Rates parse with a dot or a comma, so
// "2.5" equals "2,5" and passes the minimum-above-maximum check. Test names come from the case
// name, which must therefore stay a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Kst, KstEntryChecks,
    ::testing::Values(
        // Every case but the last two breaks several rules: the first in order is told.
        EntryCase{"symbolTaken", E::NewSubgroup, 2, "0", "", "", "",
                  "Symbol grupy musi być unikalny.", KF::Symbol},
        EntryCase{"noCharacter", E::NewSubgroup, 2, " ", "", "", "", "Brak symbolu grupy.",
                  KF::Symbol},
        EntryCase{"noName", E::NewSubgroup, 2, "1", " ", "", "-1", "Brak nazwy grupy.", KF::Name},
        EntryCase{"noMinimum", E::Edit, 7, "", "Budynki", "", "-1", "Brak stawki minimalnej.",
                  KF::MinRate},
        EntryCase{"minimumNotANumber", E::Edit, 7, "", "Budynki", "dwa", "", "Błędna wartość.",
                  KF::MinRate},
        EntryCase{"nameOnTwoLines", E::NewSubgroup, 2, "1", "Budynki\nnowe", "", "",
                  "Nazwa grupy nie może zawierać znaków sterujących (podziałów wiersza, "
                  "tabulacji, znaków zmiany kierunku pisma).",
                  KF::Name},
        // "nan" and "inf" read as numbers; no rate is either.
        EntryCase{"minimumNotFinite", E::Edit, 7, "", "Budynki", "nan", "", "Błędna wartość.",
                  KF::MinRate},
        EntryCase{"maximumNotFinite", E::Edit, 7, "", "Budynki", "1", "inf", "Błędna wartość.",
                  KF::MaxRate},
        EntryCase{"maximumWithExponent", E::Edit, 7, "", "Budynki", "1", "1e5", "Błędna wartość.",
                  KF::MaxRate},
        EntryCase{"noMaximum", E::Edit, 7, "", "Budynki", "-1", "", "Brak stawki maksymalnej.",
                  KF::MaxRate},
        EntryCase{"negativeMinimum", E::Edit, 7, "", "Budynki", "-1", "-2",
                  "Ujemna stawka minimalna.", KF::MinRate},
        EntryCase{"negativeMaximum", E::Edit, 7, "", "Budynki", "1", "-2",
                  "Ujemna stawka maksymalna.", KF::MaxRate},
        EntryCase{"minimumAboveMaximum", E::Edit, 7, "", "Budynki", "10", "5",
                  "Stawka minimalna przekracza maksymalną.", KF::MinRate},
        EntryCase{"ratesWithComma", E::NewGroup, 7, "2", "Obiekty", "0", "4,5", nullptr, KF::Name},
        EntryCase{"equalRates", E::Edit, 7, "", "Budynki", "2.5", "2,5", nullptr, KF::Name}),
    [](const auto& info) { return std::string(info.param.name); });

// Each right gates one action: without the new-record right a new subgroup throws but Edit does
// not, without the edit right Edit throws, and without the delete right Delete reports nothing
// deleted while the rights object tells "Brak uprawnień" through the fixture's messages.
TEST_F(KstTable, RightsOfTheButtons)
{
    NoRights noNew({kRightNewRecord});
    EXPECT_THROW(entries(noNew).Prepare(KstEntryMode::NewSubgroup, 1), DataError);
    EXPECT_NO_THROW(entries(noNew).Prepare(KstEntryMode::Edit, 1));
    NoRights noEdit({kRightEditRecord});
    EXPECT_THROW(entries(noEdit).Prepare(KstEntryMode::Edit, 1), DataError);
    NoRights noDelete({kRightDeleteRecord});
    EXPECT_FALSE(entries(noDelete).Delete(7).deleted);
    EXPECT_EQ(messages.texts(), QStringList{"Brak uprawnień"});
}

TEST_F(KstTable, DeletionOfALeafOnly)
{
    ClassificationEntries kst = entries(all);
    // Node 2 has child 3, so it is refused with an information message and no question.
    EXPECT_FALSE(kst.Delete(2).deleted);
    EXPECT_EQ(messages.texts(), QStringList{"Nie można usunąć grup zawierających podgrupy."});

    // Cleared so questions() below holds only the deletion question.
    messages.clear();
    messages.answer(true);
    const auto done = kst.Delete(3);
    EXPECT_TRUE(done.deleted);
    // After a Yes the leaf is gone and moveTo reports its parent, ID 2.
    EXPECT_EQ(done.moveTo, std::optional<qint64>(2));
    EXPECT_EQ(messages.questions(), QStringList{"Czy chcesz usunąć wybraną grupę?"});
    EXPECT_FALSE(kst.byId(3));

    messages.answer(false);
    EXPECT_FALSE(kst.Delete(7).deleted);
    EXPECT_TRUE(kst.byId(7));
}

} // namespace
