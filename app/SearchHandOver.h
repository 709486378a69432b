#pragma once
// What a window hands to a pick dialog just before opening it.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QString>

extern QPointer<QLineEdit> SearchTargetEdit;         // receives the pick (edit mode)
extern QPointer<QAbstractItemView> SearchTargetGrid; // receives it in its current cell when SearchTargetKind is "Grid"
extern QString SearchTargetKind;
extern QString SearchSql; // number, Arabic name, English name
extern QString AccSearchSql;
extern int SearchNameOrder; // 2: start on the Arabic name; else the English name
extern bool SearchRightToLeft;

inline const QString GridTarget = QStringLiteral("Grid");
