#pragma once

#include <QList>
#include <QString>

namespace vorn {
class Database;
}

namespace vorn::test {

class AdminTool;

// The fiscal years of firm 1 in which its assets were written off.
QList<int> YearsWrittenOff(vorn::Database& firm);

// Makes the control file JPK_ST_KR of firm 1 for `year` (the firm's identity set first) and
// checks it against the firm's own events: the file written (so valid against the schema),
// E_1 unique, each row's E_19/E_26 the tax/book write-offs dated within the year and E_20/E_27
// the opening balance plus every write-off up to the year's end, to the grosz, and an asset
// liquidated or sold within the year with E_28, E_29 and E_30. What differs, one a line; empty
// when nothing does.
QString JpkStKrAgainstEvents(const AdminTool& tool, int year);

} // namespace vorn::test
