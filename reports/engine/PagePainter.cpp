/*
 * Draws a laid-out page item by item, and shapes single-line texts into glyph runs that
 * ShapedTexts keeps between calls. paintPage scales the painter and chooses a drawing for each
 * item kind: rules and boxes with a grey pen, images fitted into their rectangles, wrapped text
 * through drawText, and other text as cached glyph runs. ShapedTexts::shaped lays a text out once
 * and places it in a rectangle of the item's size. It records whether the text overflows, so
 * paintPage clips only then. Two hash generations bound the cache: a lookup tries the newer one,
 * then copies from the older one, and otherwise shapes the text afresh.
 */
#include "PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <map>
#include <tuple>

namespace {

// Where Qt puts a text it draws in a rectangle: a leading or trailing alignment turned for the
// text's direction, left when none is given.
Qt::Alignment visualAlignment(Qt::Alignment align, bool rightToLeft)
{
    // With no horizontal flag the text goes left; for example, AlignVCenter alone becomes
    // AlignVCenter | AlignLeft.
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    // Without AlignAbsolute, left and right mean leading and trailing, so in right-to-left text
    // they swap. AlignAbsolute is then set so that the result names a side of the page. Centred or
    // already absolute alignments pass unchanged.
    if (!(align & Qt::AlignAbsolute) && (align & (Qt::AlignLeft | Qt::AlignRight))) {
        if (rightToLeft)
            align ^= Qt::AlignLeft | Qt::AlignRight;
        align |= Qt::AlignAbsolute;
    }
    return align;
}

} // namespace

// One line laid out and placed in the rectangle as QPainter::drawText places it.
const ShapedTexts::Shaped& ShapedTexts::shaped(const QFont& font, QPaintDevice* device, const QString& text,
                                               Qt::Alignment align, bool rightToLeft, QSizeF size, bool keepWhole)
{
    Key key{font, text, int(align), rightToLeft, keepWhole, size.width(), size.height()};
    const auto known = m_texts.constFind(key);
    if (known != m_texts.constEnd())
        return *known;
    // The turnover happens before the insert below, so the returned reference always points into
    // m_texts; it stays valid only until a later call inserts again.
    if (m_texts.size() >= Generation) {
        m_older = std::move(m_texts);
        m_texts = {};
    }
    const auto older = m_older.constFind(key);
    // A hit in the older generation is copied into the newer one, so texts that every page repeats
    // survive the next turnover.
    if (older != m_older.constEnd())
        return m_texts[key] = *older;
    Shaped& shaped = m_texts[key];
    // An empty text, or one elided to nothing, is cached as an entry with no glyphs that is not
    // clipped.
    const QString shown = keepWhole ? text : QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, size.width());
    if (shown.isEmpty())
        return shaped;
    QTextLayout layout(shown, font, device);
    // The layout is always left-aligned at x 0. The requested alignment is applied afterwards by
    // shifting the glyphs, so the direction only orders the glyphs within the line.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A single line with a very large width, so the text is not broken.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const Qt::Alignment placed = visualAlignment(align, rightToLeft);
    // Vertical placement, for example: a rectangle 20 high and a text 12 high give a top of 4 for
    // AlignVCenter, 8 for AlignBottom, and 0 otherwise.
    const double height = line.ascent() + line.descent();
    const double top = placed & Qt::AlignBottom    ? size.height() - height
                       : placed & Qt::AlignVCenter ? (size.height() - height) / 2
                                                   : 0.0;
    // For example, a width of 60 in a rectangle 100 wide gives 40 for AlignRight, 20 for
    // AlignHCenter, and 0 otherwise.
    const auto leftOf = [&](double width) {
        return placed & Qt::AlignRight     ? size.width() - width
               : placed & Qt::AlignHCenter ? (size.width() - width) / 2
                                           : 0.0;
    };
    // The text is marked clipped when its placed box leaves the rectangle, as with a keepWhole
    // text wider than the rectangle or a font taller than it.
    shaped.clipped = !QRectF(QPointF(0, 0), size)
                          .contains(QRectF(leftOf(line.naturalTextWidth()), top, line.naturalTextWidth(), height));
    // Layout positions are relative to x 0; shifting them by the aligned origin makes each run
    // draw from the rectangle's top-left corner.
    const QPointF origin(leftOf(line.horizontalAdvance()), top);
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += origin;
        run.setPositions(positions);
        shaped.glyphs.append(run);
    }
    return shaped;
}

void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale,
               const PageItem* highlight, ShapedTexts* shapedTexts)
{
    // With no shared cache given, this local one serves a single page and is dropped on return.
    ShapedTexts ownTexts;
    ShapedTexts& shapedNow = shapedTexts ? *shapedTexts : ownTexts;
    // The save and restore around the whole page leave the caller's transform, pen and hints as
    // they were.
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen rule(QColor(0x30, 0x30, 0x30));
    rule.setWidthF(0.6);
    // Fonts by style and weight, made once per page.
    std::map<std::tuple<int, bool, double>, QFont> faces;
    // std::map nodes do not move on insertion, so a reference to a font stays valid while later
    // fonts are added.
    const auto faceOf = [&](const PageItem& item) -> const QFont& {
        const std::tuple<int, bool, double> key{int(item.style), item.bold, item.fontSize};
        auto face = faces.find(key);
        if (face == faces.end())
            face = faces.emplace(key, reportFont(item.style, item.bold, item.fontSize, painter.device()->logicalDpiY()))
                       .first;
        return face->second;
    };
    // Starts true so that the first text item sets the black pen.
    bool penIsRule = true;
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
                // The image keeps its aspect ratio and is anchored top-left, or top-right under
                // AlignRight. An item without an image draws nothing.
                const QSizeF size = QSizeF(item.image->size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                QRectF target(item.rect.topLeft(), size);
                if (item.align & Qt::AlignRight)
                    target.moveRight(item.rect.right());
                painter.drawImage(target, *item.image);
            }
            continue;
        }
        // Any other non-text kind is a rule along the rectangle's top; DoubleLine adds a second
        // rule 1.6 units lower.
        if (item.kind != PageItem::Text) {
            painter.setPen(rule);
            penIsRule = true;
            const double y = item.rect.top();
            painter.drawLine(QPointF(item.rect.left(), y), QPointF(item.rect.right(), y));
            if (item.kind == PageItem::DoubleLine)
                painter.drawLine(QPointF(item.rect.left(), y + 1.6), QPointF(item.rect.right(), y + 1.6));
            continue;
        }
        // The highlight is matched by address, so it must point into page.items.
        if (&item == highlight)
            painter.fillRect(item.rect, Qt::yellow);
        // The pen changes only where it differs: a PDF records every change.
        if (penIsRule) {
            painter.setPen(Qt::black);
            penIsRule = false;
        }
        const QFont& font = faceOf(item);
        // Page fields are resolved before shaping, so the cache keys on the text as it is shown on
        // this page.
        const QString resolved = resolvePageFields(item, pageNumber, totalPages);
        // Wrapped texts are not cached. Only this path sets the painter's font, because glyph runs
        // carry their own.
        if (item.wrap) {
            QTextOption option(item.align);
            option.setTextDirection(item.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            option.setWrapMode(QTextOption::WordWrap);
            painter.setFont(font);
            painter.drawText(item.rect, resolved, option);
            continue;
        }
        const ShapedTexts::Shaped& shaped = shapedNow.shaped(font, painter.device(), resolved, item.align,
                                                             item.rightToLeft, item.rect.size(), item.keepWhole);
        // IntersectClip keeps any clip the painter already has; the save and restore happen only
        // for overflowing texts.
        if (shaped.clipped) {
            painter.save();
            painter.setClipRect(item.rect, Qt::IntersectClip);
        }
        for (const QGlyphRun& run : shaped.glyphs)
            painter.drawGlyphRun(item.rect.topLeft(), run);
        if (shaped.clipped)
            painter.restore();
    }
    painter.restore();
}
