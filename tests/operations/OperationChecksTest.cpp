/*
 * Tests the date rules operations share. CheckDialogDate runs against in-memory fiscal year
 * contexts. OperationChecks runs against a fresh firm database: a 2010 year closed to 31 December
 * 2009 and one asset whose depreciation starts on 1 April 2010. Each test inserts only the events
 * or plan rows its rule needs. It then checks the accepted flag, the message shown, or the lines
 * and error bits a DateCheckCollector gathers instead of messages.
 */
#include "operations/OperationChecks.h"

#include "common/FiscalYear.h"
#include "store/BitSelect.h"
#include "store/FirmFiscalYears.h"
#include "support/ScriptedMessages.h"
#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(DialogDate, YearBoundsAndClosedMonths)
{
    // Year 2010 closed to 31 January, so January is closed and February onward is open.
    const auto year = FiscalYearContext::fromRow(
        {2010, QDate(2010, 1, 1), QDate(2010, 12, 31), QDate(2010, 1, 31)});
    struct
    {
        QDate date;
        // strict applies the year bounds and closed months. Without it an invalid date is still
        // refused, but silently, and a date outside the year passes.
        bool strict, accepted;
        const char* message;
    } cases[] = {
        {QDate(), true, false, "Błędna data."},
        {QDate(), false, false, nullptr},
        {QDate(2009, 12, 31), true, false, "Data spoza bieżącego roku obrachunkowego."},
        {QDate(2010, 1, 1), true, false, "Data z zamkniętego miesiąca."},
        {QDate(2010, 1, 31), true, false, "Data z zamkniętego miesiąca."},
        {QDate(2010, 2, 1), true, true, nullptr},
        {QDate(2011, 1, 1), true, false, "Data spoza bieżącego roku obrachunkowego."},
        {QDate(2009, 6, 1), false, true, nullptr},
    };
    for (const auto& c : cases) {
        ScriptedMessages m;
        // Starts from a date no case uses, so the check can show it is overwritten only on
        // acceptance.
        QDate last(2000, 1, 1);
        EXPECT_EQ(CheckDialogDate(c.date, c.strict, year, m, &last), c.accepted)
            << c.date.toString().toStdString();
        EXPECT_EQ(m.messages().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(m.messages()[0].text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(last, c.accepted ? c.date : QDate(2000, 1, 1));
    }
    // With nothing closed the first day of the year is accepted.
    const auto open = FiscalYearContext::fromRow(
        {2010, QDate(2010, 1, 1), QDate(2010, 12, 31), QDate(2009, 12, 31)});
    ScriptedMessages m;
    // A null last-date pointer is allowed.
    EXPECT_TRUE(CheckDialogDate(QDate(2010, 1, 1), true, open, m, nullptr));
}

class OperationDateTest : public ::testing::Test
{
protected:
    // The year row comes first, so that years finds 2010 and its closing date.
    OperationDateTest() : db(FreshScope(Scope::Firm, QStringLiteral("opdate"))), years(*db)
    {
        InsertRow(*db, QStringLiteral("F00001ST"),
                  {{"ID", 1},
                   {"ROK", 2010},
                   {"DATA_POCZ", QDate(2010, 1, 1)},
                   {"DATA_KONCA", QDate(2010, 12, 31)},
                   {"ZAMKNIETYDO", QDate(2009, 12, 31)}});
        InsertRow(*db, QStringLiteral("F00004ST"),
                  {{"ID", 1},
                   {"OKRESLENIE", "Komputer"},
                   {"POCZ_AMORTYZACJI", QDate(2010, 4, 1)},
                   {"WART_ZAKT", 1000.0},
                   {"ZAKTUAL_UMORZ", 0.0}});
    }
    // Inserts event id with the given type and date, always for asset 1.
    void event(int id, int type, QDate date)
    {
        InsertRow(*db, QStringLiteral("F00007ST"),
                  {{"ID", id}, {"ID_SRODKA", 1}, {"TYP", type}, {"DATA1", date}});
    }
    std::unique_ptr<Database> db;
    FirmFiscalYears years;
    ScriptedMessages messages;
};

TEST_F(OperationDateTest, LaterEventsRefuseTheOperationDate)
{
    event(1, 1, QDate(2010, 3, 1));
    OperationChecks checks(*db, years, messages);
    // An event on the operation date itself does not block it. Only an earlier date is refused.
    EXPECT_TRUE(checks.CheckOperationDate(1, true, nullptr,
                                          QDate(2010, 3, 1))); // same day as the last event
    EXPECT_FALSE(checks.CheckOperationDate(1, true, nullptr, QDate(2010, 2, 28)));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Data operacji poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                             "operacji : 01-03-2010"));

    TBitSelect errors;
    // With a collector, the refusal is gathered as a line naming the asset, and the asset's
    // identifier is set in errors.
    DateCheckCollector collect{{}, &errors};
    EXPECT_FALSE(checks.CheckOperationDate(1, true, &collect, QDate(2010, 2, 1)));
    EXPECT_EQ(collect.lines, QStringList{QStringLiteral(
                                 "Komputer- błąd daty operacji - kolejne operacje dokonane")});
    EXPECT_TRUE(errors.Contains(1));
}

TEST_F(OperationDateTest, WithoutPlansTheStartOfDepreciationBounds)
{
    OperationChecks checks(*db, years, messages);
    // With no plan event, the start of depreciation, 1 April, is the latest date allowed.
    EXPECT_TRUE(checks.CheckOperationDate(1, true, nullptr, QDate(2010, 4, 1)));
    EXPECT_FALSE(checks.CheckOperationDate(1, true, nullptr, QDate(2010, 4, 2)));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Data przekracza daty rozpoczęcia amortyzacji."));
}

TEST_F(OperationDateTest, PlannedWriteOffAheadAsksOrCollects)
{
    event(1, 2, QDate(2010, 4, 1)); // a book plan
    InsertRow(*db, QStringLiteral("F00006ST"),
              {{"ID", 1},
               {"ID_SRODKA", 1},
               {"ROK", 2010},
               {"MIESIAC", 5},
               {"RODZAJ_AMORT", "B"},
               {"UMORZENIE", "U"}});
    OperationChecks checks(*db, years, messages);
    // May is planned, so dates up to its last day pass. 1 June exceeds it and returns 31 May.
    EXPECT_FALSE(checks.NextWriteOffExceeded(1, QDate(2010, 5, 31)).has_value());
    EXPECT_EQ(checks.NextWriteOffExceeded(1, QDate(2010, 6, 1)), QDate(2010, 5, 31));
    // Scripts a yes to the question, so the exceeded write-off is accepted after asking.
    messages.answer(true);
    EXPECT_TRUE(checks.CheckOperationDate(1, true, nullptr, QDate(2010, 6, 1)));
    EXPECT_EQ(messages.messages().last().text,
              QStringLiteral("Data operacji przekracza datę kolejnego planowanego umorzenia.\r\n"
                             "Data kolejnego umorzenia : 31-05-2010\r\nCzy chcesz kontynuować ?"));
    DateCheckCollector collect;
    EXPECT_FALSE(checks.CheckOperationDate(1, false, &collect, QDate(2010, 6, 1)));
    EXPECT_EQ(
        collect.lines,
        QStringList{QStringLiteral(
            "Komputer- błąd daty wydarzenia - przekracza datę kolejnego planowanego umorzenia")});
    // A fully depreciated asset has no write-off ahead.
    db->exec(QStringLiteral("UPDATE F00004ST SET ZAKTUAL_UMORZ = 1000.004"));
    // The accumulated depreciation is pushed past the 1 000,00 value, so the asset counts as fully
    // depreciated and has no next write-off.
    EXPECT_FALSE(checks.NextWriteOffExceeded(1, QDate(2010, 6, 1)).has_value());
}

TEST_F(OperationDateTest, LastOperationDateOfTheMarkedAssets)
{
    OperationChecks checks(*db, years, messages);
    const auto year = FiscalYearContext::fromRow(years.fiscalYears().first());
    // No events gives the first day of the year.
    EXPECT_EQ(checks.LastOperationDate({1}, year), QDate(2010, 1, 1));
    event(1, 1, QDate(2010, 3, 1));
    event(2, 4, QDate(2010, 7, 31));
    event(3, 4, QDate(2011, 1, 31)); // outside the year
    // The 2011 event lies outside the year and is skipped, leaving 31 July as the latest.
    EXPECT_EQ(checks.LastOperationDate({1, 2}, year), QDate(2010, 7, 31));
}

} // namespace
