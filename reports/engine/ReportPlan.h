#pragma once
// A template made ready for one run: where each field sits in the rows, the summed terms,
// the page geometry, and the totals that group headings print before their rows are read.
#include "Expression.h"
#include "ReportPage.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

class RowSource;

// One total per summed term, then the count of lines, in ten-thousandths (the count plain).
using Totals = std::vector<qint64>;

struct RunOptions {
    QMap<QString, QVariant> parameters; // by name as the template spells it
    QString companyName;
    QDateTime printedAt = QDateTime::currentDateTime();
    bool drillData = true; // keep what clicks on items mean
    // Rows already summed by the database, one per innermost group: each term's column holds
    // its total in ten-thousandths and this column the number of lines behind the row.
    QString rowCountColumn;
    QStringList termColumns; // by term, in the order of ReportPlan::terms
    // The heading totals summed by the database, one row per group down to the deepest level
    // whose heading prints totals, laid out as rowCountColumn and termColumns say.
    std::shared_ptr<RowSource> headTotalRows;
    // The paper the pages are laid out on, turned as they print; none: the paper the template
    // names, or A4, turned as it says.
    QPageLayout page;
};

class ReportPlan {
public:
    ReportPlan(ReportTemplate reportTemplate, const QStringList& columns, RunOptions options);

    const ReportTemplate& report() const { return m_template; }
    const RunOptions& options() const { return m_options; }
    const QStringList& columns() const { return m_columns; }
    const QList<SumTerm>& terms() const { return m_terms; }
    int totalsWidth() const { return int(m_terms.size()) + 1; }
    int termIndex(const QString& key) const { return m_termIndex.value(key, -1); }
    int fieldIndex(const QString& name) const;
    // The column of a parsed field of this template, found once: -1 when it is no column.
    int columnOf(const ExpressionNode& node) const { return m_nodeColumns.value(&node, -2); }
    // The value of a field node that names a parameter; null for any other node.
    const QVariant* parameterOf(const ExpressionNode& node) const
    {
        const auto found = m_nodeParameters.constFind(&node);
        return found == m_nodeParameters.cend() ? nullptr : &found.value();
    }
    // Detail cells: the index, among the fields a detail click reports, of the field each shows.
    int detailFieldOfCell(int cell) const { return m_detailCellFields.value(cell, -1); }
    QVariant parameter(const QString& name) const;
    bool summedByDatabase() const { return m_rowCountColumn >= 0; }

    // What `row` adds to each term, and the lines behind it.
    void termsOf(const QVariantList& row, Totals& out) const;
    QString groupKey(int level, const QVariantList& row) const; // level from 0

    // Totals printed on group headings, known before the group's rows: by level (from 0), then
    // by the group's keys joined with U+001F.
    bool needsHeadTotals(int level) const { return m_headTotalsNeeded.at(level); }
    bool needsAnyHeadTotals() const;
    // From the rows themselves, or from rows summed by group (RunOptions::headTotalRows).
    void computeHeadTotals(RowSource& rows);
    void readHeadTotals(RowSource& summed);
    // How many levels, from the outermost, reach down to the deepest heading that prints totals.
    static int headTotalDepth(const ReportTemplate& report);
    const Totals* headTotals(int level, const QString& path) const;

    // Geometry, in points.
    QSizeF pageSize() const { return m_pageSize; }
    const QPageLayout& pageLayout() const { return m_page; }
    double margin() const { return 36; }
    double columnLeft(int column) const { return m_columnLeft.at(column); }
    double columnWidth(int column) const { return m_columnWidth.at(column); }
    int columnCount() const { return int(m_columnLeft.size()); }
    const QFontMetricsF& metrics(ItemStyle style, bool bold, double points) const;
    std::shared_ptr<const QImage> image(const QString& file) const; // null when absent

    // Detail clicks: the field names they report and the columns they read.
    const std::shared_ptr<const QStringList>& detailNames() const { return m_detailNames; }
    const QList<int>& detailColumns() const { return m_detailColumns; }

private:
    void checkNames();
    void planTerms();
    void planHeadTotals();
    void planColumns();
    void placeFieldNodes();
    void placeNode(const ExpressionNode* node);

    ReportTemplate m_template;
    RunOptions m_options;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // as spelt and in lower case
    QList<SumTerm> m_terms;
    QHash<QString, int> m_termIndex;
    std::vector<int> m_termColumn;       // a term that is one column, unconditioned
    std::vector<int> m_termSummedColumn; // rows summed by the database
    int m_rowCountColumn = -1;
    std::vector<int> m_groupColumn;
    std::vector<bool> m_headTotalsNeeded;
    std::vector<QHash<QString, Totals>> m_headTotals;
    QPageLayout m_page;
    QSizeF m_pageSize;
    QList<double> m_columnLeft, m_columnWidth;
    std::shared_ptr<const QStringList> m_detailNames;
    QList<int> m_detailColumns;
    QList<int> m_detailCellFields;
    QHash<const ExpressionNode*, int> m_nodeColumns;
    QHash<const ExpressionNode*, QVariant> m_nodeParameters;
    mutable std::map<std::tuple<int, bool, double>, std::unique_ptr<QFontMetricsF>> m_metrics;
    mutable QHash<QString, std::shared_ptr<const QImage>> m_images;
};

// What an expression reads on a band: the row, the band's totals, the running totals.
class BandScope : public ExpressionScope {
public:
    BandScope(const ReportPlan& plan, const QVariantList& row, const Totals* totals, const Totals* running,
              const std::vector<qint64>* declared, bool isoDates = false)
        : m_plan(plan), m_row(row), m_totals(totals), m_running(running), m_declared(declared), m_isoDates(isoDates)
    {}

    QVariant field(const QString& name) const override;
    QVariant fieldOf(const ExpressionNode& node) const override;
    QVariant parameter(const QString& name) const override { return m_plan.parameter(name); }
    QVariant sum(const QString& term) const override { return totalOf(m_totals, term); }
    QVariant running(const QString& term) const override { return totalOf(m_running, term); }
    qint64 count() const override { return m_totals && !m_totals->empty() ? m_totals->back() : 0; }
    QVariant special(const QString& name) const override;
    bool rightToLeft() const override { return m_plan.report().rightToLeft; }
    bool isoDates() const override { return m_isoDates; }

private:
    QVariant totalOf(const Totals* totals, const QString& term) const;

    const ReportPlan& m_plan;
    const QVariantList& m_row;
    const Totals* m_totals;
    const Totals* m_running;
    const std::vector<qint64>* m_declared;
    bool m_isoDates;
};
