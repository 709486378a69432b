#include "ReportHost.h"

#include <QMessageBox>

#include <exception>

namespace {

ReportHost& host()
{
    static ReportHost installed;
    return installed;
}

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

void reportNotice(QWidget* parent, const QString& text)
{
    if (host().notice)
        host().notice(parent, text);
    else
        QMessageBox::information(parent, QStringLiteral("Information"), text);
}

void reportUncaughtInPreview(QWidget* parent)
{
    if (host().uncaught)
        host().uncaught(parent);
    else
        QMessageBox::critical(parent, QStringLiteral("Error"), textOf(std::current_exception()));
}
