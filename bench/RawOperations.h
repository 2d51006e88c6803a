#pragma once

#include "RawConnection.h"

namespace vorn::bench {

// The rows the four operations of the command line write for `assets` assets (ID 1 to
// assets), written by hand into a copy of the firm's database in the state before each:
// prepared statements, one transaction. The figures are those of the firm the benchmarks
// build (12 000,00 zł, book rate 10 %, tax rate 20 %, depreciated from March 2024). Each
// returns the number of rows written, updated or deleted.
//
// The import: the assets' rows and the asset counter.
qint64 RawImport(RawConnection& db, int assets);
// The acceptance: a lock per asset written and deleted, the assets marked accepted, an
// acceptance event and an OT document per asset, the counters.
qint64 RawAccept(RawConnection& db, int assets);
// Plan determination: a lock per asset and kind written and deleted, an event per asset and
// kind with its twelve plan rows, the counters.
qint64 RawDeterminePlans(RawConnection& db, int assets);
// The write-off of March: a lock per asset written and deleted, an event per asset and kind,
// the plan rows of March done, the assets' accumulated depreciation, the counters.
qint64 RawWriteOff(RawConnection& db, int assets);

} // namespace vorn::bench
