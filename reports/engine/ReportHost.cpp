/*
 * Routes the engine's notices, preview errors, print dialog and save-file dialog through hooks the
 * program installs. Any hook left empty falls back to a plain message box or Qt's own dialog. The
 * hooks live in one function-local static, and installReportHost replaces them all at once.
 */
#include "ReportHost.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>

#include <exception>

namespace {

// Created empty on first use, so every call falls back to the plain box or dialog until hooks are
// installed.
ReportHost& host()
{
    static ReportHost installed;
    return installed;
}

// Rethrows to read the message of a standard exception; any other kind of error gets a fixed text.
QString textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return QString::fromStdString(known.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void installReportHost(ReportHost hooks)
{
    host() = std::move(hooks);
}

const ReportHost& installedReportHost()
{
    return host();
}

void reportNotice(QWidget* parent, const QString& text)
{
    if (host().notice)
        host().notice(parent, text);
    else
        QMessageBox::information(parent, QStringLiteral("Information"), text);
}

// Must run inside a catch handler, where std::current_exception holds the error being handled.
void reportUncaughtInPreview(QWidget* parent)
{
    if (host().uncaught)
        host().uncaught(parent);
    else
        QMessageBox::critical(parent, QStringLiteral("Error"), textOf(std::current_exception()));
}

bool reportPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (host().printDialog)
        return host().printDialog(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString reportSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter)
{
    if (host().saveFileName)
        return host().saveFileName(parent, caption, proposed, filter);
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without its suffix gets it before the dialog asks about replacing a file.
    dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    // The first file chosen, or an empty name when the dialog is cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
