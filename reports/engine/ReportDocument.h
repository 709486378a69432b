#pragma once
// A run of a template: rows stream from the database and are laid out into pages on demand.
// Only a few recent pages are kept; any other is laid out again from where it began, so a
// report of a million lines takes no more memory than one of a hundred.
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPlan.h"
#include "ReportTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class RowSource;

class ReportDocument {
public:
    using Options = RunOptions;
    static constexpr int KeptPages = 12;
    // Where a page began is kept for every so many pages: a page between is laid out again from
    // the last one kept before it. A hundred thousand pages would otherwise hold their starts in
    // hundreds of megabytes.
    static constexpr int PagesPerStart = 16;

    ReportDocument(ReportTemplate reportTemplate, std::unique_ptr<RowSource> rows, Options options);
    ~ReportDocument();

    const ReportTemplate& reportTemplate() const { return m_plan->report(); }
    QSizeF pageSize() const { return m_plan->pageSize(); }
    const QPageLayout& pageLayout() const { return m_plan->pageLayout(); }
    // The same run laid out on other paper (a printer's): its rows read again, its print date kept.
    std::unique_ptr<ReportDocument> onPaper(const QPageLayout& page) const;

    // Lays out up to `rows` more rows; true once the whole report is laid out.
    bool layoutSome(int rows);
    bool isComplete() const { return m_frontier->isComplete(); }
    int availablePages() const { return m_finishedPages; }
    int pageCount(); // lays out everything
    // Lays out as far as needed; index < pageCount(). The page stays valid until the next call.
    const Page& page(int index);
    int totalPagesIfKnown() const { return isComplete() ? m_finishedPages : -1; }
    qint64 rowCount() const { return m_frontier->linesRead(); }
    int pagesHeld() const { return int(m_kept.size()); }

    // Lays out the pages from `first` on, in order and without keeping them, while `visit`
    // returns true.
    void forEachPage(int first, const std::function<bool(int index, const Page& page)>& visit);
    // Every row again as CSV lines, while `visit` returns true.
    void forEachCsvLine(const std::function<bool(const CsvLine& line)>& visit);

private:
    void keep(int index, Page&& page);

    std::shared_ptr<ReportPlan> m_plan;
    std::unique_ptr<RowSource> m_rows;    // a reader to copy for laying pages out again
    std::unique_ptr<Layouter> m_frontier; // how far the report is laid out
    std::vector<PageStart> m_starts;      // where pages 0, PagesPerStart, 2 * PagesPerStart ... began
    int m_startedPages = 0;
    std::map<int, Page> m_kept;
    std::vector<int> m_keptOrder; // oldest first
    int m_finishedPages = 0;
};
