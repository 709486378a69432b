/*
 * Gives the running application its version, desktop entry name and window icon, which are set
 * before the first window. The icon collects one image file from each size folder under the icons
 * resource.
 */
#include "ProgramIdentity.h"

#include "ProgramInfo.h"

#include <QDirIterator>
#include <QGuiApplication>

QIcon programIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext())
        icon.addFile(sizes.next() + QStringLiteral("/qoraccounts.png"));
    return icon;
}

void presentAsInstalledProgram()
{
    QGuiApplication::setApplicationVersion(QLatin1String(ProgramVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopFileName));
    QGuiApplication::setWindowIcon(programIcon());
}
