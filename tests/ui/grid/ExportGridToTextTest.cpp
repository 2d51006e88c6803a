/*
 * Tests ExportGridToText and GridAsText, which write a grid's shown columns as tab-separated text
 * encoded in Windows-1250. Each field is followed by a tab and each line ends in CR LF. The export
 * asks a chooser callback for the file path, passing it the proposed name; an empty path cancels.
 * It reports success or a write error through the messages.
 */
#include "ui/grid/ExportGridToText.h"
#include "GridFixture.h"
#include "common/TextExport.h"
#include "support/TestEnv.h"

#include "common/GridRules.h"
#include "ui/grid/TDBGridSel.h"

#include <QFile>
#include <QStandardItemModel>

using namespace vorn;
using namespace vorn::test;

namespace {

using ExportGrid = GridFixture;

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ExportGrid, ShownColumnsInScreenOrderAsTabSeparatedText)
{
    // ID is hidden, so only Nazwa and Wartość are exported, in that order.
    grid->applyColumnLayout(
        {{"NAZWA", "Nazwa", true, 0}, {"WART_ZAKT", "Wartość", true, 0}, {"ID", "Id", false, 0}});
    const QString path = FreshDir("export_grid") + "/Środki.txt";
    QString proposed;
    ASSERT_TRUE(ExportGridToText(*grid, "Srodki.TXT", messages, [&](const QString& p) {
        proposed = p;
        return path;
    }));
    EXPECT_EQ(proposed, QStringLiteral("Srodki.TXT"));
    const QByteArray expected =
        EncodeWindows1250(QStringLiteral("Nazwa\tWartość\t\r\n"
                                         "Stacja komputerowa\t5 400,00\t\r\n"
                                         "Komputer\t12 345,67\t\r\n"
                                         "Biurko\t800,00\t\r\n"
                                         "Żuraw\t250 000,00\t\r\n"));
    EXPECT_EQ(readAll(path), expected);
    EXPECT_TRUE(readAll(path).contains(char(0xAF))); // "Ż" in the single-byte code page
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Eksport do zbioru \"%1\" zakończony.").arg(path)});
}

TEST_F(ExportGrid, CancelWritesNothingAndAFailedWriteIsNoSuccess)
{
    EXPECT_FALSE(
        ExportGridToText(*grid, "Srodki.TXT", messages, [](const QString&) { return QString(); }));
    EXPECT_TRUE(messages.messages().isEmpty());

    // The folders under the fresh directory do not exist, so the write fails and gives one error
    // message.
    const QString path = FreshDir("export_grid_fail") + "/brak/folderu/Srodki.txt";
    EXPECT_FALSE(
        ExportGridToText(*grid, "Srodki.TXT", messages, [&](const QString&) { return path; }));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, ScriptedMessages::Kind::Error);
}

// A cell showing a sign the code page lacks is exported with the text its model gives for
// the export; other cells as shown.
TEST(ExportGridText, CellsWithAnExportTextOfTheirOwn)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"U", "DATA"});
    for (const auto& [shown, letter, date] :
         {std::tuple{"✓", "T", "11/2024"}, {"", "", "12/2024"}}) {
        auto* mark = new QStandardItem(QString::fromUtf8(shown));
        // Only the first row gets an export text; the empty cell of the second row is exported
        // empty.
        if (*letter)
            mark->setData(QString::fromLatin1(letter), kExportTextRole);
        model.appendRow({mark, new QStandardItem(QString::fromLatin1(date))});
    }
    TDBGridSel grid;
    grid.setModel(&model);
    // The ✓ cell is written as its export text, T.
    EXPECT_EQ(GridAsText(grid), QByteArray("U\tDATA\t\r\nT\t11/2024\t\r\n\t12/2024\t\r\n"));
}

} // namespace
