#pragma once

#include "reports/JpkStKr.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

class Database;

// What the making of the file reports: how many rows it holds.
struct JpkStKrFileResult
{
    qsizetype rows = 0;
};

struct JpkStKrFileOptions
{
    // The moment the file is made (DataWytworzeniaJPK); now when not set.
    QDateTime created;
    // Checked against the schema before the file takes its name. Off only to measure the check.
    bool validate = true;
    // Told how many of how many assets are done.
    std::function<void(qsizetype done, qsizetype total)> progress;
};

// Refuses (ValidationError, the missing fields one a line, each saying what to fill in) a
// firm whose identity lacks what the file needs.
void CheckJpkStKrFirm(const FirmIdentity& firm);

// Writes the control file JPK_ST_KR of the fiscal year to `path`: the firm's identity checked
// first, the rows streamed into a temporary file beside `path`, the file checked against the
// schema, and only then given its name. Anything wrong (the firm's data incomplete, no asset,
// an inventory number missing or repeated, the schema refusing an element) throws
// ValidationError with the reasons in Polish, one a line, naming the asset and the element;
// nothing is written then.
JpkStKrFileResult WriteJpkStKrFile(Database& firm, const JpkStKrHeader& header, const QString& path,
                                   const JpkStKrFileOptions& options = {});

// The schema's refusals of a file, each naming the asset (by its inventory number) and the
// element; empty when the file is valid.
QStringList JpkStKrSchemaProblems(const QString& xmlPath);

} // namespace vorn
