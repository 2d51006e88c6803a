#pragma once

#include <QString>
#include <QStringList>

namespace vorn {
class Database;
}

namespace vorn::test {

// Every row of every table of a firm's database except the identifier counters, one line per
// row ("TABLE|COLUMN=value|..."), the columns and the lines sorted: two dumps are equal when
// the firm's data is. Columns named in `ignored` ("TABLE.COLUMN") are left out.
QStringList DumpFirm(Database& db, const QStringList& ignored = {});

// The lines only in `before` ("- ...") and only in `after` ("+ ..."), one a line; empty when
// the dumps are equal.
QString DumpDifference(const QStringList& before, const QStringList& after);

} // namespace vorn::test
