/*
 * Previews a report a page at a time and prints, saves or loads it. The constructor starts a
 * zero-interval timer calling generateSlice, which takes pages from the Paginator in time-limited
 * batches and appends them to m_pages while the window stays usable; an exception while laying out
 * ends in failed, which closes the window. refresh puts the current page into PageView at the
 * scale pixelsPerMm derives from the zoom mode and updates the labels and page buttons. Printing
 * and saving wait until generation ends; loading a page file replaces the pages and drops the
 * report.
 */
#include "ui/reports/PreviewWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "reports/PageFile.h"
#include "reports/ReportExport.h"
#include "reports/ReportRender.h"
#include "reports/ReportRows.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vorn {

namespace {

const QString kNoPrinter = QStringLiteral("Brak zdefiniowanej bieżącej drukarki.");
// A batch stops adding pages once this many milliseconds have passed.
constexpr int kSliceMs = 40;  // layout work per turn of the event loop
constexpr int kPaperGap = 12; // pixels of grey around the page

// Our own page file first, then the PDF, then the exports of the rows.
const QStringList& allFilters()
{
    // saveReport switches on this order: index 0 is the page file, 1 the PDF, and 2 to 5 match the
    // export formats Text, Csv, Html and Xlsx in its array.
    static const QStringList filters{QStringLiteral("Raport VORN (*.vrp)"),
                                     QStringLiteral("Dokument PDF (*.pdf)"),
                                     QStringLiteral("Plik tekstowy (*.txt)"),
                                     QStringLiteral("Wartości rozdzielone średnikami (*.csv)"),
                                     QStringLiteral("Strona HTML (*.html)"),
                                     QStringLiteral("Arkusz kalkulacyjny (*.xlsx)")};
    return filters;
}

QString suffixOf(const QString& filter)
{
    // Takes the text between "*." and ")": for "Dokument PDF (*.pdf)" it returns "pdf".
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    return filter.mid(star + 2, filter.indexOf(QLatin1Char(')')) - star - 2);
}

} // namespace

// The current page on grey paper, at the preview's scale.
class PageView : public QWidget
{
public:
    using QWidget::QWidget;
    const ReportPage* page = nullptr;
    double pxPerMm = 1.0;

    void fit()
    {
        // Without a page, an A4 sheet in millimetres sets the size; at 96 dpi and 100%, 210 mm ×
        // 3.78 px/mm gives 793 px, plus two 12 px gaps, 817 px wide.
        const QSizeF paper = page ? page->paper : QSizeF(210, 297);
        setFixedSize(int(paper.width() * pxPerMm) + 2 * kPaperGap,
                     int(paper.height() * pxPerMm) + 2 * kPaperGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!page)
            return;
        const QRectF paper(kPaperGap, kPaperGap, page->paper.width() * pxPerMm,
                           page->paper.height() * pxPerMm);
        // A darker copy shifted 3 px right and down is drawn first, so it shows as the page's
        // shadow.
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        PaintPage(p, *page, paper);
    }
};

TV2Preview1::TV2Preview1(Report report, UserMessages& messages, QWidget* parent)
    : QWidget(parent), m_report(std::make_unique<Report>(std::move(report))),
      m_title(m_report->table.title), m_messages(messages), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("TV2Preview1"));
    // kCaption when the report's table has no title.
    setWindowTitle(m_title.isEmpty() ? kCaption : m_title);
    // The widget deletes itself once closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Strong focus lets keyPressEvent receive the page and scroll keys; the toolbar's widgets and
    // the scroll area take no focus for the same reason.
    setFocusPolicy(Qt::StrongFocus);

    // Page turning, saving, loading and leaving are glyphs with their names as hints; the
    // others are named buttons.
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // add stores the new action in the given member, which refresh and keyPressEvent use later.
    const auto add = [&](QAction*& action, const char* name, const QString& text, auto slot) {
        action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(sbnCalaStrona, "sbnCalaStrona", QStringLiteral("Cała strona"),
        [this] { setZoom(Zoom::WholePage); });
    add(sbn100, "sbn100", QStringLiteral("100%"), [this] { setZoom(Zoom::Normal); });
    add(sbnSzerokosc, "sbnSzerokosc", QStringLiteral("Powiększ do szerokości"),
        [this] { setZoom(Zoom::PageWidth); });
    add(sbnPowieksz, "sbnPowieksz", QStringLiteral("Powiększ"), [this] { zoomBy(5); });
    add(sbnPomniejsz, "sbnPomniejsz", QStringLiteral("Pomniejsz"), [this] { zoomBy(-5); });
    bar->addSeparator();
    add(sbnPierwsza, "sbnPierwsza", QStringLiteral("Pierwsza Strona"), [this] { showPage(1); });
    add(sbnPoprzednia, "sbnPoprzednia", QStringLiteral("Poprzednia Strona"),
        [this] { showPage(m_page - 1); });
    add(sbnNastepna, "sbnNastepna", QStringLiteral("Następna Strona"),
        [this] { showPage(m_page + 1); });
    add(sbnOstatnia, "sbnOstatnia", QStringLiteral("Ostatnia Strona"),
        [this] { showPage(pageCount()); });
    bar->addSeparator();
    add(sbnUstawienia, "sbnUstawienia", QStringLiteral("Ustawienia drukarki"),
        [this] { printerSetup(); });
    add(sbnDrukuj, "sbnDrukuj", QStringLiteral("Drukuj"), [this] { print(); });
    add(sbnZapisz, "sbnZapisz", QStringLiteral("Zapisz Raport"), [this] { saveReport(); });
    add(sbnOtworz, "sbnOtworz", QStringLiteral("Otwórz Raport"), [this] { loadReport(); });
    bar->addSeparator();
    add(sbnWyjscie, "sbnWyjscie", QStringLiteral("Wyjście"), [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    const std::pair<QAction*, QStyle::StandardPixmap> glyphs[] = {
        {sbnPierwsza, QStyle::SP_MediaSkipBackward}, {sbnPoprzednia, QStyle::SP_MediaSeekBackward},
        {sbnNastepna, QStyle::SP_MediaSeekForward},  {sbnOstatnia, QStyle::SP_MediaSkipForward},
        {sbnZapisz, QStyle::SP_DialogSaveButton},    {sbnOtworz, QStyle::SP_DialogOpenButton},
        {sbnWyjscie, QStyle::SP_DialogCloseButton}};
    for (const auto& [action, glyph] : glyphs)
        action->setIcon(style()->standardIcon(glyph));
    for (QWidget* w : bar->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);

    m_view = new PageView;
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setBackgroundRole(QPalette::Dark);

    lblZoom = new QLabel;
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    lblStrona = new QLabel;
    lblStrona->setObjectName(QStringLiteral("lblStrona"));
    auto* status = new QHBoxLayout;
    status->setContentsMargins(6, 2, 6, 2);
    status->addWidget(lblZoom);
    status->addSpacing(24);
    status->addWidget(lblStrona);
    status->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(status);

    // The report title is proposed as the file name; the filter the user picks comes back through
    // the pointer and chooses the format in saveReport.
    askSaveFile = [this](QString* filter) {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Zapisz raport"), m_title,
            saveFilters(m_report != nullptr).join(QStringLiteral(";;")), filter);
    };
    // Only the page file can be opened.
    askOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz raport"), QString(),
                                            allFilters().first());
    };

    m_paginator = std::make_unique<Paginator>(*m_report);
    connect(m_timer, &QTimer::timeout, this, &TV2Preview1::generateSlice);
    // A zero interval runs a batch on each turn of the event loop until stopGeneration stops the
    // timer; refresh first shows the empty state, page 0.
    m_timer->start(0);
    refresh();
}

TV2Preview1::~TV2Preview1() = default;

QStringList TV2Preview1::saveFilters(bool withTable)
{
    // Without a table, which is the case after a page file was loaded, only the page file and PDF
    // filters are offered.
    return withTable ? allFilters() : allFilters().mid(0, 2);
}

bool TV2Preview1::generating() const
{
    return m_paginator && !m_paginator->finished();
}

void TV2Preview1::generateSlice()
{
    if (!generating()) {
        stopGeneration();
        return;
    }
    try {
        QElapsedTimer clock;
        clock.start();
        const bool first = m_pages.isEmpty();
        do {
            m_pages.append(m_paginator->next());
        } while (!first && !m_paginator->finished() && clock.elapsed() < kSliceMs);
        // The first page becomes current as soon as one exists.
        if (m_page == 0)
            m_page = 1;
    } catch (const std::exception&) {
        failed();
        return;
    }
    if (!generating())
        stopGeneration();
    refresh();
}

void TV2Preview1::finishGeneration()
{
    // Lays out every remaining page at once, without the time limit, then makes page 1 current if
    // none was.
    try {
        while (generating())
            m_pages.append(m_paginator->next());
    } catch (const std::exception&) {
        failed();
        return;
    }
    if (m_page == 0 && !m_pages.isEmpty())
        m_page = 1;
    stopGeneration();
    refresh();
}

void TV2Preview1::stopGeneration()
{
    m_timer->stop();
    // The paginator is released only when finished; after failed or a load it is already gone.
    if (m_paginator && m_paginator->finished())
        m_paginator.reset();
}

void TV2Preview1::failed()
{
    m_timer->stop();
    m_paginator.reset();
    m_messages.error(kReportFailedText);
    // Set before closing so closeEvent neither asks about stopping nor calls onClosed again;
    // onClosed is then cleared so it runs once.
    m_closed = true; // nothing left to ask
    if (onClosed)
        onClosed();
    onClosed = nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

double TV2Preview1::pixelsPerMm() const
{
    // Natural size in screen pixels per millimetre: 96 / 25.4 ≈ 3.78 at 96 dpi.
    const double natural = logicalDpiX() / 25.4;
    // Before the first page exists, A4 in millimetres is used.
    const QSizeF paper = m_page > 0 ? m_pages[m_page - 1].paper : QSizeF(210, 297);
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPaperGap, 2 * kPaperGap);
    switch (m_zoom) {
    case Zoom::WholePage:
        // The smaller of the two fits keeps the whole page in view; no fit goes below 0.5 px per
        // mm.
        return std::max(0.5,
                        std::min(room.width() / paper.width(), room.height() / paper.height()));
    case Zoom::PageWidth: {
        // Room for the vertical scroll bar that a page taller than the window brings.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return std::max(0.5, (room.width() - bar) / paper.width());
    }
    case Zoom::Normal:
        return natural;
    case Zoom::Percent:
        break;
    }
    // Percent mode: at 96 dpi, 150% gives 3.78 × 1.5 ≈ 5.67 px per mm.
    return natural * m_percent / 100.0;
}

int TV2Preview1::zoomPercent() const
{
    // Converts the scale back to a percentage of natural size, so the fit modes also show the
    // percent they give.
    return qRound(pixelsPerMm() * 25.4 / logicalDpiX() * 100.0);
}

void TV2Preview1::setZoom(Zoom zoom, int percent)
{
    m_zoom = zoom;
    // Clamped to 10–500 in every mode; the fit modes do not use it.
    m_percent = std::clamp(percent, 10, 500);
    refresh();
}

void TV2Preview1::zoomBy(int points)
{
    // Steps from the percent now shown: from "Cała strona" showing 62%, "Pomniejsz" gives Percent
    // mode at 57%.
    setZoom(Zoom::Percent, zoomPercent() + points);
}

void TV2Preview1::showPage(int page)
{
    // Requests out of range, including any while there are no pages, are ignored; that covers
    // "Poprzednia Strona" on page 1 and "Następna Strona" on the last.
    if (page < 1 || page > pageCount())
        return;
    m_page = page;
    refresh();
    // Each newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

QString TV2Preview1::statusText() const
{
    // For example "Strona 3 z 12"; while pages are still being made the count grows.
    return QStringLiteral("Strona ") + QString::number(m_page) + QStringLiteral(" z ") +
           QString::number(pageCount());
}

void TV2Preview1::refresh()
{
    // The pointer into m_pages is taken anew on each refresh, which follows every batch of
    // appended pages.
    m_view->page = m_page > 0 ? &m_pages[m_page - 1] : nullptr;
    m_view->pxPerMm = pixelsPerMm();
    m_view->fit();
    lblZoom->setText(QString::number(zoomPercent()) + QLatin1Char('%'));
    lblStrona->setText(statusText());
    sbnPierwsza->setEnabled(m_page > 1);
    sbnPoprzednia->setEnabled(m_page > 1);
    sbnNastepna->setEnabled(m_page < pageCount());
    sbnOstatnia->setEnabled(m_page < pageCount());
}

void TV2Preview1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the fit modes depend on the viewport's size.
    if (m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth)
        refresh();
}

void TV2Preview1::print()
{
    if (generating()) {
        m_messages.information(kStillGenerating);
        return;
    }
    if (m_pages.isEmpty())
        return;
    // With no printer installed, printing still goes ahead when the printer was set to write to a
    // file.
    if (QPrinterInfo::availablePrinters().isEmpty() &&
        (!m_printer || m_printer->outputFileName().isEmpty())) {
        m_messages.information(kNoPrinter);
        return;
    }
    QPrinter& printer = this->printer();
    printer.setFullPage(true);
    // The first page sets the orientation of the whole print.
    printer.setPageOrientation(m_pages.first().landscape() ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
    printer.setDocName(m_title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_messages.error(kNoPrinter);
        return;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        // Each page fills the printer's whole page, margins included, because of setFullPage.
        PaintPage(painter, m_pages[i], QRectF(0, 0, printer.width(), printer.height()));
    }
    painter.end();
}

QPrinter& TV2Preview1::printer()
{
    // Made on first use and kept, so the settings chosen in printerSetup apply to later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TV2Preview1::printerSetup()
{
    if (generating()) {
        m_messages.information(kStillGenerating);
        return;
    }
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        m_messages.information(kNoPrinter);
        return;
    }
    QPrintDialog dialog(&printer(), this);
    dialog.setWindowTitle(QStringLiteral("Ustawienia drukarki"));
    dialog.exec();
}

void TV2Preview1::saveReport()
{
    if (generating()) {
        m_messages.information(kStillGenerating);
        return;
    }
    QString filter;
    QString path = askSaveFile ? askSaveFile(&filter) : QString();
    if (path.isEmpty())
        return;
    const QStringList filters = saveFilters(m_report != nullptr);
    // An unknown filter, for example an empty one, gives -1 and falls back to index 0, the page
    // file.
    const int index = std::max(0, int(filters.indexOf(filter)));
    const QString suffix = suffixOf(filters[index]);
    // The suffix is compared without case: "raport" with the PDF filter becomes "raport.pdf",
    // while "raport.PDF" is kept.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    try {
        switch (index) {
        case 0:
            SavePageFile(path, SavedReport{m_title, m_pages});
            break;
        case 1:
            WritePdf(path, m_pages, m_title);
            break;
        default: {
            const ExportFormat formats[] = {ExportFormat::Text, ExportFormat::Csv,
                                            ExportFormat::Html, ExportFormat::Xlsx};
            // Indexes from 2 on are offered only while the report exists, as saveFilters shows.
            ExportReport(*m_report, formats[index - 2], path);
        }
        }
    } catch (const VornError& e) {
        m_messages.error(e.message());
    }
}

void TV2Preview1::loadReport()
{
    const QString path = askOpenFile ? askOpenFile() : QString();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        m_messages.error(QStringLiteral("Plik nie istnieje"));
        return;
    }
    SavedReport saved;
    try {
        saved = LoadPageFile(path);
    } catch (const VornError& e) {
        m_messages.error(e.message());
        return;
    }
    m_timer->stop();
    m_paginator.reset();
    // Dropping the paginator and the report ends any generation and limits later saves to the page
    // file and PDF.
    m_report.reset();
    m_pages = saved.pages;
    m_title = saved.title;
    setWindowTitle(m_title.isEmpty() ? kCaption : m_title);
    // A file with no pages leaves page 0, the empty view.
    m_page = m_pages.isEmpty() ? 0 : 1;
    sbnDrukuj->setEnabled(true);
    sbnUstawienia->setEnabled(false);
    refresh();
}

void TV2Preview1::scrollBy(int dx, int dy)
{
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    // One step is a tenth of the scroll range: with a range of 0 to 2000, each Alt+arrow moves 200
    // px.
    h->setValue(h->value() + dx * (h->maximum() - h->minimum()) / 10);
    v->setValue(v->value() + dy * (v->maximum() - v->minimum()) / 10);
}

void TV2Preview1::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape acts as "Wyjście", closing the MDI sub-window when the preview sits in one.
        sbnWyjscie->trigger();
        return;
    case Qt::Key_PageUp:
        // Ctrl+PageUp goes to the first page and Ctrl+PageDown to the last.
        showPage(ctrl ? 1 : m_page - 1);
        return;
    case Qt::Key_PageDown:
        showPage(ctrl ? pageCount() : m_page + 1);
        return;
    case Qt::Key_Home:
        showPage(1);
        return;
    case Qt::Key_End:
        showPage(pageCount());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            const int k = event->key();
            scrollBy(k == Qt::Key_Left    ? -1
                     : k == Qt::Key_Right ? 1
                                          : 0,
                     k == Qt::Key_Up     ? -1
                     : k == Qt::Key_Down ? 1
                                         : 0);
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above, arrows without Alt included, go on to QWidget.
    QWidget::keyPressEvent(event);
}

void TV2Preview1::closeEvent(QCloseEvent* event)
{
    if (!m_closed && generating()) {
        // Asked only while pages are still being made; the default answer is No, and No keeps the
        // window open.
        if (!m_messages.question(kCloseQuestion, DefaultAnswer::No)) {
            event->ignore();
            return;
        }
        // Generation runs between turns of the event loop only, so it has stopped here.
        m_timer->stop();
        m_paginator.reset();
    }
    // onClosed runs once: here on the first accepted close, or earlier in failed.
    if (!m_closed) {
        m_closed = true;
        if (onClosed)
            onClosed();
    }
    event->accept();
}

} // namespace vorn
