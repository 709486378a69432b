#include "DesktopService.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTextStream>
#include <QUrl>

namespace {

DesktopService defaultService;
DesktopService* currentService = &defaultService;

// Without a screen nobody would see the program that opens: the request goes to the error
// stream instead, as the message boxes do.
bool headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

bool DesktopService::open(const QString& path)
{
    if (headless()) {
        QTextStream(stderr) << "Open: " << path << Qt::endl;
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString DesktopService::pickFile(QWidget* owner, const QString& caption, const QString& filter)
{
    if (headless()) {
        QTextStream(stderr) << "Pick a file: " << caption << Qt::endl;
        return {};
    }
    return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
}

DesktopService& desktop()
{
    return *currentService;
}

void installDesktopService(DesktopService* service)
{
    currentService = service ? service : &defaultService;
}
