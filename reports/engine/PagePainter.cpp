#include "PagePainter.h"

#include "EngineError.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <map>
#include <memory>

namespace {

double fontSize(ItemStyle style)
{
    switch (style) {
    case ItemStyle::Company: return 12;
    case ItemStyle::Title: return 14;
    case ItemStyle::Subtitle: return 9;
    case ItemStyle::ColumnHead: return 9;
    case ItemStyle::GroupHead: return 9;
    case ItemStyle::GroupFoot: return 9;
    case ItemStyle::Summary: return 9.5;
    case ItemStyle::PageFoot: return 7.5;
    default: return 8.5;
    }
}

// A font `points` high in page units, whatever the device's resolution.
QFont reportFont(const QPainter& painter, ItemStyle style, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans Arabic"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(fontSize(style) * 72.0 / painter.device()->logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale, const PageItem* highlight)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen rule(QColor(0x30, 0x30, 0x30));
    rule.setWidthF(0.6);
    // Fonts and their metrics by style and weight, made once per page.
    struct Face {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    std::map<int, Face> faces;
    const auto faceOf = [&](const PageItem& item) -> Face& {
        Face& face = faces[int(item.style) * 2 + (item.bold ? 1 : 0)];
        if (!face.metrics) {
            face.font = reportFont(painter, item.style, item.bold);
            face.metrics = std::make_unique<QFontMetricsF>(face.font, painter.device());
        }
        return face;
    };
    QPen columnRule(QColor(0xb0, 0xb0, 0xb0));
    columnRule.setWidthF(0.4);
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::ColumnRule) {
            painter.setPen(columnRule);
            painter.drawLine(item.rect.topLeft(), item.rect.bottomLeft());
            continue;
        }
        if (item.kind != PageItem::Text) {
            painter.setPen(rule);
            const double y = item.rect.top();
            painter.drawLine(QPointF(item.rect.left(), y), QPointF(item.rect.right(), y));
            if (item.kind == PageItem::DoubleLine)
                painter.drawLine(QPointF(item.rect.left(), y + 1.6), QPointF(item.rect.right(), y + 1.6));
            continue;
        }
        if (&item == highlight)
            painter.fillRect(item.rect, Qt::yellow);
        painter.setPen(Qt::black);
        Face& face = faceOf(item);
        painter.setFont(face.font);
        QTextOption option(item.align);
        option.setTextDirection(item.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        const QString text = face.metrics->elidedText(resolvePageFields(item, pageNumber, totalPages), Qt::ElideRight, item.rect.width());
        painter.drawText(item.rect, text, option);
    }
    painter.restore();
}

void printPages(ReportDocument& document, QPagedPaintDevice& device, int resolution)
{
    const int total = document.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        throw EngineError(QStringLiteral("Cannot start printing"));
    for (int index = 0; index < total; ++index) {
        if (index > 0)
            device.newPage();
        paintPage(painter, document.page(index), index + 1, total, resolution / 72.0);
    }
    painter.end();
}

void writePdf(ReportDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(document.reportTemplate().title);
    writer.setCreator(QStringLiteral("Qorim Accounts"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     document.reportTemplate().landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    printPages(document, writer, writer.resolution());
}
