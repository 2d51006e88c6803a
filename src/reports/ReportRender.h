#pragma once

#include "reports/ReportLayout.h"
#include "reports/ReportPage.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace vorn {

// The family every page is drawn in. The program carries its own copy of DejaVu Sans (Polish
// letters, the same metrics on every machine) and registers it on first use; a PDF embeds
// the glyphs it uses. Needs a QGuiApplication.
QString ReportFontFamily();

// Draws the page into the target rectangle of the painter's device (device pixels); the page
// is scaled to the target's width.
void PaintPage(QPainter& painter, const ReportPage& page, const QRectF& target);

// The page as a picture on white paper at the resolution.
QImage PageImage(const ReportPage& page, double dpi);

// Writes the pages as a PDF document; all pages take the paper of the first. Throws DataError
// when the file cannot be written.
void WritePdf(const QString& path, const QList<ReportPage>& pages, const QString& title);
// Lays the report out and writes each page as soon as it is made; tells how many rows and
// blocks were printed.
ReportCount WriteReportPdf(const QString& path, const Report& report);

} // namespace vorn
