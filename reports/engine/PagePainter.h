#pragma once
// Paints laid-out pages: one routine for the preview, the printer and the PDF writer.
#include "ReportDocument.h"
#include "ReportPage.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>

class QPainter;
class QPaintDevice;

// Texts shaped once and drawn as glyphs wherever they come again: a long report repeats its
// captions, names and amounts on page after page, and shaping is what drawing text costs.
// Kept by whoever paints many pages on one device; a painting without one shapes per page.
class ShapedTexts {
public:
    struct Shaped {
        QList<QGlyphRun> glyphs; // placed from the top-left corner of the item's rectangle
        bool clipped = false;    // the text reaches past its rectangle, as Qt would clip it
    };
    // Shapes are kept in two generations of this many: when the newer is full it becomes the
    // older and the oldest are dropped; a shape found in the older moves to the newer, so the
    // texts every page repeats stay while the one-off ones go.
    static constexpr int Generation = 5000;

    // `text` in `font` on `device`, placed in a rectangle of `size` as `align` says, shortened
    // with an ellipsis to the width unless `keepWhole`.
    const Shaped& shaped(const QFont& font, QPaintDevice* device, const QString& text, Qt::Alignment align,
                         bool rightToLeft, QSizeF size, bool keepWhole);

private:
    struct Key {
        QFont font;
        QString text;
        int align;
        bool rightToLeft;
        bool keepWhole;
        double width, height;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.text, key.font.pointSizeF(), key.font.bold(), key.align, key.width, key.height);
    }
    QHash<Key, Shaped> m_texts, m_older;
};

// Paints `page` with the painter's origin at the page's top-left corner and `scale` device
// pixels to a point. `highlight`, when given, is an item drawn on yellow (a find hit).
void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale,
               const PageItem* highlight = nullptr, ShapedTexts* shapedTexts = nullptr);
