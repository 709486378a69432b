#include "Printing.h"

#include "EngineError.h"
#include "PagePainter.h"
#include "ReportDocument.h"
#include "ReportTemplate.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The pages the print dialog chose, counted from 0, in order.
QList<int> chosenPages(const QPrinter& printer, int total)
{
    const bool range = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
    QList<int> pages;
    for (int number = 1; number <= total; ++number)
        if (!range || printer.pageRanges().contains(number))
            pages << number - 1;
    return pages;
}

// The paper the printer holds, as pages are laid out on it: from its corner, no margins (the
// layout keeps its own).
QPageLayout printerPage(const QPrinter& printer)
{
    const QPageLayout held = printer.pageLayout();
    return QPageLayout(held.pageSize(), held.orientation(), QMarginsF());
}

bool samePage(const QPageLayout& one, const QPageLayout& other)
{
    return one.orientation() == other.orientation() && one.pageSize().isEquivalentTo(other.pageSize());
}

} // namespace

QPageSize localePaper(const QLocale& locale)
{
    // Where US Letter is the paper in use (the territories CLDR gives it).
    static const QList<QLocale::Territory> letter{
        QLocale::Belize,      QLocale::Canada,     QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica,
        QLocale::ElSalvador,  QLocale::Guatemala,  QLocale::Mexico,       QLocale::Nicaragua, QLocale::Panama,
        QLocale::Philippines, QLocale::PuertoRico, QLocale::UnitedStates, QLocale::Venezuela};
    return QPageSize(letter.contains(locale.territory()) ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout reportPage(const ReportTemplate& report, const QLocale& locale)
{
    return QPageLayout(report.paper.isValid() ? report.paper : localePaper(locale),
                       report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QSizeF pagePoints(const QPageLayout& page)
{
    // From the paper's own measure: QPageSize gives points rounded to whole ones.
    const QPageSize paper = page.pageSize();
    QSizeF size = paper.size(QPageSize::Point);
    if (paper.definitionUnits() == QPageSize::Millimeter)
        size = paper.definitionSize() * 72.0 / 25.4;
    else if (paper.definitionUnits() == QPageSize::Inch)
        size = paper.definitionSize() * 72.0;
    return page.orientation() == QPageLayout::Landscape ? size.transposed() : size;
}

void preparePrinter(QPrinter& printer, const ReportDocument& document)
{
    const ReportTemplate& report = document.reportTemplate();
    printer.setDocName(report.title);
    if (report.paper.isValid())
        printer.setPageSize(report.paper);
    printer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool printReport(ReportDocument& document, QPrinter& printer, const ExportProgress& progress)
{
    // Pages laid out for other paper would lose their foot or their right-hand columns.
    std::unique_ptr<ReportDocument> relaid;
    const QPageLayout paper = printerPage(printer);
    if (!samePage(paper, document.pageLayout()))
        relaid = document.onPaper(paper);
    ReportDocument& pages = relaid ? *relaid : document;
    const int total = pages.pageCount();
    const QList<int> chosen = chosenPages(printer, total);
    if (chosen.isEmpty())
        return true;
    printer.setFullPage(true); // painted from the paper's corner, as laid out
    QPainter painter;
    if (!painter.begin(&printer))
        throw EngineError(QStringLiteral("Cannot start printing"));
    bool going = true;
    int done = 0;
    ShapedTexts shapedTexts;
    pages.forEachPage(chosen.first(), [&](int index, const Page& page) {
        if (index > chosen.last())
            return false;
        if (!std::binary_search(chosen.cbegin(), chosen.cend(), index))
            return true;
        if (done > 0)
            printer.newPage();
        paintPage(painter, page, index + 1, total, printer.resolution() / 72.0, nullptr, &shapedTexts);
        going = !progress || progress(++done, int(chosen.size()));
        return going;
    });
    if (!going)
        printer.abort();
    painter.end();
    return going;
}
