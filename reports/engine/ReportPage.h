#pragma once
// Laid-out pages: positioned items that the preview, the printer and the PDF writer paint alike.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

enum class ItemStyle : quint8 {
    Company,
    Title,
    Subtitle,
    ColumnHead,
    GroupHead,
    Detail,
    GroupFoot,
    Summary,
    PageFoot,
    PageBand
};

// What a click on an item means: a group heading or a detail line.
struct DrillTarget {
    bool group = false;
    int level = 0;                                 // groups: 1 = outermost
    QStringList groupValues;                       // groups: outermost first, down to the clicked one
    std::shared_ptr<const QStringList> fieldNames; // detail: "{view.column}"
    QStringList fieldValues;                       // detail: as text
};

struct PageItem {
    // A column rule runs down rect's left edge; lines run along rect's top.
    enum Kind : quint8 { Text, Line, DoubleLine, ColumnRule, Box, Image };
    Kind kind = Text;
    ItemStyle style = ItemStyle::Detail;
    bool bold = false;
    bool rightToLeft = false; // direction of the text itself
    bool pageFields = false;  // holds the page number or page count markers
    bool wrap = false;        // the text wraps within rect
    bool keepWhole = false;   // a number: never shortened with an ellipsis
    Qt::Alignment align = Qt::AlignLeft;
    double fontSize = 0; // points; 0: the style's
    QRectF rect;         // points, page coordinates
    QString text;
    std::shared_ptr<const QImage> image;
    std::shared_ptr<const DrillTarget> drill;
    int fieldIndex = -1; // detail: the field this item shows
};

struct Page {
    QList<PageItem> items;
};

// Markers a page-field text holds until it is painted on a page of a known document.
inline const QString PageNumberMarker = QStringLiteral("\x01P");
inline const QString TotalPagesMarker = QStringLiteral("\x01T");
QString resolvePageFields(const PageItem& item, int pageNumber, int totalPages);

// Type sizes in points, and fonts of them for a device of `dpi` dots per inch.
double fontPoints(ItemStyle style);
QFont reportFont(ItemStyle style, bool bold, double points, double dpi);
