#pragma once

#include "reports/ReportLayout.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QTimer;

namespace vorn {

class PageView;
class UserMessages;

// The print preview "PODGLĄD WYDRUKU": pages appear while the report is still being laid out
// (a slice of pages per turn of the event loop), so a long report shows its first page at
// once. Printing and saving wait for the last page; closing before it asks whether to stop.
// The window frees itself when closed and then runs `onClosed`.
class TV2Preview1 : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("PODGLĄD WYDRUKU");
    static inline const QString kStillGenerating =
        QStringLiteral("Wydruk jest jeszcze przygotowywany. Proszę spróbować za chwilę.");
    static inline const QString kCloseQuestion = QStringLiteral(
        "Wydruk jest właśnie generowany.\r\nCzy chcesz przerwać przygotowywanie wydruku?");

    TV2Preview1(Report report, UserMessages& messages, QWidget* parent = nullptr);
    ~TV2Preview1() override;

    enum class Zoom
    {
        WholePage,
        Normal, // 100 %
        PageWidth,
        Percent
    };

    // File choices; by default the file dialogs "Zapisz raport" and "Otwórz raport". An empty
    // answer cancels. The save dialog also tells which filter was chosen.
    std::function<QString(QString* filter)> askSaveFile;
    std::function<QString()> askOpenFile;
    // Runs once when the window closes, after generation has stopped.
    std::function<void()> onClosed;

    bool generating() const;
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; } // 1-based; 0 without pages
    int zoomPercent() const;
    QString statusText() const;
    const QList<ReportPage>& pages() const { return m_pages; }

    void showPage(int page);
    void setZoom(Zoom zoom, int percent = 100);
    void zoomBy(int points);
    void print();
    void printerSetup();
    void saveReport();
    void loadReport();
    // Lays out every page still to come at once.
    void finishGeneration();

    static QStringList saveFilters(bool withTable);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Report> m_report; // null after a saved report was loaded
    std::unique_ptr<Paginator> m_paginator;
    QList<ReportPage> m_pages;
    QString m_title;
    UserMessages& m_messages;
    std::unique_ptr<QPrinter> m_printer; // made when first needed
    QTimer* m_timer;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
    bool m_closed = false;

    QScrollArea* m_scroll;
    PageView* m_view;
    QLabel* lblZoom;
    QLabel* lblStrona;
    QAction* sbnCalaStrona;
    QAction* sbn100;
    QAction* sbnSzerokosc;
    QAction* sbnPowieksz;
    QAction* sbnPomniejsz;
    QAction* sbnPierwsza;
    QAction* sbnPoprzednia;
    QAction* sbnNastepna;
    QAction* sbnOstatnia;
    QAction* sbnUstawienia;
    QAction* sbnDrukuj;
    QAction* sbnZapisz;
    QAction* sbnOtworz;
    QAction* sbnWyjscie;

    QPrinter& printer();
    void generateSlice();
    void stopGeneration();
    void failed();
    void refresh();
    double pixelsPerMm() const;
    void scrollBy(int dx, int dy);
};

} // namespace vorn
