#pragma once

#include "reports/ReportPage.h"

#include <QList>
#include <QString>

namespace vorn {

// The program's own file of generated pages ("Zapisz Raport" / "Otwórz Raport"): every item of
// every page as it was laid out, so that a loaded report looks and prints exactly as the one
// saved.
inline const QString kPageFileSuffix = QStringLiteral("vrp");

struct SavedReport
{
    QString title;
    QList<ReportPage> pages;
};

// Throws DataError when the file cannot be written.
void SavePageFile(const QString& path, const SavedReport& report);
// Throws DataError when the file cannot be read or is not a page file of this program.
SavedReport LoadPageFile(const QString& path);

} // namespace vorn
