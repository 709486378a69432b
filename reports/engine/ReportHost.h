#pragma once
// What the engine asks of the program around it: a box for a notice and one for an error that
// a preview action raised. The engine knows no window code; the program installs hooks that
// go through its own message service, and without them plain boxes are shown.
#include <QString>

#include <functional>
#include <utility>

class QWidget;

struct ReportHost {
    std::function<void(QWidget* parent, const QString& text)> notice;
    // Called inside a catch block: it may rethrow to read the error.
    std::function<void(QWidget* parent)> uncaught;
};

// Replaces the hooks; an empty one keeps the plain box.
void installReportHost(ReportHost host);

void reportNotice(QWidget* parent, const QString& text);
void reportUncaughtInPreview(QWidget* parent);

// Runs one action of a preview; an error ends the action, never the program.
template <class Action>
void guardedInPreview(QWidget* parent, Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        reportUncaughtInPreview(parent);
    }
}
