// The bands of a CSV export: a line of plain values for each line of a band.
#include "ReportLayout.h"

#include <map>

// A band of several lines (cells placed by `top`) gives a CSV line for each, from the top down:
// a voucher heading that stacks its number, date, branch and description in the same columns
// keeps every one of them. Two cells on one line and column are both kept.
void Layouter::writeCsv(const TemplateBand& band, BandKind kind, int level, const BandScope& scope)
{
    QString kindText;
    switch (kind) {
    case BandKind::Header:
        kindText = QStringLiteral("group %1").arg(level + 1);
        break;
    case BandKind::Footer:
        kindText = QStringLiteral("footer %1").arg(level + 1);
        break;
    case BandKind::Detail:
        kindText = QStringLiteral("detail");
        break;
    case BandKind::Summary:
        kindText = QStringLiteral("summary");
        break;
    default:
        return;
    }
    const CsvLine empty{kindText, QStringList(m_plan.columnCount(), QString()),
                        QList<bool>(m_plan.columnCount(), false)};
    std::map<double, CsvLine> lines; // by their top
    for (const TemplateCell& cell : band.cells) {
        if (!cell.visible.isTrue(scope))
            continue;
        CsvLine& line = lines.try_emplace(cell.top, empty).first->second;
        const QString text = csvText(cell, scope);
        QString& place = line.cells[cell.column];
        line.numbers[cell.column] = place.isEmpty() && !cell.value.isEmpty()
                                    && (cell.format == CellFormat::Amount || cell.format == CellFormat::Integer);
        place = place.isEmpty() ? text : place + u' ' + text;
    }
    if (lines.empty())
        csvLine(empty); // the band still marks where its group begins or ends
    for (const auto& [top, line] : lines)
        csvLine(line);
}

QString Layouter::csvText(const TemplateCell& cell, const BandScope& scope) const
{
    if (cell.value.isEmpty())
        return withoutIsolates(cell.text.evaluate(scope));
    const QVariant value = cell.value.evaluate(scope);
    if (value.isNull() || (cell.blankZero && !truthOf(value)))
        return {};
    // Spreadsheets read plain numbers (no grouping, a point for the decimals) and ISO dates.
    if (cell.format == CellFormat::Amount)
        return amountOf(value).plainText();
    if (cell.format == CellFormat::Date) {
        const QDate date = dateOf(value);
        if (date.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return formatValue(value, cell.format);
}
