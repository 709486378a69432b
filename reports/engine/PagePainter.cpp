#include "PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <map>
#include <memory>
#include <tuple>

void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale,
               const PageItem* highlight)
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
    std::map<std::tuple<int, bool, double>, Face> faces;
    const auto faceOf = [&](const PageItem& item) -> Face& {
        Face& face = faces[{int(item.style), item.bold, item.fontSize}];
        if (!face.metrics) {
            face.font = reportFont(item.style, item.bold, item.fontSize, painter.device()->logicalDpiY());
            face.metrics = std::make_unique<QFontMetricsF>(face.font, painter.device());
        }
        return face;
    };
    bool penIsRule = true;
    const Face* currentFace = nullptr;
    QPen columnRule(QColor(0xb0, 0xb0, 0xb0));
    columnRule.setWidthF(0.4);
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::ColumnRule) {
            painter.setPen(columnRule);
            penIsRule = true;
            painter.drawLine(item.rect.topLeft(), item.rect.bottomLeft());
            continue;
        }
        if (item.kind == PageItem::Box) {
            painter.setPen(rule);
            penIsRule = true;
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            continue;
        }
        if (item.kind == PageItem::Image) {
            if (item.image) {
                const QSizeF size = QSizeF(item.image->size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                QRectF target(item.rect.topLeft(), size);
                if (item.align & Qt::AlignRight)
                    target.moveRight(item.rect.right());
                painter.drawImage(target, *item.image);
            }
            continue;
        }
        if (item.kind != PageItem::Text) {
            painter.setPen(rule);
            penIsRule = true;
            const double y = item.rect.top();
            painter.drawLine(QPointF(item.rect.left(), y), QPointF(item.rect.right(), y));
            if (item.kind == PageItem::DoubleLine)
                painter.drawLine(QPointF(item.rect.left(), y + 1.6), QPointF(item.rect.right(), y + 1.6));
            continue;
        }
        if (&item == highlight)
            painter.fillRect(item.rect, Qt::yellow);
        // Pen and font change only where they differ: a PDF records every change.
        if (penIsRule) {
            painter.setPen(Qt::black);
            penIsRule = false;
        }
        Face& face = faceOf(item);
        if (&face != currentFace) {
            painter.setFont(face.font);
            currentFace = &face;
        }
        QTextOption option(item.align);
        option.setTextDirection(item.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const QString resolved = resolvePageFields(item, pageNumber, totalPages);
        if (item.wrap) {
            option.setWrapMode(QTextOption::WordWrap);
            painter.drawText(item.rect, resolved, option);
            continue;
        }
        option.setWrapMode(QTextOption::NoWrap);
        const QString text =
            item.keepWhole ? resolved : face.metrics->elidedText(resolved, Qt::ElideRight, item.rect.width());
        painter.drawText(item.rect, text, option);
    }
    painter.restore();
}
