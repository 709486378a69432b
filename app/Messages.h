#pragma once
// Every box the program shows goes through the message service, so that tests can read
// the texts and answer the questions.
#include <QApplication>
#include <QString>

#include <utility>

class QWidget;

// The three answers to "Save changes?".
enum class SaveAnswer { Save, Discard, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void information(QWidget* parent, const QString& text); // OK box
    virtual bool confirm(QWidget* parent, const QString& text);     // Yes / No; true for Yes
    virtual void plain(QWidget* parent, const QString& text);       // OK box without a title
    virtual void error(QWidget* parent, const QString& text);       // the standard error box
    // Save / Discard / Cancel, the buttons in the language of the window that asks.
    virtual SaveAnswer askToSave(QWidget* parent, const QString& text);
};

MessageService& messages();
// Replaces the service (tests); nullptr restores the one that shows real boxes.
void installMessageService(MessageService* service);

// The plain box of a part that is not a number (account numbers, the number column of a list).
inline QString nonNumericPartMessage()
{
    return QString::fromUtf8("non numeric - غير رقمي");
}

// Without a screen (scripts, the headless platforms) nobody could answer a box: its text goes
// to the error stream and a question is answered No.
bool headless();

// The "\r" between the English and the Arabic sentence becomes a line break.
QString boxText(const QString& text);

// Runs one user action; a database error it does not handle reaches the standard error box
// and ends the action, never the program.
void reportUncaught(QWidget* parent);
template <class Action> void guarded(QWidget* parent, Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        reportUncaught(parent);
    }
}

// The application object: the last net for an error escaping an event handler.
class QorApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
