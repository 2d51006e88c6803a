/*
 * Appends a batch as new blocks; for a table without header columns that already has a block, the
 * batch's rows are merged into the last block instead.
 */
#include "reports/ReportRows.h"

namespace vorn {

void AppendBatch(ReportTable& table, QList<ReportBlock> batch)
{
    if (table.headerColumns.isEmpty() && !table.blocks.isEmpty()) {
        for (ReportBlock& block : batch)
            table.blocks.last().rows.append(std::move(block.rows));
        return;
    }
    table.blocks.append(std::move(batch));
}

} // namespace vorn
