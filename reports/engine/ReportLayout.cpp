/*
 * Lays a report's rows out into pages of positioned items, or into CSV lines while csvLine is set.
 * Layouter reads rows from its RowSource a batch at a time through step. m_state tracks the group
 * keys, the totals per group, page, printed lines and running lines, and the template's running
 * values. A change of group key closes the inner groups with their footers and opens them again
 * with new headers. Each band becomes PageItems placed at m_y on the current page, and a band that
 * does not fit finishes the page and starts another. startPage reports a resume point through
 * pageStarted and finishPage hands the page to pageFinished; resumeAt takes such a point to lay
 * out from that page again.
 */
#include "ReportLayout.h"

#include "EngineError.h"
#include "RowSource.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace {

// Points taken by the standard footer strip at the foot of each page, which holds its rule, the
// print time and the page number.
constexpr double StandardFooterHeight = 22;
// Points that one step of a cell's indent moves its text from the leading edge.
constexpr double IndentStep = 14;
// The smallest font size an amount is shrunk to when it is wider than its column.
constexpr double SmallestAmountPoints = 4;

// The least band height in points for each item style; a band is never lower than its style's
// line, and the default covers detail and page lines.
double heightOf(ItemStyle style)
{
    switch (style) {
    case ItemStyle::Company:
        return 17;
    case ItemStyle::Title:
        return 22;
    case ItemStyle::Subtitle:
        return 14;
    case ItemStyle::ColumnHead:
        return 18;
    case ItemStyle::GroupHead:
        return 17;
    case ItemStyle::GroupFoot:
        return 17;
    case ItemStyle::Summary:
        return 19;
    default:
        return 14;
    }
}

// The empty row the summary is evaluated against when no row was read.
const QVariantList NoRow;

// Amounts are formatted with this fixed English locale, so the system's locale never changes their
// digits or separators.
const QLocale& englishLocale()
{
    static const QLocale english(QLocale::English);
    return english;
}

Totals zeros(int width)
{
    return Totals(size_t(width), 0);
}

// Adds a row's terms into totals element by element; `totals` must be at least as long as `row`.
void addInto(Totals& totals, const Totals& row)
{
    for (size_t i = 0; i < row.size(); ++i)
        totals[i] += row[i];
}

} // namespace

// Every group level starts with an empty key and zeroed totals, and each running of the template
// starts at zero, before the rows are read from the first.
Layouter::Layouter(const ReportPlan& plan, std::unique_ptr<RowSource> rows) : m_plan(plan), m_rows(std::move(rows))
{
    const int levels = int(plan.report().groups.size());
    m_state.groupKeys = QStringList(levels, QString());
    m_state.groupTotals.assign(levels, zeros(plan.totalsWidth()));
    m_state.reportTotals = m_state.runningTotals = m_state.pageTotals = m_state.printedTotals =
        zeros(plan.totalsWidth());
    m_state.declared.assign(plan.report().runnings.size(), 0);
    m_rows->restart(0);
}

Layouter::~Layouter() = default;

// Restores a resume point recorded by startPage. The state is set back to before the page's first
// row, and that row's bands that went on earlier pages are counted so they are skipped rather than
// placed twice. The row source restarts after the rows already read.
void Layouter::resumeAt(const PageStart& start)
{
    m_state = start.state;
    m_bandsToSkip = start.bandsPlaced;
    m_page.reset();
    m_complete = false;
    m_rows->restart(m_state.rowsRead);
}

// Reads at most `rows` rows. Each row starts from a snapshot of the state, so a page begun while
// placing it can record where to resume. Returns true once the source ran dry and finish closed
// the report.
bool Layouter::step(int rows)
{
    for (int i = 0; i < rows && !m_complete; ++i) {
        m_rowStart = m_state;
        m_bandsThisRow = 0;
        if (!m_rows->next(m_row)) {
            finish();
            break;
        }
        ++m_state.rowsRead;
        readRow(m_row);
    }
    return m_complete;
}

// ---------------------------------------------------------------- rows and groups

QString Layouter::groupPath(int level) const
{
    // The keys from the outermost group down to `level`, joined with a separator character; this
    // path names the group whose head totals the plan looks up.
    return QStringList(m_state.groupKeys.mid(0, level + 1)).join(QChar(0x1f));
}

// Sets each running whose reset level is `level` to its seed, held in ten-thousandths. Level 0 is
// the start of the report; level n is the opening of group n, counted from 1 for the outermost.
void Layouter::resetRunnings(int level, const QVariantList& row, const Totals* totals)
{
    const QList<TemplateRunning>& runnings = m_plan.report().runnings;
    for (int i = 0; i < runnings.size(); ++i) {
        if (runnings.at(i).resetLevel != level)
            continue;
        const BandScope scope(m_plan, row, totals, &m_state.runningTotals, &m_state.declared);
        m_state.declared[i] = amountOf(runnings.at(i).seed.evaluate(scope)).tenThousandths();
    }
}

// Adds a running's per-group value when a group of its level opens; runnings with level 0 instead
// take each row's term in readRow.
void Layouter::addPerGroup(int level, const QVariantList& row, const Totals* totals)
{
    const QList<TemplateRunning>& runnings = m_plan.report().runnings;
    for (int i = 0; i < runnings.size(); ++i) {
        if (runnings.at(i).perLevel != level)
            continue;
        const BandScope scope(m_plan, row, totals, &m_state.runningTotals, &m_state.declared);
        m_state.declared[i] += amountOf(runnings.at(i).perValue.evaluate(scope)).tenThousandths();
    }
}

// Opens every level from `from` inwards for this row. A group's totals start at zero, and the
// running totals restart with the innermost group. Runnings are reset before their per-group value
// is added, so a running both reset and fed at one level starts at its seed plus that value.
// openDepth rises only after the header is placed, so a page break that the header causes repeats
// the continued headings of the outer groups only.
void Layouter::openGroups(int from, const QVariantList& row)
{
    const QList<TemplateGroup>& groups = m_plan.report().groups;
    const int innermost = int(groups.size()) - 1;
    for (int level = from; level <= innermost; ++level) {
        m_state.groupKeys[level] = m_plan.groupKey(level, row);
        m_state.groupTotals[level] = zeros(m_plan.totalsWidth());
        if (level == innermost)
            m_state.runningTotals = zeros(m_plan.totalsWidth());
        // Totals of the whole group, known before its rows are read, for headings that show them;
        // otherwise there are none.
        const Totals* totals = m_plan.needsHeadTotals(level) ? m_plan.headTotals(level, groupPath(level)) : nullptr;
        resetRunnings(level + 1, row, totals);
        std::shared_ptr<DrillTarget> drill;
        if (m_plan.options().drillData) {
            drill = std::make_shared<DrillTarget>();
            drill->group = true;
            drill->level = level + 1;
            drill->groupValues = m_state.groupKeys.mid(0, level + 1);
        }
        addPerGroup(level + 1, row, totals);
        emitBand(groups.at(level).header, ItemStyle::GroupHead, BandKind::Header, level, row, totals, drill);
        m_state.openDepth = level + 1;
    }
}

// Closes levels from the innermost outwards down to `downTo`, each footer with the group's last
// row and its totals. A footer's own group still counts as open while it is placed, so a page
// break before the footer repeats that group's continued heading.
void Layouter::closeGroups(int downTo)
{
    const QList<TemplateGroup>& groups = m_plan.report().groups;
    for (int level = int(groups.size()) - 1; level >= downTo; --level) {
        emitBand(groups.at(level).footer, ItemStyle::GroupFoot, BandKind::Footer, level, m_state.previous,
                 &m_state.groupTotals[level], nullptr);
        m_state.openDepth = level;
    }
}

// On the first row every group opens. On later rows, the outermost level whose key changed closes
// itself and all inner levels and reopens them, so the first change found ends the search. The
// row's terms then go into every total.
void Layouter::readRow(const QVariantList& row)
{
    const ReportTemplate& report = m_plan.report();
    if (!m_state.hasPrevious) {
        resetRunnings(0, row, nullptr);
        openGroups(0, row);
    } else {
        for (int level = 0; level < report.groups.size(); ++level) {
            if (m_plan.groupKey(level, row) != m_state.groupKeys.at(level)) {
                closeGroups(level);
                openGroups(level, row);
                break;
            }
        }
    }
    m_plan.termsOf(row, m_rowTerms);
    addInto(m_state.reportTotals, m_rowTerms);
    for (Totals& totals : m_state.groupTotals)
        addInto(totals, m_rowTerms);
    addInto(m_state.runningTotals, m_rowTerms);
    // Runnings fed per row take this row's term, found by its key.
    for (int i = 0; i < report.runnings.size(); ++i)
        if (report.runnings.at(i).perLevel == 0)
            m_state.declared[i] += m_rowTerms.at(m_plan.termIndex(report.runnings.at(i).term.key));
    m_state.previous = row;
    m_state.hasPrevious = true;
    // The last of the row's terms is what linesRead counts.
    m_state.linesRead += m_rowTerms.back();
    // With no detail to print, each row still counts as printed, so page sums and brought-forward
    // sums include it.
    if (report.detailHidden || !report.detail.present) {
        addInto(m_state.pageTotals, m_rowTerms);
        addInto(m_state.printedTotals, m_rowTerms);
        return;
    }
    // A line its band hides (a statement's lines before the period) costs no more than reading it.
    if (!report.detail.visible.isEmpty()
        && !report.detail.visible.isTrue(
            BandScope(m_plan, row, &m_state.runningTotals, &m_state.runningTotals, &m_state.declared)))
        return;
    // For drilling, the detail's field names go with this row's values as trimmed text, one value
    // per detail column.
    std::shared_ptr<DrillTarget> drill;
    if (m_plan.options().drillData) {
        drill = std::make_shared<DrillTarget>();
        drill->fieldNames = m_plan.detailNames();
        for (int column : m_plan.detailColumns())
            drill->fieldValues << plainText(row.at(column)).trimmed();
    }
    // A line counts towards the page it is printed on.
    if (emitBand(report.detail, ItemStyle::Detail, BandKind::Detail, -1, row, &m_state.runningTotals, drill)) {
        // Bands skipped on resume also return true, so the totals follow the same path as when the
        // page was first laid out.
        addInto(m_state.pageTotals, m_rowTerms);
        addInto(m_state.printedTotals, m_rowTerms);
    }
}

// Closes every open group, then places the summary with the report totals, against the last row or
// an empty one. Outside CSV a page is started if none is open, so a report without rows still
// yields one page, and the last page is finished.
void Layouter::finish()
{
    if (m_state.hasPrevious)
        closeGroups(0);
    emitBand(m_plan.report().summary, ItemStyle::Summary, BandKind::Summary, -1,
             m_state.hasPrevious ? m_state.previous : NoRow, &m_state.reportTotals, nullptr);
    if (!csvLine) {
        if (!m_page)
            startPage();
        finishPage();
    }
    m_complete = true;
}

// ---------------------------------------------------------------- bands

bool Layouter::emitBand(const TemplateBand& band, ItemStyle style, BandKind kind, int level, const QVariantList& row,
                        const Totals* totals, std::shared_ptr<const DrillTarget> drill)
{
    // A band absent from the template, or hidden in this scope, places nothing and returns false;
    // readRow uses the result to decide whether the detail line counts as printed.
    if (!band.present)
        return false;
    const BandScope scope(m_plan, row, totals, &m_state.runningTotals, &m_state.declared, bool(csvLine));
    if (!band.visible.isTrue(scope))
        return false;
    // While csvLine is set, the band becomes one CSV line and no page is touched.
    if (csvLine) {
        writeCsv(band, kind, level, scope);
        return true;
    }
    // Continued headings and the page header and footer belong to the page rather than to a row:
    // they are never skipped on resume and never counted in m_bandsThisRow.
    const bool decoration = kind == BandKind::Continued || kind == BandKind::PageHeader || kind == BandKind::PageFooter;
    // On resume, bands that this row placed on earlier pages are counted off but still report
    // success, just as when they were first placed.
    if (!decoration && m_bandsToSkip > 0) {
        --m_bandsToSkip;
        ++m_bandsThisRow;
        return true;
    }
    double height = 0;
    QList<PageItem> items = bandItems(band, style, scope, height, drill);
    if (!decoration) {
        // A heading keeps a line of what follows it on its page.
        const double needed = height + (kind == BandKind::Header ? heightOf(ItemStyle::Detail) : 0);
        // A group that asks for a new page breaks only when the page already carries body bands,
        // so a page is never left blank. For example, a header 17 points high needs 31 points with
        // the detail line kept beside it; with less room left, the page is finished first.
        const bool newPage =
            kind == BandKind::Header && m_plan.report().groups.at(level).newPage && m_page && !m_bodyEmpty;
        if (m_page && (newPage || !hasRoomFor(needed)))
            finishPage();
        if (!m_page)
            startPage();
        // A page is open now, and the band counts towards this row's resume point.
        ++m_bandsThisRow;
        m_bodyEmpty = false;
    }
    place(std::move(items), height);
    return true;
}

// Items come laid out from the band's own top at 0; they are moved down to m_y and the cursor
// moves past the band's height. A page must already be open.
void Layouter::place(QList<PageItem> items, double height)
{
    for (PageItem& item : items) {
        item.rect.translate(0, m_y);
        m_page->items.append(std::move(item));
    }
    m_y += height;
}

// Gives the horizontal extent of `span` columns starting at `column`, with the last one clamped to
// the final column. The least left edge and greatest right edge are taken, so the order of the
// columns on the page does not matter. A span below 1 gives the column alone, and the height is
// left at 0 for the caller.
QRectF Layouter::spanRect(int column, int span) const
{
    const int last = qMin(m_plan.columnCount() - 1, column + span - 1);
    double left = m_plan.columnLeft(column);
    double right = left + m_plan.columnWidth(column);
    for (int i = column; i <= last; ++i) {
        left = qMin(left, m_plan.columnLeft(i));
        right = qMax(right, m_plan.columnLeft(i) + m_plan.columnWidth(i));
    }
    return QRectF(left, 0, right - left, 0);
}

// Null shows as nothing. An Integer cell prints a whole value as it is; any other value, an amount
// included, is rounded half away from zero, so 2.5 shows as 3 and -2.5 as -3. Amounts get two
// decimals.
QString Layouter::formatValue(const QVariant& value, CellFormat format) const
{
    if (value.isNull())
        return {};
    switch (format) {
    case CellFormat::Integer: {
        bool whole = false;
        const qint64 number = isAmount(value) ? 0 : value.toLongLong(&whole);
        return whole ? QString::number(number) : QString::number(qint64(std::llround(numberOf(value))));
    }
    case CellFormat::Amount:
        return amountOf(value).format(2, englishLocale());
    case CellFormat::Date:
    case CellFormat::Text:
        return plainText(value).trimmed();
    }
    return {};
}

// Builds one cell's item at the band's top. It is bold as the cell says or, when the cell gives
// nothing, for group heads, group feet and the summary. Its text comes from the text template, or
// from the value formatted; with blankZero set, a zero or null value shows blank.
PageItem Layouter::cellItem(const TemplateCell& cell, ItemStyle style, const BandScope& scope,
                            const std::shared_ptr<const DrillTarget>& drill)
{
    const bool rtl = m_plan.report().rightToLeft;
    PageItem item;
    item.style = style;
    item.bold = cell.boldGiven
                    ? cell.bold
                    : style == ItemStyle::GroupHead || style == ItemStyle::GroupFoot || style == ItemStyle::Summary;
    item.fontSize = cell.fontSize;
    item.wrap = cell.wrap;
    if (cell.value.isEmpty()) {
        item.text = cell.text.evaluate(scope);
    } else {
        const QVariant value = cell.value.evaluate(scope);
        const bool blank = cell.blankZero && (value.isNull() || !truthOf(value));
        item.text = blank ? QString() : formatValue(value, cell.format);
    }
    item.pageFields = item.text.contains(PageNumberMarker) || item.text.contains(TotalPagesMarker);
    // The text's own direction, whatever the column's format: an English name in an Arabic
    // report keeps its full stop at its end, an Arabic note wraps as Arabic in an English
    // report, an Arabic heading laid over a column of numbers reads from the right. A wrapped
    // text with no letters reads as its report does; a number alone, left to right.
    item.rightToLeft = paragraphRightToLeft(item.text, cell.wrap && rtl);
    // Leading and trailing follow the report's direction; AlignAbsolute keeps left meaning left
    // whatever the painter's layout direction.
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (cell.align == CellAlign::Leading)
        horizontal = rtl ? Qt::AlignRight : Qt::AlignLeft;
    else if (cell.align == CellAlign::Trailing)
        horizontal = rtl ? Qt::AlignLeft : Qt::AlignRight;
    else if (cell.align == CellAlign::Justify)
        horizontal = Qt::AlignJustify;
    item.align = horizontal | (cell.wrap ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignAbsolute;
    // The cell is inset two points from each side of the columns it spans.
    item.rect = spanRect(cell.column, cell.span).adjusted(2, 0, -2, 0);
    // An indent of 2 moves the text 28 points from the leading edge; a negative indent counts as
    // 0.
    if (!cell.indent.isEmpty()) {
        const double indent = qMax(0.0, numberOf(cell.indent.evaluate(scope))) * IndentStep;
        if (rtl)
            item.rect.setRight(item.rect.right() - indent);
        else
            item.rect.setLeft(item.rect.left() + indent);
    }
    // An amount is never cut: one wider than its column is set smaller until it fits.
    if (!cell.wrap && (cell.format == CellFormat::Amount || cell.format == CellFormat::Integer)) {
        item.keepWhole = true;
        const double points = cell.fontSize > 0 ? cell.fontSize : fontPoints(style);
        const QFontMetricsF& metrics = m_plan.metrics(style, item.bold, points);
        // Measured only when it might not fit: no character of a number is wider than "W".
        if (item.text.size() * metrics.horizontalAdvance(QLatin1Char('W')) > item.rect.width()) {
            const double width = metrics.horizontalAdvance(item.text);
            // For example, an amount 80 points wide at 9 points in a 60-point cell is set at 9 ×
            // 60 / 80 × 0.97, about 6.5 points. The factor of 0.97 leaves a little slack, and the
            // size never goes below 4.
            if (width > item.rect.width() && width > 0)
                item.fontSize = qMax(SmallestAmountPoints, points * item.rect.width() / width * 0.97);
        }
    }
    item.drill = drill;
    if (drill && !drill->group)
        item.fieldIndex = m_plan.detailFieldOfCell(int(&cell - m_plan.report().detail.cells.constData()));
    return item;
}

// Lays a band out from its own top at 0. It returns the band's items and sets `height` to the
// band's height: at least the template's height and its style's line, grown to fit wrapped cells,
// lower lines and shapes.
QList<PageItem> Layouter::bandItems(const TemplateBand& band, ItemStyle style, const BandScope& scope, double& height,
                                    const std::shared_ptr<const DrillTarget>& drill)
{
    QList<PageItem> items;
    height = qMax(band.height, heightOf(style));
    // Group footers and the summary start with a rule one point down, across the page inside the
    // margins; the summary's rule is double.
    const double top = style == ItemStyle::GroupFoot || style == ItemStyle::Summary ? 1 : 0;
    if (top > 0) {
        PageItem rule;
        rule.kind = style == ItemStyle::Summary ? PageItem::DoubleLine : PageItem::Line;
        rule.rect = QRectF(m_plan.margin(), top, m_plan.pageSize().width() - 2 * m_plan.margin(), 0);
        items.append(rule);
    }
    QList<int> boxed;
    for (const TemplateCell& cell : band.cells) {
        if (!cell.visible.isTrue(scope))
            continue;
        PageItem item = cellItem(cell, style, scope, drill);
        item.rect.moveTop(cell.top);
        // A wrapped cell is measured at its width with room for any height, then sits 3 points
        // below its top with 3 more points below its text.
        if (item.wrap) {
            const QFontMetricsF& metrics = m_plan.metrics(style, item.bold, item.fontSize);
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, item.rect.width(), 1e6),
                                                       Qt::TextWordWrap | item.align, withoutIsolates(item.text));
            item.rect.setHeight(needed.height());
            item.rect.moveTop(cell.top + 3);
            height = qMax(height, cell.top + needed.height() + 6);
        } else if (cell.top > 0) {
            item.rect.setHeight(heightOf(style));
            height = qMax(height, cell.top + heightOf(style));
        }
        // Frames are added after all cells, once the cells have set the band's height, so each
        // frame reaches the band's foot.
        if (cell.box)
            boxed << int(items.size());
        items.append(item);
    }
    // A band of one line centres its cells on its full height; in a band of several lines the
    // first line keeps to the top.
    const bool severalLines = std::any_of(band.cells.cbegin(), band.cells.cend(),
                                          [](const TemplateCell& cell) { return cell.wrap || cell.top > 0; });
    // Only unwrapped text at the band's top is resized; rules and lower cells keep their heights.
    for (PageItem& item : items)
        if (item.kind == PageItem::Text && !item.wrap && item.rect.top() == 0)
            item.rect.setHeight(severalLines ? heightOf(style) : height);
    for (int index : boxed) {
        PageItem frame;
        frame.kind = PageItem::Box;
        // The frame gives back the two points the cell was inset on each side.
        frame.rect = QRectF(items.at(index).rect.left() - 2, 0, items.at(index).rect.width() + 4, height);
        items.append(frame);
    }
    // Shapes take their columns and their top; a shape with no height of its own runs to the
    // band's foot, and a missing image leaves its place empty.
    for (const TemplateShape& shape : band.shapes) {
        PageItem item;
        item.rect = spanRect(shape.column, shape.span);
        item.rect.moveTop(shape.top);
        item.rect.setHeight(shape.height > 0 ? shape.height : qMax(0.0, height - shape.top));
        if (shape.kind == TemplateShape::Line) {
            item.kind = PageItem::Line;
        } else if (shape.kind == TemplateShape::Box) {
            item.kind = PageItem::Box;
        } else {
            item.image = m_plan.image(shape.file);
            if (!item.image)
                continue; // no logo installed: the place stays empty
            item.kind = PageItem::Image;
            item.align = m_plan.report().rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        }
        height = qMax(height, shape.top + item.rect.height());
        items.append(item);
    }
    return items;
}

// ---------------------------------------------------------------- pages

double Layouter::pageFooterHeight() const
{
    const TemplateBand& footer = m_plan.report().pageFooter;
    return (footer.present ? qMax(footer.height, heightOf(ItemStyle::Detail)) : 0)
           + (m_plan.report().standardFooter ? StandardFooterHeight : 0);
}

// Places the company name when it is not blank, then the title and the header lines, each centred
// across the width inside the margins and stacked from m_y, with 6 points after them. Only
// subtitles are not bold.
void Layouter::placeStandardHeader(const BandScope& scope)
{
    const double width = m_plan.pageSize().width() - 2 * m_plan.margin();
    const auto centred = [&](const QString& text, ItemStyle style) {
        PageItem item;
        item.style = style;
        item.bold = style != ItemStyle::Subtitle;
        item.rightToLeft = text.isRightToLeft();
        item.align = Qt::AlignHCenter | Qt::AlignVCenter;
        item.rect = QRectF(m_plan.margin(), 0, width, heightOf(style));
        item.pageFields = text.contains(PageNumberMarker) || text.contains(TotalPagesMarker);
        item.text = text;
        place({item}, heightOf(style));
    };
    if (!m_plan.options().companyName.trimmed().isEmpty())
        centred(m_plan.options().companyName.trimmed(), ItemStyle::Company);
    centred(m_plan.report().title, ItemStyle::Title);
    for (const TextTemplate& line : m_plan.report().headerLines)
        centred(line.evaluate(scope), ItemStyle::Subtitle);
    m_y += 6;
}

// Places a rule, the column captions in one row, a rule under them, and then 3 points of space.
// The first rule is copied into the list before the second one is moved down.
void Layouter::placeColumnCaptions()
{
    const ReportTemplate& report = m_plan.report();
    PageItem rule;
    rule.kind = PageItem::Line;
    rule.rect = QRectF(m_plan.margin(), 0, m_plan.pageSize().width() - 2 * m_plan.margin(), 0);
    QList<PageItem> items{rule};
    for (int i = 0; i < report.columns.size(); ++i) {
        PageItem caption;
        caption.style = ItemStyle::ColumnHead;
        caption.bold = true;
        caption.rightToLeft = report.columns.at(i).caption.isRightToLeft();
        caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
        caption.rect = QRectF(m_plan.columnLeft(i), 0, m_plan.columnWidth(i), heightOf(ItemStyle::ColumnHead));
        caption.text = report.columns.at(i).caption;
        items.append(caption);
    }
    rule.rect.moveTop(heightOf(ItemStyle::ColumnHead));
    items.append(rule);
    place(items, heightOf(ItemStyle::ColumnHead) + 3);
}

// Begins a page at the top margin with zero page totals. pageStarted gets the state from before
// the current row and the number of that row's bands already placed, which resumeAt later takes to
// lay this page out again.
void Layouter::startPage()
{
    const ReportTemplate& report = m_plan.report();
    m_page = std::make_unique<Page>();
    m_page->items.reserve(128);
    m_y = m_plan.margin();
    m_bodyEmpty = true;
    m_state.pageTotals = zeros(m_plan.totalsWidth());
    if (pageStarted)
        pageStarted({m_rowStart, m_bandsThisRow});
    // Until a first row is in the state, the row being read serves for the page header's fields.
    const QVariantList& row = m_state.hasPrevious ? m_state.previous : m_row;
    // The page header's sums are those of the lines printed so far: what is brought forward.
    const BandScope scope(m_plan, row, &m_state.printedTotals, &m_state.runningTotals, &m_state.declared);
    if (report.standardHeader)
        placeStandardHeader(scope);
    emitBand(report.pageHeader, ItemStyle::PageBand, BandKind::PageHeader, -1, row, &m_state.printedTotals, nullptr);
    // Column rules start here, below the page header and at the captions.
    m_tableTop = m_y;
    if (report.columnCaptions)
        placeColumnCaptions();
    m_bodyBottom = m_plan.pageSize().height() - m_plan.margin() - pageFooterHeight();
    // Each group still open repeats its continued heading with its totals so far.
    for (int level = 0; level < m_state.openDepth; ++level)
        emitBand(report.groups.at(level).continued, ItemStyle::GroupHead, BandKind::Continued, level, m_state.previous,
                 &m_state.groupTotals[level], nullptr);
}

// Adds the page's column rules and footers, then hands the page to pageFinished and leaves no page
// open, so the next band starts a new one.
void Layouter::finishPage()
{
    const ReportTemplate& report = m_plan.report();
    Page& page = *m_page;
    if (report.columnRules) {
        // Ruled columns: a light line between neighbouring columns, down to the last row.
        for (int i = 1; i < m_plan.columnCount(); ++i) {
            PageItem rule;
            rule.kind = PageItem::ColumnRule;
            // The rule sits on the edge that column i shares with the column before it: its right
            // edge in a right-to-left report, its left edge otherwise.
            const double x = report.rightToLeft ? m_plan.columnLeft(i) + m_plan.columnWidth(i) : m_plan.columnLeft(i);
            rule.rect = QRectF(x, m_tableTop, 0, m_y - m_tableTop);
            page.items.append(rule);
        }
    }
    const double pageBottom = m_plan.pageSize().height() - m_plan.margin();
    if (report.pageFooter.present) {
        // The page footer is set at the foot of the page, above the standard footer strip, and
        // sums only the lines printed on this page.
        m_y = pageBottom - pageFooterHeight();
        emitBand(report.pageFooter, ItemStyle::PageBand, BandKind::PageFooter, -1,
                 m_state.hasPrevious ? m_state.previous : m_row, &m_state.pageTotals, nullptr);
    }
    if (report.standardFooter) {
        // The standard footer has a rule 4 points into its strip, the print time on the leading
        // half and the page number on the trailing half.
        const double top = pageBottom - StandardFooterHeight + 4;
        const double width = m_plan.pageSize().width();
        PageItem rule;
        rule.kind = PageItem::Line;
        rule.rect = QRectF(m_plan.margin(), top, width - 2 * m_plan.margin(), 0);
        page.items.append(rule);
        const bool rtl = report.rightToLeft;
        PageItem printed;
        printed.style = ItemStyle::PageFoot;
        printed.rightToLeft = rtl;
        printed.rect = QRectF(rtl ? width / 2 : m_plan.margin(), top + 3, (width - 2 * m_plan.margin()) / 2, 14);
        printed.align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const QString when = m_plan.options().printedAt.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
        printed.text = rtl ? QString::fromUtf8("تاريخ الطباعة: ") + when : QStringLiteral("Printed: ") + when;
        // The page number copies the print-time item and moves to the other half of the strip.
        PageItem number = printed;
        number.rect.moveLeft(rtl ? m_plan.margin() : width / 2);
        number.align = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        number.pageFields = true;
        number.text = rtl ? QString::fromUtf8("صفحة %1 من %2").arg(PageNumberMarker, TotalPagesMarker)
                          : QStringLiteral("Page %1 of %2").arg(PageNumberMarker, TotalPagesMarker);
        page.items.append(printed);
        page.items.append(number);
    }
    // The page is moved out first, so m_page is empty even when no callback takes the page.
    std::unique_ptr<Page> finished = std::move(m_page);
    if (pageFinished)
        pageFinished(std::move(*finished));
}
