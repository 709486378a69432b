/*
 * Wraps a Layouter that advances through the rows on demand, and serves pages it has already
 * passed by running a second Layouter from a saved page start. The frontier's callbacks save every
 * PagesPerStart-th page start and hand each finished page to keep, which holds at most KeptPages
 * pages. page advances the frontier until the page exists, then returns a kept copy or lays the
 * page out again through forEachPage.
 */
#include "ReportDocument.h"

#include "EngineError.h"
#include "RowSource.h"

#include <algorithm>

ReportDocument::ReportDocument(ReportTemplate reportTemplate, std::unique_ptr<RowSource> rows, Options options)
{
    m_plan = std::make_shared<ReportPlan>(std::move(reportTemplate), rows->columns(), std::move(options));
    // Head totals must exist before any page is laid out, so they come from the given rows or from
    // a separate reader.
    if (m_plan->needsAnyHeadTotals()) {
        if (m_plan->options().headTotalRows)
            m_plan->readHeadTotals(*m_plan->options().headTotalRows);
        else
            m_plan->computeHeadTotals(*rows->another());
    }
    // This copy is taken before rows moves into the frontier; every later re-layout copies it
    // again.
    m_rows = rows->another();
    m_frontier = std::make_unique<Layouter>(*m_plan, std::move(rows));
    m_frontier->pageStarted = [this](const PageStart& start) {
        // Starts 0, 16, 32 and so on are saved, so page 37 is laid out again from the start of
        // page 32.
        if (m_startedPages++ % PagesPerStart == 0)
            m_starts.push_back(start);
    };
    m_frontier->pageFinished = [this](Page&& page) { keep(m_finishedPages++, std::move(page)); };
}

ReportDocument::~ReportDocument() = default;

std::unique_ptr<ReportDocument> ReportDocument::onPaper(const QPageLayout& page) const
{
    Options options = m_plan->options();
    options.page = page;
    if (options.headTotalRows)
        options.headTotalRows = options.headTotalRows->another();
    return std::make_unique<ReportDocument>(m_plan->report(), m_rows->another(), std::move(options));
}

void ReportDocument::keep(int index, Page&& page)
{
    m_kept[index] = std::move(page);
    m_keptOrder.erase(std::remove(m_keptOrder.begin(), m_keptOrder.end(), index), m_keptOrder.end());
    m_keptOrder.push_back(index);
    // The first page stays: it is what a preview opens on.
    while (m_keptOrder.size() > size_t(KeptPages)) {
        // Indices are unique and there are more than twelve of them, so at least one is not 0 and
        // find_if always finds it.
        const auto oldest = std::find_if(m_keptOrder.begin(), m_keptOrder.end(), [](int kept) { return kept != 0; });
        m_kept.erase(*oldest);
        m_keptOrder.erase(oldest);
    }
}

bool ReportDocument::layoutSome(int rows)
{
    return m_frontier->step(rows);
}

int ReportDocument::pageCount()
{
    while (!layoutSome(2000)) {}
    return m_finishedPages;
}

const Page& ReportDocument::page(int index)
{
    while (!isComplete() && index >= m_finishedPages)
        layoutSome(200);
    if (index < 0 || index >= m_finishedPages)
        throw EngineError(QStringLiteral("The report has no page %1").arg(index + 1));
    const auto kept = m_kept.find(index);
    if (kept != m_kept.end())
        return kept->second;
    forEachPage(index, [&](int at, const Page& page) {
        keep(at, Page(page));
        return false;
    });
    return m_kept.at(index);
}

void ReportDocument::forEachPage(int first, const std::function<bool(int, const Page&)>& visit)
{
    if (first < 0 || first >= m_startedPages)
        return;
    Layouter again(*m_plan, m_rows->another());
    const int kept = first / PagesPerStart;
    again.resumeAt(m_starts.at(kept));
    int index = kept * PagesPerStart;
    bool going = true;
    again.pageFinished = [&](Page&& page) {
        // Pages before first are laid out but not visited. Once visit returns false, going stays
        // false and the loop ends after the current step.
        going = going && (index < first || visit(index, page));
        ++index;
    };
    while (going && !again.step(200)) {}
}

void ReportDocument::forEachCsvLine(const std::function<bool(const CsvLine&)>& visit)
{
    Layouter again(*m_plan, m_rows->another());
    bool going = true;
    again.csvLine = [&](const CsvLine& line) { going = going && visit(line); };
    while (going && !again.step(500)) {}
}
