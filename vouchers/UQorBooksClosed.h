#pragma once
// The window that closes the books up to a date, or reopens them: the book's setting "Books
// closed up to". Each change asks first, naming the date, and is written only while the book
// still holds the setting the window showed (another user may have changed it meanwhile).
#include "FormWindow.h"

#include <QDate>

#include <memory>

class Connection;
class QLabel;
class QPushButton;

class TFQorBooksClosed : public FormWindow {
    Q_OBJECT
public:
    explicit TFQorBooksClosed(QWidget* parent = nullptr);
    ~TFQorBooksClosed() override;

    QLineEdit* Edit1;      // the date to close up to, typed in the user's format
    QLabel* LabState;      // what the book holds now
    QPushButton* BitClose; // close the books up to Edit1's date
    QPushButton* BitReopen;
    QPushButton* BitDoor;

    void FormShow() override;
    void BitCloseClick();
    void BitReopenClick();

protected:
    void entryChainEnded() override;

private:
    QPushButton* addButton(const QString& name, const QString& english, const QString& arabic);
    void changeTo(const QDate& wanted, const QString& question);
    void showState(const QDate& closedUpTo);

    std::unique_ptr<Connection> m_book;
    QDate m_shown; // the setting as last read or written: what a change expects to find
};
