#pragma once
// The findings of a book check, in the language of the interface when the check ran: each
// broken rule with the keys of what breaks it.
#include "BookCheck.h"

#include <QWidget>

class QTableWidget;

class TFQorBookCheck : public QWidget {
    Q_OBJECT
public:
    TFQorBookCheck(const QList<BookFinding>& findings, bool arabic, QWidget* parent = nullptr);

    static QString englishCaption();
    static QString arabicCaption();
    // What the check says of a book without findings.
    static QString soundText(bool arabic);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};
