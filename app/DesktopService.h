#pragma once
// Files and folders open with the desktop's default program through one service, so that tests
// can replace it with a recorder instead of starting programs.
#include <QString>

class DesktopService {
public:
    virtual ~DesktopService() = default;
    // Opens a file or a folder; false when the desktop could not.
    virtual bool open(const QString& path);
};

DesktopService& desktop();
// Replaces the service (tests); nullptr restores the one that asks the desktop.
void installDesktopService(DesktopService* service);
