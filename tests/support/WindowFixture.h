#pragma once
// What every window test starts from: a fresh installation started as the program starts it,
// the message recorder in place of real boxes, the English language, and the window under test,
// closed before the rest when the test ends.
#include "MessageRecorder.h"
#include "TestInstallation.h"

#include <QWidget>
#include <QtTest>

#include <memory>

class Connection;

class WindowFixture {
public:
    explicit WindowFixture(TestInstallation::Contents contents = TestInstallation::Empty);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    TestInstallation& installation() { return m_installation; }
    Connection& db() { return m_installation.db(); }
    MessageRecorder& messages() { return *m_messages; }

    // Opens a window as the menu does and waits until it takes keys; it replaces the one
    // opened before.
    template <class Window> Window* open()
    {
        m_window.reset();
        auto* window = new Window;
        m_window.reset(window);
        window->show();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window not active");
        return window;
    }

    // Closes the window opened last, with its connections and report instances.
    void closeWindow() { m_window.reset(); }

private:
    // Destroyed from the bottom up: the window before the recorder before the installation.
    TestInstallation m_installation;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_window;
};
