#pragma once
// Finding and clicking the chart tree's nodes by the beginning of their text.
#include <QTreeWidget>
#include <QtTest>

inline QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& beginning)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(beginning))
            return *it;
    return nullptr;
}

inline bool clickNode(QTreeWidget* tree, const QString& beginning)
{
    QTreeWidgetItem* node = findNode(tree, beginning);
    if (!node)
        return false;
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    return true;
}
