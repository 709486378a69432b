#pragma once
// Drives a window the way a user does: keys go to whatever has the focus.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

inline QWidget* focused(QWidget* window)
{
    // The window's own focus child, also while another window (a closed dialog) was active last.
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

inline void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(window), key, modifiers);
}

// One key event per character with its text (keyClicks cannot send Arabic letters).
inline void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &up);
    }
}

// Replaces the text of an edit by typing, as a user who selects all and types over it.
inline void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}
