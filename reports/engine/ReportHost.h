#pragma once
// What the engine asks of the program around it: a box for a notice and one for an error that
// a preview action raised, the print dialog and the dialog that names a file to write. The
// engine knows no window code; the program installs hooks that go through its own message
// service, and without them plain boxes and Qt's own dialogs are shown.
#include <QString>

#include <functional>
#include <utility>

class QPrinter;
class QWidget;

struct ReportHost {
    std::function<void(QWidget* parent, const QString& text)> notice;
    // Called inside a catch block: it may rethrow to read the error.
    std::function<void(QWidget* parent)> uncaught;
    // True when the user chose to print, with the printer set as chosen.
    std::function<bool(QPrinter& printer, QWidget* parent)> printDialog;
    // The file chosen to write, starting from `proposed`; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)>
        saveFileName;
};

// Replaces the hooks; an empty one keeps the plain box or Qt's own dialog.
void installReportHost(ReportHost host);
const ReportHost& installedReportHost();

void reportNotice(QWidget* parent, const QString& text);
void reportUncaughtInPreview(QWidget* parent);
bool reportPrintDialog(QPrinter& printer, QWidget* parent);
QString reportSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter);

// Runs one action of a preview; an error ends the action, never the program.
template <class Action> void guardedInPreview(QWidget* parent, Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        reportUncaughtInPreview(parent);
    }
}
