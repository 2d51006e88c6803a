/*
 * Tests the JPK_ST_KR export dialog over the report fixture's firm and two assets. dialog builds
 * the export input from the database, the given firm identity, the firm's fiscal years and 2024.
 * It also replaces choosePath so no file dialog opens: it counts the question, remembers the
 * suggested name and answers with a path in a temporary folder. One test refuses a firm lacking
 * NIP and tax office code. The other exports a correction for 2023 and inspects the written XML,
 * the progress bar and the closing message.
 */
#include "ui/reports/JpkStKrDialog.h"

#include "reports/ReportFixture.h"
#include "store/FirmFiscalYears.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ScriptedMessages;

// Firm identity with every field filled; the refusal test clears two of them.
FirmIdentity completeFirm()
{
    FirmIdentity f;
    f.number = 1;
    f.fullName = QStringLiteral("Tokarnia Sp. z o.o.");
    f.nip = QStringLiteral("1234563218");
    f.taxOffice = QStringLiteral("1471");
    f.province = QStringLiteral("mazowieckie");
    f.county = QStringLiteral("Warszawa");
    f.commune = QStringLiteral("Warszawa");
    f.city = QStringLiteral("Warszawa");
    f.house = QStringLiteral("5");
    f.postcode = QStringLiteral("00-238");
    return f;
}

// The fixture's firm (years 2022 to 2024, 2024 the working one) with a lathe and a drill in
// use since 2022; the dialog saves into a folder of its own.
class JpkStKrDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& [id, number, name] :
             {std::tuple{1, "ST/1", "Tokarka"}, std::tuple{2, "ST/2", "Wiertarka"}})
            fx.asset(id, QString::fromLatin1(name),
                     {{"NUMER_EWID", number},
                      {"KRST", "491"},
                      {"DATA_NABYCIA", QDate(2022, 3, 1)},
                      {"DATA_PRZYJ", QDate(2022, 3, 1)},
                      {"DOWOD_NABYCIA", "FV/1/2022"}});
        // Target file inside the temporary folder, which is removed with the fixture after each
        // test.
        path = dir.filePath(QStringLiteral("jpk.xml"));
    }

    std::unique_ptr<JpkStKrDialog> dialog(const FirmIdentity& firm)
    {
        JpkStKrExportInput input{fx.db.get(), firm, FirmFiscalYears(*fx.db).fiscalYears(), 2024};
        auto d = std::make_unique<JpkStKrDialog>(std::move(input), fx.messages);
        d->choosePath = [this](QWidget*, const QString& suggested) {
            ++asked;
            suggestedPath = suggested;
            return path;
        };
        return d;
    }

    test::ReportFixture fx;
    QTemporaryDir dir;
    QString path;
    QString suggestedPath;
    int asked = 0;
};

// Without NIP and tax office the dialog says so before anything is asked, and the save tells
// what to fill in; no file is asked for or written.
TEST_F(JpkStKrDialogTest, FirmWithoutNipOrTaxOfficeIsRefusedSayingWhatToFillIn)
{
    FirmIdentity firm = completeFirm();
    firm.nip.clear();
    firm.taxOffice.clear();
    auto d = dialog(firm);
    // The missing-data label is visible as soon as the dialog is built, before any save.
    EXPECT_FALSE(d->firmMissing()->isHidden());
    EXPECT_TRUE(d->firmMissing()->text().contains(QStringLiteral("NIP")));

    d->saveButton()->click();
    // The save stops before asking for a path, so the file never appears.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(path));
    // Exactly one error names both missing items, each with what to fill in.
    ASSERT_EQ(fx.messages.messages().size(), 1);
    const QString told = fx.messages.messages().first().text;
    EXPECT_EQ(fx.messages.messages().first().kind, ScriptedMessages::Kind::Error);
    EXPECT_TRUE(told.contains(QStringLiteral("Brak danych firmy: NIP (uzupełnij:")))
        << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("Brak danych firmy: Kod urzędu skarbowego")))
        << qPrintable(told);
}

// The year and the correction chosen go into the file saved where the user said; the bar
// went over both assets.
TEST_F(JpkStKrDialogTest, CorrectionOfTheChosenYearIsSavedWhereTheUserSaid)
{
    auto d = dialog(completeFirm());
    EXPECT_TRUE(d->firmMissing()->isHidden());
    // The working year 2024 is preselected, and findData picks the 2023 entry by its item data.
    EXPECT_EQ(d->yearBox()->currentData().toInt(), 2024);
    d->yearBox()->setCurrentIndex(d->yearBox()->findData(2023));
    d->correctionChoice()->setChecked(true);

    EXPECT_TRUE(d->exportFile()) << qPrintable(fx.messages.messages().value(0).text);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(suggestedPath.endsWith(QStringLiteral("JPK_ST_KR-2023.xml")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // The correction is written as CelZlozenia 2, and the chosen year's start as RokDataOd.
    EXPECT_TRUE(xml.contains(QStringLiteral("CelZlozenia>2<"))) << qPrintable(xml.left(600));
    EXPECT_TRUE(xml.contains(QStringLiteral("RokDataOd>2023-01-01<")));
    // One ST_KR element per asset, with the progress bar ending at 2 of 2.
    EXPECT_EQ(xml.count(QStringLiteral("<ST_KR>")), 2);
    EXPECT_EQ(d->progressBar()->maximum(), 2);
    EXPECT_EQ(d->progressBar()->value(), 2);
    // A single message confirms the save with the year and the asset count.
    ASSERT_EQ(fx.messages.messages().size(), 1);
    EXPECT_TRUE(fx.messages.messages().first().text.startsWith(
        QStringLiteral("Zapisano plik JPK_ST_KR za rok 2023 (2 środków)")));
}

} // namespace
} // namespace vorn
