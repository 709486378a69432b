/*
 * Defines the shared values a window sets before opening a pick dialog.
 */
#include "SearchHandOver.h"

QPointer<QLineEdit> SearchTargetEdit;
QPointer<QAbstractItemView> SearchTargetGrid;
QString SearchTargetKind;
QString SearchSql;
QString AccSearchSql;
int SearchNameOrder = 3;
bool SearchRightToLeft = false;
