/*
 * Checks the accounting order document in two ways. AccountingOrderTable gives the title,
 * subtitles and rows, and AccountingOrderReport laid out by LayOutReport gives the pages. line
 * builds one booking row, leaving out any account side passed as "". order wraps the rows under a
 * fixed document header, and textsOf collects a page's printed strings for the checks.
 */
#include "reports/AccountingOrderReport.h"
#include "common/Money.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

Row line(const char* operation, const char* debit, const char* credit, double amount)
{
    QVariantMap v{{"OPERACJA", QString::fromUtf8(operation)}, {"KWOTA", amount}};
    // An empty C string leaves the key out entirely, so the row has no account on that side.
    if (*debit)
        v.insert("KONTOWN", QString::fromUtf8(debit));
    if (*credit)
        v.insert("KONTOMA", QString::fromUtf8(credit));
    return Row(v);
}

AccountingOrderData order(const QList<Row>& lines)
{
    // IDUZYTK is the issuing user, which the printout must show instead of the printing user in
    // the frame.
    return {Row({{"NUMERDOK", "2003/03/PK/0001"},
                 {"DATAWYST", QDate(2003, 3, 10)},
                 {"DATAKSIEG", QDate(2003, 3, 31)},
                 {"IDUZYTK", "ANNA"},
                 {"NAZWAOP", "Anna Nowak"}}),
            lines};
}

QStringList textsOf(const ReportPage& page)
{
    QStringList out;
    for (const TextItem& t : page.texts)
        out << t.text;
    return out;
}

TEST(AccountingOrderReport, AmountsStandUnderTheSidesTheLineHasAccountsFor)
{
    const ReportTable t = AccountingOrderTable(
        order({line("Przyjęcie", "010-005", "080", 1000), line("Umorzenie", "", "071-005", 55.5),
               line("Koszt", "401", "", 55.5)}));
    EXPECT_EQ(t.title, QStringLiteral("POLECENIE KSIĘGOWANIA Nr : 2003/03/PK/0001"));
    // Dates print as day-month-year joined by hyphens.
    EXPECT_EQ(t.subtitles, (QStringList{QStringLiteral("Data wystawienia : 10-03-2003"),
                                        QStringLiteral("Data księgowania : 31-03-2003")}));
    ASSERT_EQ(t.blocks.size(), 1);
    const auto& rows = t.blocks[0].rows;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QVariantList{1, QStringLiteral("Przyjęcie"), QStringLiteral("010-005"),
                                     QStringLiteral("080"), 1000.0, 1000.0}));
    EXPECT_EQ(rows[1][4], QVariant());
    EXPECT_EQ(rows[1][5], QVariant(55.5));
    EXPECT_EQ(rows[2][4], QVariant(55.5));
    EXPECT_EQ(rows[2][5], QVariant());
}

TEST(AccountingOrderReport, SumsCarriedToTheLastPage)
{
    // 100 lines of 12.34 on both sides: 1 234,00 in all.
    QList<Row> lines;
    for (int i = 0; i < 100; ++i)
        lines << line("Umorzenie", "401-005", "071-005", 12.34);
    ReportFrame frame{QStringLiteral("Firma"), QStringLiteral("Adres"), QStringLiteral("JAN"),
                      QStringLiteral("Jan"), QDateTime(QDate(2003, 4, 1), QTime(8, 0))};
    const Report report = AccountingOrderReport(order(lines), frame);
    const QList<ReportPage> pages = LayOutReport(report);
    ASSERT_GE(pages.size(), 2);
    const QStringList first = textsOf(pages.first());
    const QStringList last = textsOf(pages.last());
    // The issuing user, not the one printing; the header on the first page only.
    EXPECT_TRUE(first.contains(QStringLiteral("ANNA")));
    EXPECT_FALSE(first.contains(QStringLiteral("JAN")));
    EXPECT_FALSE(last.contains(QStringLiteral("Nazwa firmy")));
    // The footer on the last page only: brought from the pages before (k lines), this page's
    // (100 - k lines), and everything.
    EXPECT_FALSE(first.contains(QStringLiteral("Razem")));
    int before = 0;
    // Texts that are not whole numbers give 0 from toInt. The maximum over the earlier pages is
    // therefore the last line ordinal printed before the last page, k.
    for (int p = 0; p + 1 < pages.size(); ++p)
        for (const QString& t : textsOf(pages[p]))
            before = std::max(before, t.toInt());
    ASSERT_GT(before, 0);
    const QString carried = FormatAmount(RoundAmount(2, before * 12.34L));
    const QString page = FormatAmount(RoundAmount(2, (100 - before) * 12.34L));
    // Each sum appears twice, once under debit and once under credit.
    EXPECT_EQ(last.count(carried), 2) << carried.toStdString();
    EXPECT_EQ(last.count(page), 2) << page.toStdString();
    // The grand total uses a space as the thousands separator.
    EXPECT_EQ(last.count(QStringLiteral("1 234,00")), 2);
    EXPECT_TRUE(last.contains(QStringLiteral("Z przeniesienia")));
    EXPECT_TRUE(last.contains(QStringLiteral("   Sprawdził   ")));
}

} // namespace
} // namespace vorn
