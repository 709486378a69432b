#pragma once
// About Qor Accounts: the version, where the book is and on which engine, and the licence, in
// the language of the interface when it was opened.
#include "ConnectionSettings.h"

#include <QDialog>

class QLabel;

class TFQorAbout : public QDialog {
    Q_OBJECT
public:
    TFQorAbout(const ConnectionSettings& book, bool arabic, QWidget* parent = nullptr);

    static QString englishCaption();
    static QString arabicCaption();
    // The facts shown, one a line.
    static QString facts(const ConnectionSettings& book, bool arabic);

    QLabel* Facts;
};
