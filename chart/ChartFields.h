#pragma once
// What the chart window's source files share: reading its number fields and its tree nodes.
#include "SqlLiteral.h"

#include <QLineEdit>
#include <QTreeWidgetItem>

namespace chartfields {

constexpr int LevelRole = Qt::UserRole + 1; // a tree node's level, 1 to 6

inline QString text(const QLineEdit* edit)
{
    return edit->text().trimmed();
}

// A number field as it goes into a statement: an empty one counts as 0.
inline QString number(QLineEdit* edit)
{
    if (text(edit).isEmpty())
        edit->setText(QStringLiteral("0"));
    return sql::integer(text(edit));
}

inline qint64 value(const QLineEdit* edit)
{
    return text(edit).toLongLong();
}

inline int levelOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, LevelRole).toInt() : 0;
}

inline QString codeOf(const QTreeWidgetItem* node)
{
    return node->text(0).left(4);
}

inline QString numberOf(const QTreeWidgetItem* node)
{
    return QString::number(codeOf(node).toInt());
}

} // namespace chartfields
