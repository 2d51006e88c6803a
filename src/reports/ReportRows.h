#pragma once

#include "reports/ReportTable.h"

#include <functional>
#include <memory>

namespace vorn {

// The rows of a long report read a batch at a time, so that its pages are laid out and its
// exports written while it is read and the whole of it is never held. Each batch is whole
// blocks; a report without block header values (no header columns) is one block, and each
// batch continues its rows.
// What the user is told when a report cannot be made or its rows cannot be read.
inline const QString kReportFailedText = QStringLiteral("Błąd podczas tworzenia zestawienia.");

class ReportRows
{
public:
    virtual ~ReportRows() = default;
    // The next batch; empty once every row has been given. Throws DataError with kReportFailedText
    // when the rows cannot be read.
    virtual QList<ReportBlock> next() = 0;
};

// Opens a new pass over a report's rows from the first; each reader (the pages, an export)
// opens its own.
using ReportRowSource = std::function<std::unique_ptr<ReportRows>()>;

// How many detail rows and blocks a file of a report got.
struct ReportCount
{
    qsizetype rows = 0;
    qsizetype blocks = 0;
};

// Appends a batch to a table as the pages and the exports read it.
void AppendBatch(ReportTable& table, QList<ReportBlock> batch);

} // namespace vorn
