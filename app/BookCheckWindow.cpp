/*
 * Shows a book check's findings as a read-only two-column table with one row for each finding. The
 * first column holds the rule's text from bookRuleText, and the second holds the keys of what
 * breaks it, in English or Arabic as chosen at construction. A label above the table counts the
 * findings, and soundText gives the message for a check without findings.
 */
#include "BookCheckWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TFQorBookCheck::TFQorBookCheck(const QList<BookFinding>& findings, bool arabic, QWidget* parent)
    : QWidget(parent), m_table(new QTableWidget(int(findings.size()), 2, this))
{
    setObjectName(QStringLiteral("FQorBookCheck"));
    setWindowTitle(arabic ? arabicCaption() : englishCaption());
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto* summary = new QLabel(arabic ? QString::fromUtf8("الدفاتر غير سليمة: %1 من المخالفات").arg(findings.size())
                                      : QStringLiteral("The book is not sound: %1 findings").arg(findings.size()),
                               this);
    summary->setObjectName(QStringLiteral("Summary"));
    m_table->setObjectName(QStringLiteral("Findings"));
    m_table->setHorizontalHeaderLabels(arabic
                                           ? QStringList{QString::fromUtf8("القاعدة"), QString::fromUtf8("ما يخالفها")}
                                           : QStringList{QStringLiteral("Rule"), QStringLiteral("What breaks it")});
    // No edit triggers: the findings can be read but not changed.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    m_table->verticalHeader()->hide();
    // The rule column fits its text, and the keys column takes the remaining width and wraps.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < findings.size(); ++row) {
        const BookFinding& finding = findings.at(row);
        m_table->setItem(row, 0, new QTableWidgetItem(bookRuleText(finding.rule, arabic)));
        m_table->setItem(row, 1, new QTableWidgetItem(arabic ? finding.arabicKeys : finding.keys));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_table, 1);
    // A starting size only; the stretch factor gives the table all the height below the summary.
    resize(900, 420);
}

QString TFQorBookCheck::englishCaption()
{
    return QStringLiteral("Check the book");
}

QString TFQorBookCheck::arabicCaption()
{
    return QString::fromUtf8("فحص سلامة الدفاتر");
}

QString TFQorBookCheck::soundText(bool arabic)
{
    return arabic ? QString::fromUtf8("الدفاتر سليمة") : QStringLiteral("The book is sound");
}
