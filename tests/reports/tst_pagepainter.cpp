// Texts drawn from shapes kept across pages land where Qt's own drawText puts them: the same
// alignment in either direction, the same ellipsis, the same clipping of a text too tall.
#include "PagePainter.h"
#include "ReportPage.h"

#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QTextOption>
#include <QtTest>

class TestPagePainter : public QObject {
    Q_OBJECT
private slots:
    void textsLandWhereDrawTextPutsThem_data();
    void textsLandWhereDrawTextPutsThem();
};

namespace {

// Every picture starts from the same 400 by 120 white page, so a rendering with no ink compares
// equal to blankPage() as a whole image.
QImage blankPage()
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// What Qt itself draws for the item: elided to the width unless kept whole.
QImage drawnByQt(const PageItem& item, double scale)
{
    QImage image = blankPage();
    QPainter painter(&image);
    // The scale is set before anything is drawn, so item.rect, given in page units, lands at twice
    // its size, the same scale paintPage is handed.
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The font is built for the image's own logical DPI, so point sizes turn into the same pixel
    // heights on both pictures.
    const QFont font = reportFont(item.style, item.bold, item.fontSize, image.logicalDpiY());
    painter.setFont(font);
    QTextOption option(item.align);
    option.setTextDirection(item.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    // The width is measured against the image device in unscaled page units, matching the rect
    // drawText receives; an amount marked keepWhole is drawn in full even if it overflows.
    const QString text = item.keepWhole
                             ? item.text
                             : QFontMetricsF(font, &image).elidedText(item.text, Qt::ElideRight, item.rect.width());
    painter.drawText(item.rect, text, option);
    return image;
}

// Draws a one-item page through paintPage; the caller's shapedTexts goes along, so a later call
// with the same cache can draw from the shape kept by an earlier one.
QImage drawnByPagePainter(const PageItem& item, double scale, ShapedTexts& shapedTexts)
{
    QImage image = blankPage();
    QPainter painter(&image);
    Page page;
    page.items = {item};
    paintPage(painter, page, 1, 1, scale, nullptr, &shapedTexts);
    return image;
}

// Where the ink is: glyphs placed a sixty-fourth of a point apart shade their edges a little
// differently, so pictures are compared by the box their dark pixels fill.
QRect inkOf(const QImage& image)
{
    // Starts as a null rect; uniting a null rect with a pixel yields that pixel, so the first dark
    // pixel opens the box, and an all-white image leaves it null.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool sameInk(const QImage& got, const QImage& expected)
{
    const QRect a = inkOf(got), b = inkOf(expected);
    // Each edge may differ by one pixel: a left edge at 41 against 42 passes, against 43 fails.
    if (qAbs(a.left() - b.left()) <= 1 && qAbs(a.right() - b.right()) <= 1 && qAbs(a.top() - b.top()) <= 1
        && qAbs(a.bottom() - b.bottom()) <= 1)
        return true;
    // Both boxes go to the log before failing, so the offset can be read from the test output.
    qWarning() << "drawn" << a << "where Qt draws" << b;
    return false;
}

} // namespace

void TestPagePainter::textsLandWhereDrawTextPutsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("keepWhole");
    QTest::addColumn<double>("height");
    const int middle = Qt::AlignVCenter;
    QTest::newRow("left") << "Account No." << int(Qt::AlignLeft | middle) << false << false << 14.0;
    QTest::newRow("right, an amount") << "1,234.50" << int(Qt::AlignRight | middle) << false << true << 14.0;
    QTest::newRow("centred") << "Journal Voucher" << int(Qt::AlignHCenter | middle) << false << false << 14.0;
    QTest::newRow("top, no vertical alignment") << "Serial: 21" << int(Qt::AlignLeft) << false << false << 20.0;
    QTest::newRow("bottom") << "Serial: 21" << int(Qt::AlignRight | Qt::AlignBottom) << false << false << 20.0;
    // Without AlignAbsolute, AlignLeft means the leading edge, which for right-to-left text is the
    // right side.
    QTest::newRow("leading, right to left")
        << QString::fromUtf8("الصندوق الرئيسي") << int(Qt::AlignLeft | middle) << true << false << 14.0;
    // AlignAbsolute keeps AlignRight on the physical right whatever the direction.
    QTest::newRow("absolute right, right to left")
        << QString::fromUtf8("رقم الحساب") << int(Qt::AlignRight | Qt::AlignAbsolute | middle) << true << false << 14.0;
    QTest::newRow("shortened with an ellipsis") << "A description far too long for the narrow column it is printed in"
                                                << int(Qt::AlignLeft | middle) << false << false << 14.0;
    // A height of 5 is smaller than one line of the report font.
    QTest::newRow("too tall: clipped") << "Clipped" << int(Qt::AlignLeft | middle) << false << false << 5.0;
}

void TestPagePainter::textsLandWhereDrawTextPutsThem()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, keepWhole);
    QFETCH(double, height);
    PageItem item;
    item.text = text;
    item.align = Qt::Alignment(align);
    item.rightToLeft = rightToLeft;
    item.keepWhole = keepWhole;
    // The fractional origin lands at (41, 20.5) at scale 2, so vertical placement falls on a half
    // pixel.
    item.rect = QRectF(20.5, 10.25, 150, height);
    const double scale = 2.0;
    ShapedTexts shapedTexts;
    const QImage expected = drawnByQt(item, scale);
    // Guards the comparison: two blank pictures both have null ink boxes, which sameInk would
    // accept.
    QVERIFY(expected != blankPage());
    // This first draw shapes the text and leaves the shape in shapedTexts for the next one.
    QVERIFY(sameInk(drawnByPagePainter(item, scale, shapedTexts), expected));
    // Drawn again from the kept shape, elsewhere on the page.
    item.rect.translate(30, 40);
    // The kept shape must follow the moved rect, and is compared with a fresh Qt drawing at the
    // new place.
    QVERIFY(sameInk(drawnByPagePainter(item, scale, shapedTexts), drawnByQt(item, scale)));
}

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
