// The demo firm holds what the program itself would have written: its assets are entered
// through the asset card and its posting scheme through the schemes' service.
#include "AdminTool.h"

#include "common/QuietMessages.h"
#include "common/UserRights.h"
#include "postings/PostingSchemes.h"
#include "register/AssetCard.h"
#include "store/FirmFiscalYears.h"
#include "store/Workplace.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The first day of the month after the date's: when depreciation starts for an asset accepted
// on that date.
QDate firstOfNextMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1).addMonths(1);
}

TEST(AdminDemo, EveryDemoAssetIsOneTheCardSavesAsItIs)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    auto firm = tool.firm(1);
    auto global = tool.global();
    const QList<FiscalYearRow> years = FirmFiscalYears(*firm).fiscalYears();
    ASSERT_EQ(years.size(), 1);
    QuietMessages messages;
    const AllRights rights;
    Workplace place{*firm,
                    global.get(),
                    FiscalYearContext::fromRow(years.first()),
                    LockOwner{QStringLiteral("TEST"), QStringLiteral("Test")},
                    rights,
                    messages};

    const QList<Row> assets = firm->rows(QStringLiteral("SELECT * FROM F00004ST ORDER BY ID"));
    ASSERT_EQ(assets.size(), 4);
    for (const Row& stored : assets) {
        const std::string name = stored.str("OKRESLENIE").toStdString();
        CardOpening opening;
        opening.mode = CardMode::Edit;
        opening.assetId = stored.integer("ID");
        opening.classification = ClassificationTable::Kst2016;
        auto card = AssetCard::Open(place, opening);
        ASSERT_TRUE(card) << name;
        ASSERT_FALSE(card->readOnly()) << name;
        const auto refusal = card->check();
        EXPECT_FALSE(refusal) << name << ": " << (refusal ? refusal->message.toStdString() : "");
        // Nothing the card settles on saving differs from what the demo stored.
        const Row saved = card->savedRow();
        for (const QString& column : saved.columns())
            EXPECT_EQ(saved.value(column).toString(), stored.value(column).toString())
                << name << " " << column.toStdString();
        // Book and tax depreciation start in the month after acceptance.
        const QDate start = firstOfNextMonth(stored.date("DATA_PRZYJ"));
        for (const char* column :
             {"POCZ_AMORTYZACJI", "POCZ_AMORT_R", "POD_POCZ_AMORT", "POD_POCZ_AMORT_R"})
            EXPECT_EQ(stored.date(column), start) << name << " " << column;
        // Its purchase document and group are the card's.
        EXPECT_EQ(card->documents().indexOfNumber(stored.str("DOWOD_NABYCIA")) >= 0, true) << name;
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM F00005ST WHERE ID_S=:id"),
                               {{QStringLiteral("id"), stored.integer("ID")}})
                      .toInt(),
                  1)
            << name;
        card->close();
    }
}

TEST(AdminDemo, TheBasicSchemeLinesPassTheTemplateEditorsChecks)
{
    AdminTool tool;
    tool.ok({QStringLiteral("init"), tool.root(), QStringLiteral("--demo")});
    auto firm = tool.firm(1);
    PostingSchemes schemes(*firm);
    const auto scheme = schemes.schemeNamed(QStringLiteral("PODSTAWOWY"));
    ASSERT_TRUE(scheme);
    const QList<TemplateLine> lines = schemes.lines(scheme->id);
    // Acceptance, write-off, revaluation twice, value change, liquidation, sale and move twice.
    EXPECT_EQ(lines.size(), 11);
    for (const TemplateLine& line : lines) {
        const auto refusal = CheckTemplateLine(line);
        EXPECT_FALSE(refusal) << line.descriptionMask.toStdString() << ": "
                              << (refusal ? refusal->message.toStdString() : "");
    }
}

} // namespace
