/*
 * Tests FiscalYearService on a fresh firm database: how the working year is chosen, what a new
 * year is proposed and refused with, and when the last year may be deleted. Choosing combines a
 * stored last year, kept by MemoryLastYear, with a ScriptedChooser that answers from a queue, and
 * fills the shared SessionState; a failed or cancelled choice that leaves no working year sets
 * terminateRequested. Rights come from the session's FirmRights string, one character per right
 * numbered from 1. Deletion confirms through the messages object, and ActingMessages lets a second
 * connection to the same folder change the data while the question is open.
 */
#include "shell/FiscalYears.h"
#include "common/Errors.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using Kind = ScriptedMessages::Kind;

namespace {

// Keeps the last year in memory and counts saves; -1 is what the tests use for none stored, and
// what the service leaves after the working year is deleted.
struct MemoryLastYear : LastYearStore
{
    int lastYear() override { return value; }
    void saveLastYear(int rok) override
    {
        value = rok;
        ++saves;
    }
    int value = -1;
    int saves = 0;
};

// The chooser answering from a script: a ROK for "Wy&bierz", nothing for "&Anuluj"; an
// action may run while it is open (deleting a year, for instance).
struct ScriptedChooser : YearChooser
{
    // Counts showings and runs whileOpen before taking an answer, so an action can change the
    // years while the chooser is open; an empty script acts as a cancel.
    std::optional<int> choose(int) override
    {
        ++shown;
        if (whileOpen)
            whileOpen();
        if (script.empty())
            return std::nullopt;
        const auto r = script.front();
        script.pop_front();
        return r;
    }
    std::deque<std::optional<int>> script;
    std::function<void()> whileOpen;
    int shown = 0;
};

class FiscalYearsTest : public ::testing::Test
{
protected:
    FiscalYearsTest()
    {
        OpenOptions o;
        o.createSchema = true;
        o.synchronousWrites = false;
        db = OpenScope(Scope::Firm, FreshDir(QStringLiteral("years")), o);
        // Every right starts granted; single tests switch one character off.
        session.user.FirmRights = QString(kRightsLength, QLatin1Char('1'));
        service = std::make_unique<FiscalYearService>(*db, session, messages, last);
    }

    void addYear(int rok, QDate start, QDate end)
    {
        // CreateYear gives back a refusal or nothing; nothing means the year was written.
        ASSERT_FALSE(service->CreateYear({rok, start, end}).has_value()) << rok;
    }
    void addAsset(int id, const QString& name, QDate acquired)
    {
        // Rows are written straight into the tables, bypassing the service, to give deletion
        // something to refuse on.
        db->exec(QStringLiteral(
                     "INSERT INTO F00004ST (ID, OKRESLENIE, DATA_NABYCIA) VALUES (:id, :n, :d)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("n"), name},
                  {QStringLiteral("d"), acquired}});
    }
    void addEvent(int id, int asset, QDate date)
    {
        db->exec(QStringLiteral(
                     "INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1) VALUES (:id, :a, 1, :d)"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("a"), asset},
                  {QStringLiteral("d"), date}});
    }

    std::unique_ptr<Database> db;
    SessionState session;
    ScriptedMessages messages;
    MemoryLastYear last;
    ScriptedChooser chooser;
    std::unique_ptr<FiscalYearService> service;
};

TEST_F(FiscalYearsTest, OneYearOpensWithoutTheChooserTwoShowIt)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    // A single year is taken without showing the chooser, and the session gets its label, month
    // count and bounds; browserData1 holds the end and browserData2 the start.
    EXPECT_TRUE(service->ChooseYear(true, false, chooser));
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_EQ(session.yearLabel, QStringLiteral("2009"));
    EXPECT_EQ(session.year.MonthCount, 12);
    EXPECT_EQ(session.browserData1, QDate(2009, 12, 31));
    EXPECT_EQ(session.browserData2, QDate(2009, 1, 1));
    EXPECT_EQ(last.value, 2009);

    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    // -1 means no stored year, so with two years the chooser decides.
    last.value = -1;
    chooser.script.push_back(2010);
    EXPECT_TRUE(service->ChooseYear(true, false, chooser));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(session.year.Year, 2010);
}

TEST_F(FiscalYearsTest, StoredLastYearThatIsGoneLeadsToTheChooser)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    // A stored year that no longer exists does not open; the chooser is shown instead.
    last.value = 2005;
    chooser.script.push_back(2009);
    EXPECT_TRUE(service->ChooseYear(true, false, chooser));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(session.year.Year, 2009);

    last.value = 2010; // a stored year that exists opens at once
    EXPECT_TRUE(service->ChooseYear(true, false, chooser));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(session.year.Year, 2010);
}

TEST_F(FiscalYearsTest, CancelledChangeOfYearKeepsTheWorkingYear)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    last.value = 2010;
    ASSERT_TRUE(service->ChooseYear(true, false, chooser));
    const int saves = last.saves;
    // The script is empty, so the chooser cancels: the working year stays, nothing is saved, no
    // message is shown and the program goes on.
    EXPECT_FALSE(service->ChooseYear(false, true, chooser)); // "Zmiana roku", cancelled
    EXPECT_EQ(session.yearLabel, QStringLiteral("2010"));
    EXPECT_EQ(last.saves, saves);
    EXPECT_FALSE(session.terminateRequested);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FiscalYearsTest, DeletingTheWorkingYearInTheChooserEndsTheProgram)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    last.value = 2010;
    ASSERT_TRUE(service->ChooseYear(true, false, chooser));
    messages.answer(true);
    // The working year is deleted while the chooser is open, its question answered Yes; the
    // chooser then cancels with no year left, so the label becomes BRAK, the stored year -1, and
    // the program is asked to end.
    chooser.whileOpen = [&] { EXPECT_TRUE(service->DeleteYear(2010, false)); };
    EXPECT_FALSE(service->ChooseYear(false, true, chooser));
    EXPECT_EQ(session.yearLabel, QStringLiteral("BRAK"));
    EXPECT_EQ(last.value, -1);
    EXPECT_TRUE(session.terminateRequested);
    EXPECT_EQ(messages.ofKind(Kind::Information).last().text,
              QStringLiteral("Nie wybrano roku. Nastąpi zamknięcie programu."));
}

TEST_F(FiscalYearsTest, YearThatFailsToOpenIsNotTakenAgainWithoutAsking)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    // Every year fails to open, so the only year is not retried silently: the chooser is shown
    // once, cancels, and the program is asked to end.
    service->setYearOpener([](const FiscalYearRow&) { return false; });
    EXPECT_FALSE(service->ChooseYear(true, false, chooser)); // chooser cancelled
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_TRUE(session.terminateRequested);
}

TEST_F(FiscalYearsTest, ProposalsForANewYear)
{
    // With no years the proposal is the calendar year of the given day, and its start may be
    // edited.
    auto first = service->ProposeNewYear(QDate(2026, 12, 11));
    EXPECT_EQ(first.input.rok, 2026);
    EXPECT_EQ(first.input.start, QDate(2026, 1, 1));
    EXPECT_EQ(first.input.end, QDate(2026, 12, 31));
    EXPECT_TRUE(first.startEditable);

    // The next proposal after a year running from mid-2009 to mid-2010 is numbered 2010, starts
    // the day after that year's end and cannot be moved, and ends with that calendar year.
    addYear(2009, QDate(2009, 7, 1), QDate(2010, 6, 30));
    auto next = service->ProposeNewYear();
    EXPECT_EQ(next.input.rok, 2010);
    EXPECT_EQ(next.input.start, QDate(2010, 7, 1));
    EXPECT_EQ(next.input.end, QDate(2010, 12, 31));
    EXPECT_FALSE(next.startEditable);
}

// Each input breaks one rule, with later fields left empty where an earlier check must win;
// "existing" has no dates yet gets the number message, and "zero" gets the range message though 0
// is also smaller than 2010. By inclusive months the 25-month span is refused while 18 months and
// one month pass.
TEST_F(FiscalYearsTest, NewYearChecksInTheirOrder)
{
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    struct
    {
        const char* name;
        NewYearInput input;
        std::optional<QString> message;
        bool error;
        YearField field;
    } cases[] = {
        {"no number",
         {std::nullopt, {}, {}},
         "Musisz wypełnić pozycję ROK OBRACHUNKOWY.",
         false,
         YearField::Rok},
        {"existing", {2010, {}, {}}, "Rok o takim numerze już istnieje.", false, YearField::Rok},
        {"smaller",
         {2009, QDate(2011, 1, 1), QDate(2011, 12, 31)},
         "Numer roku musi być większy od numeru ostatniego zdefiniowanego roku.",
         false,
         YearField::Rok},
        {"no start", {2011, {}, QDate(2011, 12, 31)}, "Błędna data.", true, YearField::Start},
        {"no end", {2011, QDate(2011, 1, 1), {}}, "Błędna data.", true, YearField::End},
        {"end before start",
         {2011, QDate(2011, 1, 1), QDate(2010, 12, 31)},
         "Niepoprawna data końca roku obrachunkowego.",
         false,
         YearField::End},
        {"25 months",
         {2011, QDate(2011, 1, 1), QDate(2013, 1, 31)},
         "Niepoprawna data końca roku obrachunkowego.",
         false,
         YearField::End},
        {"not a month end",
         {2011, QDate(2011, 1, 1), QDate(2011, 12, 30)},
         "Data końca roku musi być datą końca miesiąca.",
         false,
         YearField::End},
        {"18 months",
         {2011, QDate(2011, 1, 1), QDate(2012, 6, 30)},
         std::nullopt,
         false,
         YearField::Rok},
        {"one month",
         {2011, QDate(2011, 1, 1), QDate(2011, 1, 31)},
         std::nullopt,
         false,
         YearField::Rok},
        // A number past any calendar would leave no room for a later year.
        {"beyond the calendar",
         {2147483647, QDate(2011, 1, 1), QDate(2011, 12, 31)},
         "Numer roku musi być liczbą od 1 do 9999.",
         false,
         YearField::Rok},
        {"zero",
         {0, QDate(2011, 1, 1), QDate(2011, 12, 31)},
         "Numer roku musi być liczbą od 1 do 9999.",
         false,
         YearField::Rok},
        // Years follow one another: 2010 ends on 31-12-2010.
        {"gap after the last year",
         {2011, QDate(2011, 2, 1), QDate(2011, 12, 31)},
         "Rok musi się zaczynać 01-01-2011, dzień po końcu ostatniego zdefiniowanego roku.",
         false,
         YearField::Start},
        {"overlapping the last year",
         {2011, QDate(2010, 7, 1), QDate(2011, 6, 30)},
         "Rok musi się zaczynać 01-01-2011, dzień po końcu ostatniego zdefiniowanego roku.",
         false,
         YearField::Start},
    };
    // ASSERT stops at the first case whose outcome differs, naming it; for refusals the message,
    // error flag and field are then compared, and only the missing dates are flagged as errors.
    for (const auto& c : cases) {
        const auto refusal = service->ValidateNewYear(c.input);
        ASSERT_EQ(refusal.has_value(), c.message.has_value()) << c.name;
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->message, *c.message) << c.name;
        EXPECT_EQ(refusal->error, c.error) << c.name;
        EXPECT_EQ(refusal->field, c.field) << c.name;
    }
}

TEST_F(FiscalYearsTest, ClosedToDateOfNewYears)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    // A first year's closed-to date is the day before it starts.
    EXPECT_EQ(service->years().first().zamknietyDo, QDate(2008, 12, 31));
    db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d"),
             {{QStringLiteral("d"), QDate(2009, 3, 31)}});
    // The later year copies the closed-to date of the year before it rather than deriving one from
    // its own start.
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    EXPECT_EQ(service->years().last().zamknietyDo, QDate(2009, 3, 31));
}

TEST_F(FiscalYearsTest, DeletingAYearAndItsRefusals)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    addAsset(1, QStringLiteral("Komputer"), QDate(2009, 5, 1));
    addEvent(1, 1, QDate(2010, 2, 1));

    // With the second argument true the refusal says the year has other users; 2009 is refused
    // because only the last year may go.
    EXPECT_FALSE(service->DeleteYear(2010, true));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Nie jesteś jedynym użytkownikiem roku."));
    EXPECT_FALSE(service->DeleteYear(2009, false));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Usunąć można jedynie ostatnią pozycję."));

    // An event dated in the year keeps it, though the asset was acquired before.
    EXPECT_FALSE(service->DeleteYear(2010, false));
    // The blocking assets come in an information window, one line per asset with its reason.
    auto window = messages.messages().last();
    ASSERT_EQ(window.kind, Kind::InfoWindow);
    EXPECT_EQ(window.caption, QStringLiteral("Usuwanie roku obrachunkowego"));
    EXPECT_EQ(window.text,
              QStringLiteral("Usunięcie wybranego roku obrachunkowego nie było możliwe."));
    EXPECT_EQ(window.window.info, QStringList{QStringLiteral(
                                      "Komputer  -  środek posiada wydarzenia w wybranym roku")});

    // Without events, an asset acquired within the year blocks deletion in the same way.
    db->exec(QStringLiteral("DELETE FROM F00007ST"));
    addAsset(2, QStringLiteral("Biurko"), QDate(2010, 3, 1));
    EXPECT_FALSE(service->DeleteYear(2010, false));
    EXPECT_EQ(messages.messages().last().window.info,
              QStringList{QStringLiteral("Biurko  -  środek został nabyty w wybranym roku")});

    db->exec(QStringLiteral("DELETE FROM F00004ST WHERE ID = 2"));
    // With nothing blocking, the question decides; its default is No, and a No keeps both years.
    messages.answer(false);
    EXPECT_FALSE(service->DeleteYear(2010, false));
    EXPECT_EQ(messages.messages().last().text, QStringLiteral("Czy chcesz usunąć rok \"2010\" ?"));
    EXPECT_EQ(messages.messages().last().defaultAnswer, DefaultAnswer::No);
    EXPECT_EQ(service->years().size(), 2);
    messages.answer(true);
    EXPECT_TRUE(service->DeleteYear(2010, false));
    EXPECT_EQ(service->years().size(), 1);
}

// The service checks the rights itself, so no front end can create or delete a year without
// them; the window's buttons only follow.
TEST_F(FiscalYearsTest, CreatingAndDeletingNeedTheirFirmRights)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    // Without the new-year right, CreateYear throws instead of returning a refusal, and no year is
    // written.
    session.user.FirmRights[kRightNewYear - 1] = QLatin1Char('0');
    try {
        service->CreateYear({2010, QDate(2010, 1, 1), QDate(2010, 12, 31)});
        FAIL() << "created a year without right 81";
    } catch (const VornError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Brak uprawnień"));
        EXPECT_EQ(e.code(), QStringLiteral("AD_0134"));
    }
    EXPECT_EQ(service->years().size(), 1);

    // DeleteYear shows the same rights error as a message and returns false; a Yes is queued so
    // the refusal cannot come from the question.
    session.user.FirmRights[kRightDeleteYear - 1] = QLatin1Char('0');
    messages.answer(true);
    EXPECT_FALSE(service->DeleteYear(2009, false));
    ASSERT_FALSE(messages.messages().isEmpty());
    EXPECT_TRUE(messages.messages().last().text.endsWith(QStringLiteral("Brak uprawnień")));
    EXPECT_EQ(messages.messages().last().code, QStringLiteral("AD_0134"));
    EXPECT_EQ(service->years().size(), 1);

    // Giving the right back lets the same deletion go through.
    session.user.FirmRights[kRightDeleteYear - 1] = QLatin1Char('1');
    EXPECT_TRUE(service->DeleteYear(2009, false));
}

// Messages that let a test act while the question is open, as another workstation would.
struct ActingMessages : ScriptedMessages
{
    // Runs the test's action first and then answers from the script as usual.
    bool question(const QString& text, DefaultAnswer defaultAnswer, QuestionIcon icon) override
    {
        if (whileAsked)
            whileAsked();
        return ScriptedMessages::question(text, defaultAnswer, icon);
    }
    std::function<void()> whileAsked;
};

// What made a year deletable before the question is checked again in the write that
// deletes: a year added by another workstation meanwhile keeps the one before it.
TEST_F(FiscalYearsTest, YearAddedElsewhereDuringTheQuestionKeepsTheYearBeforeIt)
{
    addYear(2010, QDate(2010, 1, 1), QDate(2010, 12, 31));
    ActingMessages acting;
    FiscalYearService deleting(*db, session, acting, last);
    OpenOptions o;
    o.synchronousWrites = false;
    // A second connection to the same firm folder, with its own session, messages and stored year,
    // acts as the other workstation.
    auto elsewhere = OpenScope(Scope::Firm, db->folder(), o);
    SessionState otherSession;
    otherSession.user.FirmRights = session.user.FirmRights;
    ScriptedMessages otherMessages;
    MemoryLastYear otherLast;
    FiscalYearService adding(*elsewhere, otherSession, otherMessages, otherLast);
    // While the deletion asks, the other side adds the next year successfully.
    acting.whileAsked = [&] {
        EXPECT_FALSE(adding.CreateYear({2011, QDate(2011, 1, 1), QDate(2011, 12, 31)}));
    };
    acting.answer(true);
    // 2010 is no longer the last year when the deletion writes, so it is refused and both years
    // remain.
    EXPECT_FALSE(deleting.DeleteYear(2010, false));
    EXPECT_EQ(acting.messages().last().text,
              QStringLiteral("Usunąć można jedynie ostatnią pozycję."));
    EXPECT_EQ(service->years().size(), 2);
}

TEST_F(FiscalYearsTest, YearWithClosedMonthsStays)
{
    addYear(2009, QDate(2009, 1, 1), QDate(2009, 12, 31));
    // Closing up to a date within 2009 leaves the year with closed months, which deletion refuses.
    db->exec(QStringLiteral("UPDATE F00001ST SET ZAMKNIETYDO = :d"),
             {{QStringLiteral("d"), QDate(2009, 1, 31)}});
    EXPECT_FALSE(service->DeleteYear(2009, false));
    EXPECT_EQ(messages.messages().last().text, QStringLiteral("Rok zawiera zamknięte miesiące."));
}

} // namespace
