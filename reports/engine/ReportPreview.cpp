/*
 * Shows a laid-out report document in a top-level window, one page at a time, with a toolbar for
 * page turning, zoom, print, export and find. ReportPageView paints one page of the shared
 * ReportDocument at zoom times screen dots per point, and turns a left click into the index of the
 * topmost drill item under the pointer, which ReportPreview hands to the engine. A zero-interval
 * timer lays the document out a slice at a time while the first page is already on screen, and
 * navigation, search and the last-page jump lay out further when they need to. Search, last page,
 * export and print all drive progressBox, whose callback updates a modal box at most every 100 ms,
 * pumps events and answers whether to go on. After detach the document is released and most
 * methods return at once.
 */
#include "ReportPreview.h"

#include "PagePainter.h"
#include "Printing.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportExport.h"
#include "ReportHost.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- the page

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills its whole rectangle with white itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double ReportPageView::scale() const
{
    // Page coordinates are points (1/72 inch): at zoom 1 on a 96-dpi screen a point is 96/72 =
    // 1.333 pixels, so a 595-point page width becomes about 793 pixels.
    return m_zoom * logicalDpiX() / 72.0;
}

QPoint ReportPageView::pointFor(const QPointF& pagePoint) const
{
    return (pagePoint * scale()).toPoint();
}

void ReportPageView::setPage(ReportDocument* document, int index, double zoom)
{
    m_document = document;
    m_index = index;
    m_zoom = zoom;
    // An item index belongs to one page, so a new page or zoom drops the highlight; findText sets
    // it again after showPage.
    m_highlight = -1;
    // The widget is sized to the whole scaled page, which lets the scroll area scroll over it.
    resize((document->pageSize() * scale()).toSize());
    update();
}

void ReportPageView::clear()
{
    m_document = nullptr;
    update();
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The index can be beyond the pages laid out so far; then only the white page is drawn.
    if (!m_document || m_index >= m_document->availablePages())
        return;
    const Page& page = m_document->page(m_index);
    const PageItem* highlight =
        m_highlight >= 0 && m_highlight < page.items.size() ? &page.items.at(m_highlight) : nullptr;
    // Page numbers are passed 1-based, and the total as the document knows it, which may not yet
    // be known.
    paintPage(painter, page, m_index + 1, m_document->totalPagesIfKnown(), scale(), highlight);
}

void ReportPageView::mousePressEvent(QMouseEvent* event)
{
    if (!m_document || event->button() != Qt::LeftButton)
        return;
    // Dividing by the scale brings the click back to page points, the units of item rects.
    const QPointF point = event->position() / scale();
    const Page& page = m_document->page(m_index);
    // Items are walked from last to first so that, where rects overlap, the one painted last wins;
    // items without drill data ignore clicks.
    for (int i = int(page.items.size()) - 1; i >= 0; --i) {
        const PageItem& item = page.items.at(i);
        if (item.drill && item.rect.contains(point)) {
            emit clicked(i);
            return;
        }
    }
}

// ---------------------------------------------------------------- the window

// The preview speaks its report's language: an Arabic report's preview has Arabic buttons and
// boxes and reads right to left.
QString ReportPreview::say(const char* english) const
{
    // Built once for the whole process and shared by every preview.
    static const QHash<QString, QString> arabic{
        {QStringLiteral("First"), QString::fromUtf8("الأولى")},
        {QStringLiteral("Previous"), QString::fromUtf8("السابقة")},
        {QStringLiteral("Next"), QString::fromUtf8("التالية")},
        {QStringLiteral("Last"), QString::fromUtf8("الأخيرة")},
        {QStringLiteral("Page Width"), QString::fromUtf8("عرض الصفحة")},
        {QStringLiteral("Print"), QString::fromUtf8("طباعة")},
        {QStringLiteral("Print Setup"), QString::fromUtf8("إعداد الطباعة")},
        {QStringLiteral("Export PDF"), QString::fromUtf8("تصدير PDF")},
        {QStringLiteral("Export to PDF"), QString::fromUtf8("تصدير إلى PDF")},
        {QStringLiteral("PDF files (*.pdf)"), QString::fromUtf8("ملفات PDF (*.pdf)")},
        {QStringLiteral("Export CSV"), QString::fromUtf8("تصدير CSV")},
        {QStringLiteral("Export to CSV"), QString::fromUtf8("تصدير إلى CSV")},
        {QStringLiteral("CSV files (*.csv)"), QString::fromUtf8("ملفات CSV (*.csv)")},
        {QStringLiteral("Find text"), QString::fromUtf8("نص البحث")},
        {QStringLiteral("Text not found"), QString::fromUtf8("النص غير موجود")},
        {QStringLiteral("Find"), QString::fromUtf8("بحث")},
        {QStringLiteral("Close"), QString::fromUtf8("إغلاق")},
        {QStringLiteral("Page %1 of %2"), QString::fromUtf8("صفحة %1 من %2")},
        {QStringLiteral("Page %1 of %2+"), QString::fromUtf8("صفحة %1 من %2+")},
        {QStringLiteral("Page %1"), QString::fromUtf8("صفحة %1")},
        {QStringLiteral("Going to the last page..."), QString::fromUtf8("الانتقال إلى الصفحة الأخيرة...")},
        {QStringLiteral("Searching..."), QString::fromUtf8("جار البحث...")},
        {QStringLiteral("Cancel"), QString::fromUtf8("إلغاء")},
        {QStringLiteral("Writing the PDF file..."), QString::fromUtf8("جار كتابة ملف PDF...")},
        {QStringLiteral("Writing the CSV file..."), QString::fromUtf8("جار كتابة ملف CSV...")},
        {QStringLiteral("Printing..."), QString::fromUtf8("جار الطباعة...")},
        {QStringLiteral("Zoom"), QString::fromUtf8("التكبير")},
    };
    const QString text = QString::fromUtf8(english);
    // An English text missing from the table is shown as given, even in an Arabic report.
    return m_arabic ? arabic.value(text, text) : text;
}

// A window of its own whose parent is the program's main window (the owner's top-level
// window): kept above it, never behind it, whatever box the program shows.
ReportPreview::ReportPreview(ReportEngine* engine, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Window), m_engine(engine), m_document(engine->sharedDocument())
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The window deletes itself when closed; m_document keeps the document alive until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // say and tip read m_arabic, so it has to be set before any button or box text is made.
    m_arabic = m_document->reportTemplate().rightToLeft;
    setLayoutDirection(m_arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(m_document->reportTemplate().title + QStringLiteral(" - ") + engine->reportName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Every button has its key, which its tooltip shows.
    const auto add = [&](const char* text, QStyle::StandardPixmap icon, const QString& name, const QKeySequence& keys,
                         auto slot) {
        // The lambda captures `bar` by reference and is used only here in the constructor, while
        // `bar` exists.
        QAction* action = bar->addAction(style()->standardIcon(icon), say(text), this, slot);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setToolTip(tip(text, {keys}));
        return action;
    };
    // Arrows point the way the pages turn: towards the start is to the right in Arabic.
    const auto arrow = [this](QStyle::StandardPixmap leftToRight, QStyle::StandardPixmap rightToLeft) {
        return m_arabic ? rightToLeft : leftToRight;
    };
    add("First", arrow(QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSkipForward), QStringLiteral("FirstPage"),
        Qt::Key_Home, [this] { firstPage(); });
    add("Previous", arrow(QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward), QStringLiteral("PreviousPage"),
        Qt::Key_PageUp, [this] { previousPage(); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    add("Next", arrow(QStyle::SP_MediaSeekForward, QStyle::SP_MediaSeekBackward), QStringLiteral("NextPage"),
        Qt::Key_PageDown, [this] { nextPage(); });
    add("Last", arrow(QStyle::SP_MediaSkipForward, QStyle::SP_MediaSkipBackward), QStringLiteral("LastPage"),
        Qt::Key_End, [this] { lastPage(); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    // Item data 0 stands for page width in setZoomPercent; every other item carries its
    // percentage.
    m_zoomBox->addItem(say("Page Width"), 0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoomPercent(m_zoomBox->itemData(index).toInt()); });
    bar->addWidget(m_zoomBox);
    // addZoomKeys reads the box's items and count, so the box must be filled first.
    addZoomKeys();
    bar->addSeparator();
    add("Print", QStyle::SP_DialogSaveButton, QStringLiteral("PrintButton"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { guardedInPreview(this, [this] { print(); }); });
    QAction* setup = add("Print Setup", QStyle::SP_FileDialogDetailedView, QStringLiteral("PrintSetupBtn"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { printSetup(); });
    // The action is still made and keeps its shortcut setup, but hidden when the engine turns the
    // button off.
    setup->setVisible(engine->printSetupButton());
    add("Export PDF", QStyle::SP_DriveFDIcon, QStringLiteral("ExportPdf"), QKeySequence(Qt::CTRL | Qt::Key_E),
        [this] { exportTo("Export to PDF", "PDF files (*.pdf)", QStringLiteral("pdf"), &ReportPreview::exportPdf); });
    add("Export CSV", QStyle::SP_FileIcon, QStringLiteral("ExportCsv"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        [this] { exportTo("Export to CSV", "CSV files (*.csv)", QStringLiteral("csv"), &ReportPreview::exportCsv); });
    bar->addSeparator();
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("SearchText"));
    m_findEdit->setPlaceholderText(say("Find text"));
    m_findEdit->setMaximumWidth(180);
    QAction* findBox = bar->addWidget(m_findEdit);
    const QKeySequence findKeys(Qt::CTRL | Qt::Key_F);
    m_findEdit->setToolTip(tip("Find text", {findKeys}));
    auto* goToFind = new QAction(this);
    goToFind->setShortcut(findKeys);
    // Ctrl+F moves to the find box and selects its text, so typing replaces the last query.
    connect(goToFind, &QAction::triggered, m_findEdit, [this] {
        m_findEdit->setFocus(Qt::ShortcutFocusReason);
        m_findEdit->selectAll();
    });
    addAction(goToFind);
    const auto find = [this] {
        // A search the user stopped says nothing: the text may yet be further on.
        if (!findText(m_findEdit->text()) && !m_findCancelled)
            reportNotice(this, say("Text not found"));
    };
    // F3 and Return in the box run the same lambda, each search going on from the previous hit.
    QAction* findButton = add("Find", QStyle::SP_FileDialogContentsView, QStringLiteral("SearchBtn"), Qt::Key_F3, find);
    findBox->setVisible(engine->searchButton());
    findButton->setVisible(engine->searchButton());
    // The shortcut action is off whenever the search box and button are hidden.
    goToFind->setEnabled(engine->searchButton());
    connect(m_findEdit, &QLineEdit::returnPressed, this, find);
    bar->addSeparator();
    QAction* close = add("Close", QStyle::SP_DialogCloseButton, QStringLiteral("CancelBtn"), Qt::Key_Escape,
                         [this] { this->close(); });
    if (!engine->cancelButton()) {
        // Without its button Escape still closes the preview.
        bar->removeAction(close);
        addAction(close);
    }
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_view = new ReportPageView(m_scroll);
    m_scroll->setWidget(m_view);
    // The viewport's resizes reach eventFilter, which keeps the page-width zoom up to date.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    connect(m_view, &ReportPageView::clicked, this, &ReportPreview::itemClicked);

    // Later pages are laid out a slice at a time while the first one is already shown.
    m_background = new QTimer(this);
    // An interval of 0 fires whenever the event loop has nothing else to do.
    m_background->setInterval(0);
    connect(m_background, &QTimer::timeout, this, &ReportPreview::layOutInBackground);
    m_background->start();

    resize(900, 760);
    // The page-width zoom is computed from the viewport as it stands; eventFilter recomputes it on
    // each later viewport resize.
    m_zoom = pageWidthZoom();
    // showPage lays out at least as far as the first page before it is drawn.
    showPage(0);
    m_scroll->setFocus(); // the page keys turn pages from the start
}

ReportPreview::~ReportPreview() = default;

// "Print (Ctrl+P)"; in Arabic the keys are isolated, so that they read left to right.
QString ReportPreview::tip(const char* english, const QList<QKeySequence>& keys) const
{
    QStringList named;
    for (const QKeySequence& key : keys)
        named << key.toString(QKeySequence::NativeText);
    const QString shown = named.join(QStringLiteral(", "));
    // U+2066 and U+2069 open and close a left-to-right isolate, so in Arabic the key names keep
    // their order inside the right-to-left tooltip.
    return QStringLiteral("%1 (%2)").arg(say(english), m_arabic ? u'\u2066' + shown + u'\u2069' : shown);
}

// Ctrl++ and Ctrl+- step through the zoom box's sizes.
void ReportPreview::addZoomKeys()
{
    const auto step = [this](int by) {
        // qBound keeps the step inside the box: Ctrl+- from 50% goes to Page Width (index 0), and
        // Ctrl++ at 200% stays there.
        const int index = qBound(0, m_zoomBox->currentIndex() + by, m_zoomBox->count() - 1);
        m_zoomBox->setCurrentIndex(index);
        setZoomPercent(m_zoomBox->itemData(index).toInt());
    };
    auto* zoomIn = new QAction(this);
    zoomIn->setShortcut(Qt::CTRL | Qt::Key_Plus);
    connect(zoomIn, &QAction::triggered, this, [step] { step(1); });
    auto* zoomOut = new QAction(this);
    zoomOut->setShortcut(Qt::CTRL | Qt::Key_Minus);
    connect(zoomOut, &QAction::triggered, this, [step] { step(-1); });
    addActions({zoomIn, zoomOut});
    m_zoomBox->setToolTip(tip("Zoom", {zoomIn->shortcut(), zoomOut->shortcut()}));
}

// The file dialog proposes the report's title, in the folder of the last export; a name typed
// without the suffix gets it.
void ReportPreview::exportTo(const char* caption, const char* filter, const QString& suffix,
                             bool (ReportPreview::*write)(const QString&))
{
    // Static, so one folder is shared by every preview and both formats for the life of the
    // process.
    static QString lastFolder;
    if (lastFolder.isEmpty())
        lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString title = m_document ? m_document->reportTemplate().title : QString();
    // Slashes, backslash, colon, wildcards, quote, angle brackets, pipe and control characters
    // become hyphens: "Sales 1/2" proposes "Sales 1-2.pdf", and a blank title "report.pdf".
    title.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
    const QString proposed =
        QDir(lastFolder)
            .filePath((title.trimmed().isEmpty() ? QStringLiteral("report") : title.trimmed()) + u'.' + suffix);
    QString path = reportSaveFileName(this, say(caption), proposed, say(filter));
    if (path.isEmpty())
        return;
    // Compared case-insensitively: "Out.PDF" keeps its name, while "out.txt" becomes
    // "out.txt.pdf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += u'.' + suffix;
    // The folder is remembered before writing, so it stays even when writing fails or is
    // cancelled.
    lastFolder = QFileInfo(path).absolutePath();
    // The chosen writer is called through the member pointer; its true/false result is not used
    // here.
    guardedInPreview(this, [&] { (this->*write)(path); });
}

void ReportPreview::detach()
{
    // The timer stops before the document is released so layOutInBackground finds nothing to do,
    // and the view, which holds a raw pointer to the document, is cleared with it.
    m_engine = nullptr;
    m_background->stop();
    m_document.reset();
    m_view->clear();
}

double ReportPreview::pageWidthZoom() const
{
    // 24 pixels are kept aside and at least 200 assumed: an 824-pixel viewport with a 595-point
    // page at 96 dpi gives 800 / 793.3 ≈ 1.008.
    const double available = qMax(200, m_scroll->viewport()->width() - 24);
    return available / (m_document->pageSize().width() * logicalDpiX() / 72.0);
}

void ReportPreview::layOutInBackground()
{
    if (!m_document)
        return;
    try {
        // layoutSome returning true stops the slices; an exception stops them too, so a failure is
        // reported once rather than on every tick.
        if (m_document->layoutSome(400))
            m_background->stop();
    } catch (...) {
        m_background->stop();
        reportUncaughtInPreview(this);
    }
    // The label is renewed after each slice, so "of N+" grows and becomes "of N" once the total is
    // known.
    m_pageLabel->setText(pageLabelText());
}

QString ReportPreview::pageLabelText() const
{
    if (!m_document)
        return {};
    const int total = m_document->totalPagesIfKnown();
    // On the third page with 12 pages laid out and no total yet this reads "Page 3 of 12+"; with a
    // total of 40, "Page 3 of 40".
    return total > 0 ? say("Page %1 of %2").arg(m_page + 1).arg(total)
                     : say("Page %1 of %2+").arg(m_page + 1).arg(m_document->availablePages());
}

void ReportPreview::refresh()
{
    if (!m_document)
        return;
    m_view->setPage(m_document.get(), m_page, m_zoom);
    m_pageLabel->setText(pageLabelText());
}

void ReportPreview::showPage(int index)
{
    if (!m_document)
        return;
    if (index < 0)
        index = 0;
    // Lays out as far as the page asked for; past the end stays on the last page.
    while (!m_document->isComplete() && index >= m_document->availablePages())
        m_document->layoutSome(400);
    // An empty document gives index 0; asking for index 50 when 40 pages exist shows index 39, the
    // last page.
    m_page = qMin(index, qMax(0, m_document->availablePages() - 1));
    refresh();
    // A newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

// A long report is laid out to its end first, with a progress box; Cancel stays where it was.
void ReportPreview::lastPage()
{
    if (!m_document)
        return;
    std::unique_ptr<QProgressDialog> box;
    // Cleared first, so a cancelExport left from an earlier job does not stop this one.
    m_cancelExport = false;
    const ExportProgress going = progressBox(say("Going to the last page..."), box);
    while (!m_document->isComplete()) {
        m_document->layoutSome(2000);
        // A total of 0 means not yet known, which shows a moving bar and the pages reached; on
        // Cancel the box goes with the unique_ptr and the current page stays.
        if (!going(m_document->availablePages(), 0))
            return;
    }
    // The box is closed before showPage draws the last page.
    box.reset();
    showPage(m_document->availablePages() - 1);
}

void ReportPreview::setZoomPercent(int percent)
{
    if (!m_document)
        return;
    // Page-width mode stays on until another percentage is chosen, so eventFilter keeps refitting.
    m_pageWidth = percent == 0;
    m_zoom = m_pageWidth ? pageWidthZoom() : percent / 100.0;
    refresh();
}

// Page width follows the visible area whenever it changes size.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_pageWidth && m_document) {
        const double zoom = pageWidthZoom();
        // Differences under 0.001 are ignored, so resizes that leave the fit unchanged cause no
        // relayout of the view.
        if (qAbs(zoom - m_zoom) > 0.001) {
            m_zoom = zoom;
            refresh();
        }
    }
    // The event is always passed on, so the viewport still sees its own resize.
    return QWidget::eventFilter(watched, event);
}

// Pages are laid out again one after another from where the search stands, never all kept,
// and never the whole report before the first hit; a progress box offers Cancel on the way.
bool ReportPreview::findText(const QString& text)
{
    if (!m_document || text.isEmpty())
        return false;
    std::unique_ptr<QProgressDialog> box;
    m_cancelExport = false;
    const ExportProgress going = progressBox(say("Searching..."), box);
    int foundPage = -1, foundItem = -1;
    bool cancelled = false;
    // From `first` (its items after `firstItem`) to `last`, or to the end when `last` is -1.
    const auto search = [&](int first, int firstItem, int last) {
        // The callback returns false to stop forEachPage, either on a hit, past `last`, or on
        // Cancel.
        m_document->forEachPage(first, [&](int index, const Page& page) {
            if (last >= 0 && index > last)
                return false;
            // Only the first page skips items, up to and including the previous hit; every later
            // page starts at item 0.
            for (int item = index == first ? firstItem : 0; item < page.items.size(); ++item) {
                // Matching is a case-insensitive substring test on each item's text after
                // withoutIsolates.
                if (withoutIsolates(page.items.at(item).text).contains(text, Qt::CaseInsensitive)) {
                    foundPage = index;
                    foundItem = item;
                    return false;
                }
            }
            // Progress counts pages searched without a hit, against a total of 0, that is unknown.
            cancelled = !going(index + 1, 0);
            return !cancelled;
        });
    };
    // With a last hit at item 5 on page 7, pages 7 (from item 6) to the end are searched, then
    // pages 0 to 7, where page 7 is read again from item 0. The first search starts at page 0,
    // item 0.
    const int start = qMax(0, m_findPage);
    search(start, m_findItem + 1, -1);
    if (foundPage < 0 && !cancelled)
        search(0, 0, start);
    box.reset();
    // Recorded so that the find lambda does not call a stopped search "not found".
    m_findCancelled = cancelled;
    if (foundPage < 0)
        return false;
    m_findPage = foundPage;
    m_findItem = foundItem;
    showPage(foundPage);
    // Set after showPage, because setPage drops any highlight.
    m_view->setHighlight(foundItem);
    return true;
}

// A modal progress box with Cancel: the window stays drawn while the pages are written.
ExportProgress ReportPreview::progressBox(const QString& caption, std::unique_ptr<QProgressDialog>& box)
{
    // A range of 0 to 0 shows a busy bar until a total is known; boxes of jobs finishing within
    // 300 ms never appear.
    box = std::make_unique<QProgressDialog>(caption, say("Cancel"), 0, 0, this);
    box->setObjectName(QStringLiteral("ExportProgress"));
    box->setWindowModality(Qt::WindowModal);
    box->setMinimumDuration(300);
    QProgressDialog* shown = box.get();
    QElapsedTimer started;
    started.start();
    // The box is brought up to date a few times a second and at the end: a hundred thousand
    // pages must not wait for as many repaints. Cancel is looked at every time.
    return [this, shown, caption, started, shownAt = qint64(-1)](int done, int total) mutable {
        const bool end = total > 0 && done >= total;
        if (end || shownAt < 0 || started.elapsed() - shownAt >= 100) {
            shownAt = started.elapsed();
            showProgress(*shown, caption, done, total, started.elapsed());
        }
        // Pumping events keeps the window drawn and lets a Cancel click, or a cancelExport call,
        // arrive during the work.
        QCoreApplication::processEvents();
        return !shown->wasCanceled() && !m_cancelExport;
    };
}

void ReportPreview::showProgress(QProgressDialog& box, const QString& caption, int done, int total, qint64 elapsed)
{
    if (total > 0) {
        // With a known total the bar fills in steps; QProgressDialog shows itself on setValue once
        // minimumDuration has passed.
        box.setLabelText(caption + u'\n' + say("Page %1 of %2").arg(done).arg(total));
        box.setMaximum(total);
        box.setValue(done);
        return;
    }
    // How far is not known (a report not yet laid out to its end): a moving bar and the pages
    // reached.
    box.setMaximum(0);
    box.setLabelText(caption + u'\n' + say("Page %1").arg(done));
    // With no setValue the box would not appear on its own, so it is shown here once the elapsed
    // time reaches minimumDuration.
    if (!box.isVisible() && elapsed >= box.minimumDuration())
        box.show();
}

bool ReportPreview::exportPdf(const QString& path)
{
    if (!m_document)
        return false;
    std::unique_ptr<QProgressDialog> box;
    m_cancelExport = false;
    const bool written = writePdf(*m_document, path, progressBox(say("Writing the PDF file..."), box));
    // The page view is set again after the writer has run over the document.
    refresh();
    return written;
}

bool ReportPreview::exportCsv(const QString& path)
{
    if (!m_document)
        return false;
    std::unique_ptr<QProgressDialog> box;
    m_cancelExport = false;
    return writeCsv(*m_document, path, progressBox(say("Writing the CSV file..."), box));
}

// The printer starts from the report's page layout; what the user then sets in the dialogs
// stays for this preview's next prints.
QPrinter& ReportPreview::printer()
{
    if (!m_printer) {
        // Made on first use, and preparePrinter runs only then, so later dialog choices are not
        // overwritten.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        preparePrinter(*m_printer, *m_document);
    }
    return *m_printer;
}

void ReportPreview::print()
{
    // A dialog closed without accepting ends here, printing nothing.
    if (!m_document || !reportPrintDialog(printer(), this))
        return;
    std::unique_ptr<QProgressDialog> box;
    m_cancelExport = false;
    printReport(*m_document, printer(), progressBox(say("Printing..."), box));
}

void ReportPreview::printSetup()
{
    if (!m_document)
        return;
    // The dialog edits the same printer that print uses.
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void ReportPreview::itemClicked(int itemIndex)
{
    if (!m_document)
        return;
    // The index came from the view, which shows page m_page, so it is looked up on that page.
    const Page& page = m_document->page(m_page);
    const PageItem& item = page.items.at(itemIndex);
    // m_engine is a QPointer: it is null after detach or once the engine is gone, and then a click
    // does nothing.
    if (m_engine && item.drill)
        guardedInPreview(this, [&] { m_engine->itemClicked(*item.drill, item.fieldIndex); });
}
