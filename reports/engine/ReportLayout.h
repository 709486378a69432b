#pragma once
// Lays rows out into pages, one band after another. Each page records where it began (the
// state before the row that opened it and the bands of that row already placed), so that a
// page dropped from memory can be laid out again on its own.
#include "ReportPage.h"
#include "ReportPlan.h"

#include <functional>
#include <memory>

class RowSource;

struct LayoutState {
    qint64 rowsRead = 0;  // rows taken from the source
    qint64 linesRead = 0; // the lines behind them
    QVariantList previous;
    bool hasPrevious = false;
    QStringList groupKeys;
    int openDepth = 0;               // groups whose heading has been reached, from the outermost
    std::vector<Totals> groupTotals; // by level
    Totals reportTotals, runningTotals, pageTotals;
    Totals printedTotals;         // of the lines printed on earlier pages and this one
    std::vector<qint64> declared; // the template's named running totals
};

struct PageStart {
    LayoutState state;
    int bandsPlaced = 0; // bands of the row in hand that went on earlier pages
};

// One line of a CSV export: what kind of line, and the text in each of the template's columns.
struct CsvLine {
    QString kind; // "group 1", "detail", "footer 1", "summary"
    QStringList cells;
    QList<bool> numbers; // by column: the cell holds a number, written as it is
};

class Layouter {
public:
    Layouter(const ReportPlan& plan, std::unique_ptr<RowSource> rows);
    ~Layouter();

    // Begins again where `start` says a page began.
    void resumeAt(const PageStart& start);
    // Lays out up to `rows` more rows; true once every row is laid out.
    bool step(int rows);
    bool isComplete() const { return m_complete; }
    qint64 linesRead() const { return m_state.linesRead; }

    // Where each page began, and each page as it is finished.
    std::function<void(const PageStart&)> pageStarted;
    std::function<void(Page&&)> pageFinished;
    // Set for a CSV export: bands go here instead of onto pages.
    std::function<void(const CsvLine&)> csvLine;

private:
    enum class BandKind { Header, Continued, Footer, Detail, Summary, PageHeader, PageFooter };

    void readRow(const QVariantList& row);
    void finish();
    void openGroups(int from, const QVariantList& row);
    void closeGroups(int downTo);
    void resetRunnings(int level, const QVariantList& row, const Totals* totals);
    void addPerGroup(int level, const QVariantList& row, const Totals* totals);
    QString groupPath(int level) const;

    bool emitBand(const TemplateBand& band, ItemStyle style, BandKind kind, int level, const QVariantList& row,
                  const Totals* totals, std::shared_ptr<const DrillTarget> drill);
    void writeCsv(const TemplateBand& band, BandKind kind, int level, const BandScope& scope);
    QString csvText(const TemplateCell& cell, const BandScope& scope) const;
    QList<PageItem> bandItems(const TemplateBand& band, ItemStyle style, const BandScope& scope, double& height,
                              const std::shared_ptr<const DrillTarget>& drill);
    PageItem cellItem(const TemplateCell& cell, ItemStyle style, const BandScope& scope,
                      const std::shared_ptr<const DrillTarget>& drill);
    QRectF spanRect(int column, int span) const;
    QString formatValue(const QVariant& value, CellFormat format) const;

    void startPage();
    void finishPage();
    void placeStandardHeader(const BandScope& scope);
    void placeColumnCaptions();
    double pageFooterHeight() const;
    void place(QList<PageItem> items, double height);
    bool hasRoomFor(double height) const { return m_y + height <= m_bodyBottom; }

    const ReportPlan& m_plan;
    std::unique_ptr<RowSource> m_rows;
    LayoutState m_state;
    LayoutState m_rowStart; // the state before the row in hand
    int m_bandsThisRow = 0;
    int m_bandsToSkip = 0; // laying a page out again: bands that went on the page before
    Totals m_rowTerms;
    QVariantList m_row;

    std::unique_ptr<Page> m_page;
    double m_y = 0;
    double m_bodyBottom = 0;
    double m_tableTop = 0;
    bool m_bodyEmpty = true; // nothing but the page's own header on it yet
    bool m_complete = false;
};
