#include "ReportPage.h"

#include <QFont>

QString resolvePageFields(const PageItem& item, int pageNumber, int totalPages)
{
    if (!item.pageFields)
        return item.text;
    QString text = item.text;
    text.replace(PageNumberMarker, QString::number(pageNumber));
    text.replace(TotalPagesMarker,
                 totalPages > 0 ? QString::number(totalPages) : QStringLiteral("%1+").arg(pageNumber));
    return text;
}

double fontPoints(ItemStyle style)
{
    switch (style) {
    case ItemStyle::Company:
        return 12;
    case ItemStyle::Title:
        return 14;
    case ItemStyle::Subtitle:
        return 9;
    case ItemStyle::ColumnHead:
        return 9;
    case ItemStyle::GroupHead:
        return 9;
    case ItemStyle::GroupFoot:
        return 9;
    case ItemStyle::Summary:
        return 9.5;
    case ItemStyle::PageFoot:
        return 7.5;
    default:
        return 8.5;
    }
}

QFont reportFont(ItemStyle style, bool bold, double points, double dpi)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Naskh Arabic"),
                      QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF((points > 0 ? points : fontPoints(style)) * 72.0 / dpi);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Any letter spacing turns the optional ligatures off, so a PDF's text reads back as typed
    // ("ffi", never one ligature glyph); Arabic keeps the joining forms it cannot do without.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return font;
}
