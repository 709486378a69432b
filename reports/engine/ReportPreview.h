#pragma once
// The modeless preview of a run: page navigation, zoom (page width at start), print, print
// setup, find text, export to PDF; clicks on group headings and detail lines go to the engine.
#include "ReportExport.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressDialog;
class QScrollArea;
class QTimer;
class ReportDocument;
class ReportEngine;
struct PageItem;

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent);
    void setPage(ReportDocument* document, int index, double zoom);
    void setHighlight(int itemIndex)
    {
        m_highlight = itemIndex;
        update();
    }
    void clear();
    double scale() const; // device pixels per point
    QPoint pointFor(const QPointF& pagePoint) const;

signals:
    void clicked(int itemIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ReportDocument* m_document = nullptr;
    int m_index = 0;
    double m_zoom = 1;
    int m_highlight = -1;
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    ReportPreview(ReportEngine* engine, QWidget* owner);
    ~ReportPreview() override;

    void detach();                             // the engine has moved on to another run
    int currentPage() const { return m_page; } // 0-based
    void showPage(int index);
    void setZoomPercent(int percent); // 0: page width
    double zoom() const { return m_zoom; }
    bool findText(const QString& text);                    // from the page after the current hit; true when found
    bool findCancelled() const { return m_findCancelled; } // the last findText was stopped by Cancel
    // Whole files or none; false when the user pressed Cancel (or cancelExport was called).
    bool exportPdf(const QString& path);
    bool exportCsv(const QString& path);
    void cancelExport() { m_cancelExport = true; }
    ReportPageView* pageView() const { return m_view; }
    QString pageLabelText() const;

    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage();
    void print();
    void printSetup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutInBackground();
    void refresh();
    void itemClicked(int itemIndex);
    double pageWidthZoom() const;
    ExportProgress progressBox(const QString& caption, std::unique_ptr<QProgressDialog>& box);
    void showProgress(QProgressDialog& box, const QString& caption, int done, int total, qint64 elapsed);
    QString say(const char* english) const;
    QString tip(const char* english, const QList<QKeySequence>& keys) const;
    void addZoomKeys();
    void exportTo(const char* caption, const char* filter, const QString& suffix,
                  bool (ReportPreview::*write)(const QString&));
    QPrinter& printer();

    QPointer<ReportEngine> m_engine;
    std::shared_ptr<ReportDocument> m_document; // held while shown, whatever the engine runs next
    QScrollArea* m_scroll;
    ReportPageView* m_view;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QLineEdit* m_findEdit;
    QTimer* m_background;
    std::unique_ptr<QPrinter> m_printer;
    int m_page = 0;
    double m_zoom = 1;
    bool m_pageWidth = true;
    int m_findPage = 0;
    int m_findItem = -1;
    bool m_findCancelled = false; // the last search was stopped before its end
    bool m_arabic = false;        // the report's language, which the preview speaks
    bool m_cancelExport = false;
};
