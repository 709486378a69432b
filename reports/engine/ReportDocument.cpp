#include "ReportDocument.h"

#include "EngineError.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace {

constexpr double A4Width = 595.28;
constexpr double A4Height = 841.89;
constexpr double FooterHeight = 22;
constexpr double IndentStep = 14;

double heightOf(ItemStyle style)
{
    switch (style) {
    case ItemStyle::Company: return 17;
    case ItemStyle::Title: return 22;
    case ItemStyle::Subtitle: return 14;
    case ItemStyle::ColumnHead: return 18;
    case ItemStyle::GroupHead: return 17;
    case ItemStyle::GroupFoot: return 17;
    case ItemStyle::Summary: return 19;
    default: return 14;
    }
}

} // namespace

QString resolvePageFields(const PageItem& item, int pageNumber, int totalPages)
{
    if (!item.pageFields)
        return item.text;
    QString text = item.text;
    text.replace(PageNumberMarker, QString::number(pageNumber));
    text.replace(TotalPagesMarker, totalPages > 0 ? QString::number(totalPages) : QStringLiteral("%1+").arg(pageNumber));
    return text;
}

// ---------------------------------------------------------------- sums and scope

void ReportDocument::Sums::add(const QList<int>& fields, const QStringList& names, const QVariantList& row, int rowCountColumn)
{
    const bool summedAlready = rowCountColumn >= 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant value = row.at(fields.at(i));
        amounts[names.at(i)] += summedAlready ? Amount::fromTenThousandths(value.toLongLong()) : amountOf(value);
    }
    count += summedAlready ? row.at(rowCountColumn).toLongLong() : 1;
}

QVariant ReportDocument::Sums::sum(const QString& field) const
{
    return QVariant::fromValue(amounts.value(field.toLower()));
}

class ReportDocument::Scope : public ExpressionScope {
public:
    Scope(const ReportDocument& document, const QVariantList& row, const Sums& sums)
        : m_document(document), m_row(row), m_sums(sums)
    {
    }

    QVariant field(const QString& name) const override
    {
        const int index = m_document.fieldIndex(name);
        return index >= 0 && index < m_row.size() ? m_row.at(index) : QVariant();
    }

    QVariant parameter(const QString& name) const override
    {
        for (auto it = m_document.m_options.parameters.cbegin(); it != m_document.m_options.parameters.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        const ParameterSpec* declared = m_document.m_template.parameter(name);
        return declared ? QVariant(declared->defaultValue) : QVariant();
    }

    QVariant sum(const QString& field) const override { return m_sums.sum(field); }
    QVariant running(const QString& field) const override { return m_document.m_running.sum(field); }
    qint64 count() const override { return m_sums.count; }

    QVariant special(const QString& name) const override
    {
        if (name == u"PageNumber")
            return PageNumberMarker;
        if (name == u"TotalPages")
            return TotalPagesMarker;
        if (name == u"PrintDate")
            return m_document.m_options.printedAt.toString(QStringLiteral("yyyy/MM/dd"));
        if (name == u"CompanyName")
            return m_document.m_options.companyName;
        if (name == u"ReportTitle")
            return m_document.m_template.title;
        return {};
    }

private:
    const ReportDocument& m_document;
    const QVariantList& m_row;
    const Sums& m_sums;
};

// ---------------------------------------------------------------- set-up

ReportDocument::ReportDocument(ReportTemplate reportTemplate, QSqlQuery rows, Options options)
    : m_template(std::move(reportTemplate)), m_rows(std::move(rows)), m_options(std::move(options))
{
    m_pageSize = m_template.landscape ? QSizeF(A4Height, A4Width) : QSizeF(A4Width, A4Height);
    const QSqlRecord record = m_rows.record();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i);
        m_columnIndex.insert(record.fieldName(i).toLower(), i);
    }

    QStringList fields, summed, parameters;
    m_template.collect(fields, summed, parameters);
    for (const QString& field : fields + summed) {
        if (fieldIndex(field) < 0)
            throw EngineError(QStringLiteral("%1: the field %2 is not in %3").arg(m_template.path, field, m_template.source));
    }
    for (const QString& parameter : parameters) {
        if (!m_template.parameter(parameter))
            throw EngineError(QStringLiteral("%1: the parameter ?%2 is not declared").arg(m_template.path, parameter));
    }
    for (const QString& field : summed) {
        m_summedFields << fieldIndex(field);
        m_summedNames << field.toLower();
    }

    // Detail fields: those the detail cells show, then the extra ones the template names.
    auto names = std::make_shared<QStringList>();
    const auto addDetailField = [&](const QString& field) {
        const int index = fieldIndex(field);
        if (index < 0 || m_detailNameColumns.contains(index))
            return;
        m_detailNameColumns << index;
        names->append(u'{' + m_template.source + u'.' + m_columns.at(index) + u'}');
    };
    for (const CellSpec& cell : m_template.detail.cells)
        if (!cell.value.fieldName().isEmpty())
            addDetailField(cell.value.fieldName());
    for (const QString& field : m_template.detailFields)
        addDetailField(field);
    m_detailNames = names;

    const double printable = m_pageSize.width() - 2 * m_margin;
    double total = 0;
    for (const ColumnSpec& column : m_template.columns)
        total += column.width;
    double x = 0;
    for (const ColumnSpec& column : m_template.columns) {
        const double width = column.width / total * printable;
        m_columnLeft << (m_template.rightToLeft ? m_pageSize.width() - m_margin - x - width : m_margin + x);
        m_columnWidth << width;
        x += width;
    }
    if (!m_options.rowCountColumn.isEmpty())
        m_rowCountColumn = fieldIndex(m_options.rowCountColumn);
    m_groupKeys.resize(m_template.groups.size());
    m_groupSums.resize(m_template.groups.size());
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::fieldIndex(const QString& name) const
{
    return m_columnIndex.value(name.toLower(), -1);
}

// ---------------------------------------------------------------- pages

void ReportDocument::startPage()
{
    m_pages.emplace_back();
    m_y = m_margin;
    const QVariantList none;
    const Scope scope(*this, m_previous.isEmpty() ? none : m_previous, m_reportSums);
    const auto centred = [&](const QString& text, ItemStyle style) {
        PageItem item;
        item.style = style;
        item.bold = style != ItemStyle::Subtitle;
        item.rightToLeft = text.isRightToLeft();
        item.align = Qt::AlignHCenter | Qt::AlignVCenter;
        item.rect = QRectF(m_margin, m_y, m_pageSize.width() - 2 * m_margin, heightOf(style));
        item.pageFields = text.contains(PageNumberMarker) || text.contains(TotalPagesMarker);
        item.text = text;
        m_pages.back().items.append(item);
        m_y += heightOf(style);
    };
    if (!m_options.companyName.trimmed().isEmpty())
        centred(m_options.companyName.trimmed(), ItemStyle::Company);
    centred(m_template.title, ItemStyle::Title);
    for (const TextTemplate& line : m_template.headerLines)
        centred(line.evaluate(scope), ItemStyle::Subtitle);
    m_y += 6;

    PageItem rule;
    rule.kind = PageItem::Line;
    rule.rect = QRectF(m_margin, m_y, m_pageSize.width() - 2 * m_margin, 0);
    m_pages.back().items.append(rule);
    m_tableTop = m_y;
    for (int i = 0; i < m_template.columns.size(); ++i) {
        PageItem caption;
        caption.style = ItemStyle::ColumnHead;
        caption.bold = true;
        caption.rightToLeft = m_template.columns.at(i).caption.isRightToLeft();
        caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
        caption.rect = QRectF(m_columnLeft.at(i), m_y, m_columnWidth.at(i), heightOf(ItemStyle::ColumnHead));
        caption.text = m_template.columns.at(i).caption;
        m_pages.back().items.append(caption);
    }
    m_y += heightOf(ItemStyle::ColumnHead);
    rule.rect.moveTop(m_y);
    m_pages.back().items.append(rule);
    m_y += 3;
    m_bodyBottom = m_pageSize.height() - m_margin - FooterHeight;
}

void ReportDocument::finishPage()
{
    Page& page = m_pages.back();
    // Ruled columns: a light line between neighbouring columns, down to the last row.
    for (int i = 1; i < m_columnLeft.size(); ++i) {
        PageItem rule;
        rule.kind = PageItem::ColumnRule;
        const double x = m_template.rightToLeft ? m_columnLeft.at(i) + m_columnWidth.at(i) : m_columnLeft.at(i);
        rule.rect = QRectF(x, m_tableTop, 0, m_y - m_tableTop);
        page.items.append(rule);
    }
    const double top = m_pageSize.height() - m_margin - FooterHeight + 4;
    PageItem rule;
    rule.kind = PageItem::Line;
    rule.rect = QRectF(m_margin, top, m_pageSize.width() - 2 * m_margin, 0);
    page.items.append(rule);
    const bool rtl = m_template.rightToLeft;
    PageItem printed;
    printed.style = ItemStyle::PageFoot;
    printed.rightToLeft = rtl;
    printed.rect = QRectF(m_margin, top + 3, (m_pageSize.width() - 2 * m_margin) / 2, 14);
    printed.align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    if (rtl)
        printed.rect.moveLeft(m_pageSize.width() / 2);
    const QString when = m_options.printedAt.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    printed.text = rtl ? QString::fromUtf8("تاريخ الطباعة: ") + when : QStringLiteral("Printed: ") + when;
    PageItem number = printed;
    number.rect.moveLeft(rtl ? m_margin : m_pageSize.width() / 2);
    number.align = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    number.pageFields = true;
    number.text = rtl ? QString::fromUtf8("صفحة %1 من %2").arg(PageNumberMarker, TotalPagesMarker)
                      : QStringLiteral("Page %1 of %2").arg(PageNumberMarker, TotalPagesMarker);
    page.items.append(printed);
    page.items.append(number);
}

void ReportDocument::ensureRoom(double height)
{
    if (m_y + height <= m_bodyBottom)
        return;
    finishPage();
    startPage();
}

QRectF ReportDocument::cellRect(const CellSpec& cell, double top, double height) const
{
    const int last = qMin(int(m_columnLeft.size()) - 1, cell.column + cell.span - 1);
    double left = m_columnLeft.at(cell.column);
    double right = left + m_columnWidth.at(cell.column);
    for (int i = cell.column; i <= last; ++i) {
        left = qMin(left, m_columnLeft.at(i));
        right = qMax(right, m_columnLeft.at(i) + m_columnWidth.at(i));
    }
    return QRectF(left + 2, top, right - left - 4, height);
}

QString ReportDocument::formatValue(const QVariant& value, CellFormat format) const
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
        return amountOf(value).format(2, QLocale(QLocale::English));
    case CellFormat::Date:
    case CellFormat::Text:
        return plainText(value).trimmed();
    }
    return {};
}

void ReportDocument::emitBand(const BandSpec& band, ItemStyle style, const QVariantList& row, const Sums& sums,
                              std::shared_ptr<const DrillTarget> drill, double height)
{
    ensureRoom(height);
    Page& page = m_pages.back();
    if (style == ItemStyle::GroupFoot || style == ItemStyle::Summary) {
        PageItem rule;
        rule.kind = style == ItemStyle::Summary ? PageItem::DoubleLine : PageItem::Line;
        rule.rect = QRectF(m_margin, m_y + 1, m_pageSize.width() - 2 * m_margin, 0);
        page.items.append(rule);
    }
    const Scope scope(*this, row, sums);
    const bool rtl = m_template.rightToLeft;
    for (const CellSpec& cell : band.cells) {
        PageItem item;
        item.style = style;
        item.bold = cell.bold || style == ItemStyle::GroupHead || style == ItemStyle::GroupFoot || style == ItemStyle::Summary;
        item.text = cell.value.isEmpty() ? cell.text.evaluate(scope) : formatValue(cell.value.evaluate(scope), cell.format);
        item.pageFields = item.text.contains(PageNumberMarker) || item.text.contains(TotalPagesMarker);
        // The text's own direction: an English name in an Arabic report keeps its full stop at its end.
        item.rightToLeft = cell.format == CellFormat::Text && item.text.isRightToLeft();
        const bool leadingRight = rtl;
        Qt::Alignment horizontal = Qt::AlignHCenter;
        if (cell.align == CellAlign::Leading)
            horizontal = leadingRight ? Qt::AlignRight : Qt::AlignLeft;
        else if (cell.align == CellAlign::Trailing)
            horizontal = leadingRight ? Qt::AlignLeft : Qt::AlignRight;
        item.align = horizontal | Qt::AlignVCenter | Qt::AlignAbsolute;
        item.rect = cellRect(cell, m_y, height);
        if (!cell.indent.isEmpty()) {
            const double indent = qMax(0.0, numberOf(cell.indent.evaluate(scope))) * IndentStep;
            if (rtl)
                item.rect.setRight(item.rect.right() - indent);
            else
                item.rect.setLeft(item.rect.left() + indent);
        }
        item.drill = drill;
        if (drill && !drill->group && !cell.value.fieldName().isEmpty()) {
            const int column = fieldIndex(cell.value.fieldName());
            item.fieldIndex = int(m_detailNameColumns.indexOf(column));
        }
        page.items.append(item);
    }
    m_y += height;
}

// ---------------------------------------------------------------- rows and groups

QString ReportDocument::groupKey(int level, const QVariantList& row) const
{
    return plainText(row.at(fieldIndex(m_template.groups.at(level).by))).trimmed();
}

void ReportDocument::openGroups(int from, const QVariantList& row)
{
    const int innermost = int(m_template.groups.size()) - 1;
    for (int level = from; level <= innermost; ++level) {
        m_groupKeys[level] = groupKey(level, row);
        m_groupSums[level] = Sums();
        if (level == innermost)
            m_running = Sums();
        std::shared_ptr<DrillTarget> drill;
        if (m_options.drillData) {
            drill = std::make_shared<DrillTarget>();
            drill->group = true;
            drill->level = level + 1;
            drill->groupValues = m_groupKeys.mid(0, level + 1);
        }
        const GroupSpec& group = m_template.groups.at(level);
        if (group.header.present) {
            emitBand(group.header, ItemStyle::GroupHead, row, m_groupSums[level], drill, heightOf(ItemStyle::GroupHead));
        } else {
            BandSpec heading;
            CellSpec cell;
            cell.value = Expression::parse(group.by, m_template.path);
            cell.span = int(m_template.columns.size());
            heading.cells.append(cell);
            emitBand(heading, ItemStyle::GroupHead, row, m_groupSums[level], drill, heightOf(ItemStyle::GroupHead));
        }
    }
}

void ReportDocument::closeGroups(int downTo)
{
    for (int level = int(m_template.groups.size()) - 1; level >= downTo; --level) {
        const GroupSpec& group = m_template.groups.at(level);
        if (group.footer.present)
            emitBand(group.footer, ItemStyle::GroupFoot, m_previous, m_groupSums[level], nullptr, heightOf(ItemStyle::GroupFoot));
    }
}

void ReportDocument::readRow(const QVariantList& row)
{
    if (!m_hasPrevious) {
        openGroups(0, row);
    } else {
        for (int level = 0; level < m_template.groups.size(); ++level) {
            if (groupKey(level, row) != m_groupKeys.at(level)) {
                closeGroups(level);
                openGroups(level, row);
                break;
            }
        }
    }
    m_reportSums.add(m_summedFields, m_summedNames, row, m_rowCountColumn);
    for (Sums& sums : m_groupSums)
        sums.add(m_summedFields, m_summedNames, row, m_rowCountColumn);
    m_running.add(m_summedFields, m_summedNames, row, m_rowCountColumn);
    m_previous = row;
    m_hasPrevious = true;
    m_rowsRead += m_rowCountColumn >= 0 ? row.at(m_rowCountColumn).toLongLong() : 1;
    if (m_template.detailHidden || !m_template.detail.present)
        return;
    std::shared_ptr<DrillTarget> drill;
    if (m_options.drillData) {
        drill = std::make_shared<DrillTarget>();
        drill->fieldNames = m_detailNames;
        for (int column : m_detailNameColumns)
            drill->fieldValues << plainText(row.at(column)).trimmed();
    }
    emitBand(m_template.detail, ItemStyle::Detail, row, m_running, drill, heightOf(ItemStyle::Detail));
}

void ReportDocument::finish()
{
    if (m_hasPrevious)
        closeGroups(0);
    if (m_template.summary.present) {
        const QVariantList none;
        emitBand(m_template.summary, ItemStyle::Summary, m_hasPrevious ? m_previous : none, m_reportSums, nullptr,
                 heightOf(ItemStyle::Summary));
    }
    finishPage();
    m_complete = true;
    m_rows.finish();
}

bool ReportDocument::layoutSome(int rows)
{
    if (m_complete)
        return true;
    if (m_pages.empty())
        startPage();
    const int width = int(m_columns.size());
    for (int i = 0; i < rows; ++i) {
        if (!m_rows.next()) {
            if (m_rows.lastError().isValid())
                throw EngineError(m_rows.lastError().text());
            finish();
            return true;
        }
        QVariantList row;
        row.reserve(width);
        for (int column = 0; column < width; ++column)
            row.append(m_rows.value(column));
        readRow(row);
    }
    return false;
}

int ReportDocument::pageCount()
{
    while (!layoutSome(2000)) {
    }
    return int(m_pages.size());
}

const Page& ReportDocument::page(int index)
{
    // A page is ready once a later one has started, or the report is complete.
    while (!m_complete && index >= int(m_pages.size()) - 1)
        layoutSome(200);
    return m_pages.at(index);
}
