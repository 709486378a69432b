#pragma once
// How far the upgrade of a book made by an earlier version has come (its day totals summed from
// the voucher lines, which on a large book takes a while), with Cancel: the book then stays as
// it was and is brought up to date on a later start. Captions in the interface's language.
#include <QProgressDialog>

class TFQorBookUpgrade : public QProgressDialog {
    Q_OBJECT
public:
    explicit TFQorBookUpgrade(bool arabic, QWidget* parent = nullptr);

    // The upgrade's progress (UpgradeProgress): shows it, lets the program breathe, and answers
    // false once Cancel was pressed.
    bool step(qint64 doneLines, qint64 totalLines);

    static QString englishCaption();
    static QString arabicCaption();
    // What the program says when the upgrade was cancelled.
    static QString cancelledText();

signals:
    // After each step is shown, before Cancel is looked at.
    void stepShown(qint64 doneLines, qint64 totalLines);

private:
    bool m_arabic;
};
