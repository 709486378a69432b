/*
 * Builds the plan for one report run from a template, the source's column names and the run
 * options. The constructor checks that every name resolves, lists the sum terms, marks which group
 * levels print totals in their headings, places the columns across the page and ties each field
 * node to a column or parameter once. termsOf turns a row into its term values. computeHeadTotals
 * or readHeadTotals fills the heading totals for each group path, which headTotals then looks up.
 * BandScope resolves fields, page fields and totals through the plan, while metrics and image
 * cache what layout measures and draws.
 */
#include "ReportPlan.h"

#include "EngineError.h"
#include "ExpressionNode.h"
#include "Printing.h"
#include "RowSource.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool bandUsesSums(const TemplateBand& band)
{
    if (band.visible.usesSums())
        return true;
    for (const TemplateCell& cell : band.cells)
        if (cell.value.usesSums() || cell.text.usesSums() || cell.visible.usesSums() || cell.indent.usesSums())
            return true;
    return false;
}

// A row of no columns, for bands evaluated where there is no row.
const QVariantList NoRow;

// A device for font metrics: at 2835 dots per metre a QFontMetricsF measures in points, so widths
// compare directly with page coordinates.
QImage atPoints()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setDotsPerMeterX(2835); // 72 dots per inch: one pixel is one point
    image.setDotsPerMeterY(2835);
    return image;
}

} // namespace

ReportPlan::ReportPlan(ReportTemplate reportTemplate, const QStringList& columns, RunOptions options)
    : m_template(std::move(reportTemplate)), m_options(std::move(options)), m_columns(columns)
{
    // Each column goes in twice, as spelled and lowercased; fieldIndex tries the exact name first,
    // then the lowercase one. If "Amt" and "amt" are both columns, the lowercase key ends up
    // holding the later one.
    for (int i = 0; i < m_columns.size(); ++i) {
        m_columnIndex.insert(m_columns.at(i), i);
        m_columnIndex.insert(m_columns.at(i).toLower(), i);
    }
    // checkNames runs first so a bad template throws before anything is planned. planTerms must
    // fill m_terms before placeFieldNodes walks them, and planColumns must fill m_detailColumns
    // before placeFieldNodes maps detail cells onto it.
    checkNames();
    planTerms();
    planHeadTotals();
    planColumns();
    placeFieldNodes();
}

void ReportPlan::placeNode(const ExpressionNode* node)
{
    if (!node)
        return;
    // Every field node gets an entry, -1 when no column matches, so BandScope::fieldOf can skip
    // the name lookup on each row.
    if (node->kind == ExpressionNode::Field) {
        const int column = fieldIndex(node->name);
        m_nodeColumns.insert(node, column);
        // A name that is neither a column nor a running total is a parameter: fixed for the run.
        if (column < 0 && !m_template.running(node->name))
            m_nodeParameters.insert(node, parameter(node->name));
    }
    for (const auto& child : node->children)
        placeNode(child.get());
}

// Fields are found by name once, not on every row.
void ReportPlan::placeFieldNodes()
{
    const auto place = [&](const Expression& expression) { placeNode(expression.root().get()); };
    for (const TemplateBand* band : m_template.bands()) {
        place(band->visible);
        for (const TemplateCell& cell : band->cells) {
            place(cell.value);
            place(cell.indent);
            place(cell.visible);
            for (const Expression& part : cell.text.expressions())
                place(part);
        }
    }
    for (const SumTerm& term : m_terms) {
        placeNode(term.value.get());
        placeNode(term.condition.get());
    }
    // For each detail cell, the position of its field within m_detailColumns, or -1 for a cell
    // with no field. If the cells show columns 4 then 2, m_detailColumns is {4, 2}, and the cell
    // showing column 2 gets 1.
    for (const TemplateCell& cell : m_template.detail.cells)
        m_detailCellFields << (cell.value.fieldName().isEmpty()
                                   ? -1
                                   : int(m_detailColumns.indexOf(fieldIndex(cell.value.fieldName()))));
}

int ReportPlan::fieldIndex(const QString& name) const
{
    const auto exact = m_columnIndex.constFind(name);
    return exact != m_columnIndex.cend() ? exact.value() : m_columnIndex.value(name.toLower(), -1);
}

QVariant ReportPlan::parameter(const QString& name) const
{
    // Values given for the run win, matched without regard to case; otherwise the declared default
    // applies, and a name declared nowhere gives a null QVariant.
    for (auto it = m_options.parameters.cbegin(); it != m_options.parameters.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    const TemplateParameter* declared = m_template.parameter(name);
    return declared ? QVariant(declared->defaultValue) : QVariant();
}

void ReportPlan::checkNames()
{
    QStringList fields, parameters;
    QList<SumTerm> terms;
    m_template.collect(fields, terms, parameters);
    // Rows summed by the database hold the totals of the terms, not the fields summed.
    const bool summedRows = !m_options.rowCountColumn.isEmpty() && !m_options.headTotalRows;
    // With rows summed by the database, only the names that collect reports are checked, not every
    // field the template uses, because the summed rows need not carry them.
    for (const QString& field : summedRows ? fields : m_template.allFields()) {
        if (fieldIndex(field) < 0 && !m_template.running(field) && !m_template.parameter(field))
            throw EngineError(
                QStringLiteral("%1: the field %2 is not in %3").arg(m_template.path, field, m_template.source));
    }
    for (const QString& parameter : parameters) {
        if (!m_template.parameter(parameter))
            throw EngineError(QStringLiteral("%1: the parameter ?%2 is not declared").arg(m_template.path, parameter));
    }
    // A group by a name that is no column (a parameter's, say) would have no value to compare.
    for (const TemplateGroup& group : m_template.groups)
        if (fieldIndex(group.by) < 0)
            throw m_template.groupWithoutColumn(group);
    // A running total named like a column could never be reached, since BandScope::field looks up
    // columns first.
    for (const TemplateRunning& running : m_template.runnings)
        if (fieldIndex(running.name) >= 0)
            throw EngineError(
                QStringLiteral("%1: the running total %2 has the name of a field").arg(m_template.path, running.name));
}

void ReportPlan::planTerms()
{
    QStringList fields, parameters;
    m_template.collect(fields, m_terms, parameters);
    for (int i = 0; i < m_terms.size(); ++i) {
        const SumTerm& term = m_terms.at(i);
        m_termIndex.insert(term.key, i);
        // A term that is a bare field with no condition reads its column directly in termsOf; any
        // other term gets -1 and is evaluated on every row.
        const bool oneColumn = term.value && !term.condition && term.value->kind == ExpressionNode::Field;
        m_termColumn.push_back(oneColumn ? fieldIndex(term.value->name) : -1);
    }
    // Summed rows carry a row count column and one column per term. termsOf copies them in place
    // of evaluating the terms.
    if (!m_options.rowCountColumn.isEmpty() && !m_options.headTotalRows) {
        m_rowCountColumn = fieldIndex(m_options.rowCountColumn);
        for (const QString& column : m_options.termColumns)
            m_termSummedColumn.push_back(fieldIndex(column));
    }
    for (const TemplateGroup& group : m_template.groups)
        m_groupColumn.push_back(fieldIndex(group.by));
}

namespace {

std::vector<bool> headTotalLevels(const ReportTemplate& report)
{
    const int levels = int(report.groups.size());
    std::vector<bool> needed(levels, false);
    for (int level = 0; level < levels; ++level) {
        const TemplateGroup& group = report.groups.at(level);
        // A level needs heading totals if its header or continued band uses sums, or if a running
        // total reset at that level is seeded from sums or adds sums per value there. Levels here
        // are counted from 1.
        bool uses = bandUsesSums(group.header) || bandUsesSums(group.continued);
        for (const TemplateRunning& running : report.runnings)
            uses = uses || (running.resetLevel == level + 1 && running.seed.usesSums())
                   || (running.perLevel == level + 1 && running.perValue.usesSums());
        needed[level] = uses;
    }
    return needed;
}

} // namespace

int ReportPlan::headTotalDepth(const ReportTemplate& report)
{
    const std::vector<bool> needed = headTotalLevels(report);
    // The deepest level that needs heading totals: with {true, false, true, false} the result is
    // 3; with none, 0.
    for (int level = int(needed.size()); level > 0; --level)
        if (needed[level - 1])
            return level;
    return 0;
}

void ReportPlan::planHeadTotals()
{
    m_headTotalsNeeded = headTotalLevels(m_template);
    m_headTotals.resize(m_template.groups.size());
}

void ReportPlan::planColumns()
{
    m_page = m_options.page.isValid() ? m_options.page : reportPage(m_template, QLocale::c());
    m_pageSize = pagePoints(m_page);
    // Column widths are shares of the printable width: widths 2, 1, 1 over 500 points give 250,
    // 125 and 125. Right to left, the first column sits against the right margin.
    const double printable = m_pageSize.width() - 2 * margin();
    double total = 0;
    for (const TemplateColumn& column : m_template.columns)
        total += column.width;
    double x = 0;
    for (const TemplateColumn& column : m_template.columns) {
        const double width = column.width / total * printable;
        m_columnLeft << (m_template.rightToLeft ? m_pageSize.width() - margin() - x - width : margin() + x);
        m_columnWidth << width;
        x += width;
    }

    // Detail fields: those the detail cells show, then the extra ones the template names. A
    // click reports them as the template spells them, which no engine changes.
    auto names = std::make_shared<QStringList>();
    const auto addDetailField = [&](const QString& field) {
        // A field that is not a column, or that another detail cell already added, is skipped, so
        // each column appears once and the names stay in step with m_detailColumns.
        const int index = fieldIndex(field);
        if (index < 0 || m_detailColumns.contains(index))
            return;
        m_detailColumns << index;
        names->append(u'{' + m_template.source + u'.' + field + u'}');
    };
    for (const TemplateCell& cell : m_template.detail.cells)
        if (!cell.value.fieldName().isEmpty())
            addDetailField(cell.value.fieldName());
    for (const QString& field : m_template.detailFields)
        addDetailField(field);
    m_detailNames = names;
}

void ReportPlan::termsOf(const QVariantList& row, Totals& out) const
{
    out.resize(totalsWidth());
    // Summed rows: the terms and the row count are copied from their columns, in the order of
    // termColumns.
    if (m_rowCountColumn >= 0) {
        for (size_t i = 0; i < m_termSummedColumn.size(); ++i)
            out[i] = row.at(m_termSummedColumn[i]).toLongLong();
        out.back() = row.at(m_rowCountColumn).toLongLong();
        return;
    }
    const BandScope scope(*this, row, nullptr, nullptr, nullptr);
    for (int i = 0; i < m_terms.size(); ++i) {
        if (m_termColumn[i] >= 0) {
            // Values are kept in ten-thousandths. A term whose condition fails adds 0; a term with
            // no value adds Amount::Scale for each row it passes.
            out[i] = amountOf(row.at(m_termColumn[i])).tenThousandths();
            continue;
        }
        const SumTerm& term = m_terms.at(i);
        if (term.condition && !truthOf(evaluateNode(*term.condition, scope))) {
            out[i] = 0;
            continue;
        }
        out[i] = term.value ? amountOf(evaluateNode(*term.value, scope)).tenThousandths() : Amount::Scale;
    }
    // The last slot counts the rows, one for each unsummed row.
    out.back() = 1;
}

QString ReportPlan::groupKey(int level, const QVariantList& row) const
{
    return plainText(row.at(m_groupColumn.at(level))).trimmed();
}

bool ReportPlan::needsAnyHeadTotals() const
{
    return std::find(m_headTotalsNeeded.cbegin(), m_headTotalsNeeded.cend(), true) != m_headTotalsNeeded.cend();
}

// One pass over the rows, adding each into the totals of every group it belongs to at the
// levels whose headings print totals.
void ReportPlan::computeHeadTotals(RowSource& rows)
{
    const int levels = int(m_template.groups.size());
    QVariantList row;
    Totals terms;
    rows.restart(0);
    while (rows.next(row)) {
        termsOf(row, terms);
        QString path;
        for (int level = 0; level < levels; ++level) {
            // The path joins the keys of every level down to this one, outermost first, so a key
            // repeated under two parents gives two entries. It is built even for levels that are
            // skipped, because deeper paths include their keys.
            path += (level ? QStringLiteral("\x1f") : QString()) + groupKey(level, row);
            if (!m_headTotalsNeeded[level])
                continue;
            Totals& totals = m_headTotals[level][path];
            totals.resize(terms.size());
            for (size_t i = 0; i < terms.size(); ++i)
                totals[i] += terms[i];
        }
    }
}

void ReportPlan::readHeadTotals(RowSource& summed)
{
    const QStringList columns = summed.columns();
    const auto indexOf = [&](const QString& name) {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        // Columns of the summed rows are matched without regard to case; a missing one stops the
        // run with an error naming it.
        throw EngineError(QStringLiteral("%1: the summed rows lack %2").arg(m_template.path, name));
    };
    std::vector<int> termColumns;
    for (const QString& column : m_options.termColumns)
        termColumns.push_back(indexOf(column));
    const int countColumn = indexOf(m_options.rowCountColumn);
    // Summed rows are only grouped as deep as the deepest level that needs heading totals, so
    // deeper group columns are neither looked up nor required.
    const int depth = headTotalDepth(m_template);
    std::vector<int> groupColumns;
    for (int level = 0; level < depth; ++level)
        groupColumns.push_back(indexOf(m_template.groups.at(level).by));
    QVariantList row;
    summed.restart(0);
    while (summed.next(row)) {
        QString path;
        for (int level = 0; level < depth; ++level) {
            path += (level ? QStringLiteral("\x1f") : QString()) + plainText(row.at(groupColumns[level])).trimmed();
            if (!m_headTotalsNeeded[level])
                continue;
            Totals& totals = m_headTotals[level][path];
            totals.resize(size_t(totalsWidth()));
            for (size_t i = 0; i < termColumns.size(); ++i)
                totals[i] += row.at(termColumns[i]).toLongLong();
            // The row count from the summed rows goes into the last slot, as termsOf does for
            // unsummed rows.
            totals.back() += row.at(countColumn).toLongLong();
        }
    }
}

const Totals* ReportPlan::headTotals(int level, const QString& path) const
{
    // A group path that no row reached gives nullptr, which totalOf reads as zero.
    const auto found = m_headTotals.at(level).constFind(path);
    return found == m_headTotals.at(level).cend() ? nullptr : &found.value();
}

const QFontMetricsF& ReportPlan::metrics(ItemStyle style, bool bold, double points) const
{
    // Metrics are cached by style, weight and size, and built once on the shared device at 72 dpi.
    static const QImage device = atPoints();
    auto& slot = m_metrics[{int(style), bold, points}];
    if (!slot)
        slot = std::make_unique<QFontMetricsF>(reportFont(style, bold, points, 72), &device);
    return *slot;
}

std::shared_ptr<const QImage> ReportPlan::image(const QString& file) const
{
    const auto found = m_images.constFind(file);
    if (found != m_images.cend())
        return found.value();
    // An image file name is taken relative to the template's own folder.
    const QString path = QFileInfo(m_template.path).dir().filePath(file);
    auto image = std::make_shared<QImage>(path);
    // A file that fails to load is cached as nullptr, so it is not read again on later lookups.
    std::shared_ptr<const QImage> kept = image->isNull() ? nullptr : image;
    m_images.insert(file, kept);
    return kept;
}

QVariant BandScope::field(const QString& name) const
{
    const int index = m_plan.fieldIndex(name);
    // An index past the end of the row gives a null value; this covers NoRow, where bands are
    // evaluated without a row.
    if (index >= 0)
        return index < m_row.size() ? m_row.at(index) : QVariant();
    // Running totals are matched by their position in the template's runnings, which is also their
    // position in m_declared.
    if (m_declared) {
        const QList<TemplateRunning>& runnings = m_plan.report().runnings;
        for (int i = 0; i < runnings.size(); ++i)
            if (runnings.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return QVariant::fromValue(Amount::fromTenThousandths(m_declared->at(i)));
    }
    return m_plan.parameter(name);
}

QVariant BandScope::fieldOf(const ExpressionNode& node) const
{
    const int index = m_plan.columnOf(node);
    if (index >= 0)
        return index < m_row.size() ? m_row.at(index) : QVariant();
    if (const QVariant* fixed = m_plan.parameterOf(node))
        return *fixed;
    return field(node.name);
}

QVariant BandScope::special(const QString& name) const
{
    // Page fields return markers; resolvePageFields replaces them once the page number and page
    // count are known.
    if (name == u"PageNumber")
        return PageNumberMarker;
    if (name == u"TotalPages")
        return TotalPagesMarker;
    if (name == u"PrintDate")
        return m_plan.options().printedAt.toString(QStringLiteral("yyyy/MM/dd"));
    if (name == u"CompanyName")
        return m_plan.options().companyName;
    if (name == u"ReportTitle")
        return m_plan.report().title;
    return {};
}

QVariant BandScope::totalOf(const Totals* totals, const QString& term) const
{
    const int index = m_plan.termIndex(term);
    // No totals, an unknown term or a term past the end of the totals all give a zero amount.
    const qint64 count = totals && index >= 0 && size_t(index) < totals->size() ? totals->at(index) : 0;
    return QVariant::fromValue(Amount::fromTenThousandths(count));
}
