/*
 * Helpers shared by the report tests. dump turns a rendered document into text, one line per
 * printed row, each tagged with the style of its first item; linesOf then picks the lines of one
 * style. addVouchers seeds a small set of vouchers, and readFile and writeFile are thin QFile
 * wrappers.
 */
#pragma once
// What the report tests share: the voucher fixture, and a run's pages written out as text.
#include "Expression.h"
#include "ReportDocument.h"
#include "Store.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace {

inline QString styleName(ItemStyle style)
{
    // The enum's integer value is used as an index into these ten names. A style must therefore
    // convert to 0–9, and its name is whatever sits at that position.
    static const char* names[] = {"company", "title",  "subtitle", "columns", "group",
                                  "detail",  "footer", "summary",  "page",    "band"};
    return QLatin1String(names[int(style)]);
}

// Every page as lines of text: the items of one row, left to right, after their style; with
// `withBlanks`, cells that print nothing hold their place.
inline QString dump(ReportDocument& document, bool withBlanks = false)
{
    QString out;
    const int total = document.pageCount();
    for (int index = 0; index < total; ++index) {
        out += QStringLiteral("== page %1\n").arg(index + 1);
        QList<PageItem> items;
        // Only text items are kept. Empty texts are dropped unless `withBlanks` is set, in which
        // case they keep their column in the row.
        for (const PageItem& item : document.page(index).items)
            if (item.kind == PageItem::Text && (withBlanks || !item.text.isEmpty()))
                items << item;
        // Items whose tops round to the same pixel form one row, ordered left to right.
        // stable_sort keeps the document order for items at the same place.
        std::stable_sort(items.begin(), items.end(), [](const PageItem& a, const PageItem& b) {
            return qRound(a.rect.top()) != qRound(b.rect.top()) ? a.rect.top() < b.rect.top()
                                                                : a.rect.left() < b.rect.left();
        });
        // -1 means no row has started yet. Each new row starts a new line, prefixed by the style
        // of its leftmost item.
        int rowTop = -1;
        for (const PageItem& item : items) {
            if (qRound(item.rect.top()) != rowTop) {
                if (rowTop >= 0)
                    out += u'\n';
                rowTop = qRound(item.rect.top());
                out += styleName(item.style) + QStringLiteral(":");
            }
            // Page fields are resolved with the page number counted from 1 and the total page
            // count.
            out += QStringLiteral(" | ") + withoutIsolates(resolvePageFields(item, index + 1, total));
        }
        out += u'\n';
    }
    // Print timestamps such as "2016/03/31 14:05" become `<printed>`, so the dumps do not depend
    // on when the test ran.
    out.replace(QRegularExpression(QStringLiteral("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}")), QStringLiteral("<printed>"));
    return out;
}

inline void addVouchers(Connection& db)
{
    // Three 2016 vouchers and one dated 2017/01/01. Each header's ach_val equals its voucher's
    // total debit, and so equals its credit.
    db.execInTransaction({
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00010001000001', 1, 1, 1, 1, '2016/01/05 ', 100)",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00010001000002', 1, 1, 2, 2, '2016/02/10 ', 70.25)",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00020002000001', 2, 2, 1, 1, '2016/03/01 ', 10)",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00010001000003', 1, 1, 3, 3, '2017/01/01 ', 5)",
        "insert into QorAccTransDet values (1, 1, 1, 1, 1101, 0, 0, 0, 100, 0, 'cash in ', 0)",
        "insert into QorAccTransDet values (1, 1, 1, 2, 3101, 0, 0, 0, 0, 100, 'sales ', 0)",
        "insert into QorAccTransDet values (1, 1, 2, 1, 1101, 0, 0, 0, 50.25, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 2, 2, 4101, 1, 0, 0, 20, 0, 'salary ', 0)",
        "insert into QorAccTransDet values (1, 1, 2, 3, 3101, 0, 0, 0, 0, 70.25, ' ', 0)",
        "insert into QorAccTransDet values (2, 2, 1, 1, 1101, 0, 0, 0, 10, 0, ' ', 0)",
        "insert into QorAccTransDet values (2, 2, 1, 2, 3102, 0, 0, 0, 0, 10, 'service ', 0)",
        "insert into QorAccTransDet values (1, 1, 3, 1, 1101, 0, 0, 0, 5, 0, 'next year ', 0)",
        "insert into QorAccTransDet values (1, 1, 3, 2, 3101, 0, 0, 0, 0, 5, ' ', 0)",
    });
}

inline QString readFile(const QString& path)
{
    QFile file(path);
    // Returns an empty string when the file cannot be opened, so a missing file looks the same as
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    // Returns the path whether or not the write succeeded.
    return path;
}

// The texts of the lines of one style, as dump() writes them.
inline QStringList linesOf(const QString& dumped, const QString& style)
{
    // `style` is inserted into the pattern unescaped and anchored at the start of the line,
    // followed by the colon dump writes.
    return dumped.split(u'\n').filter(QRegularExpression(QStringLiteral("^%1:").arg(style)));
}

} // namespace
