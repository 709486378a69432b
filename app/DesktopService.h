#pragma once
// Files and folders open with the desktop's default program, and files are picked with the
// desktop's file dialog, through one service, so that tests can replace it with a recorder
// instead of starting programs and showing dialogs.
#include <QString>

class QWidget;

class DesktopService {
public:
    virtual ~DesktopService() = default;
    // Opens a file or a folder; false when the desktop could not.
    virtual bool open(const QString& path);
    // The file the user picked in the desktop's open dialog; empty when cancelled.
    virtual QString pickFile(QWidget* owner, const QString& caption, const QString& filter);
};

DesktopService& desktop();
// Replaces the service (tests); nullptr restores the one that asks the desktop.
void installDesktopService(DesktopService* service);
