#pragma once
// How the program shows itself to the desktop: the icon and name of its desktop entry.
#include <QIcon>

// The desktop entry's icon at every size it is drawn in (carried inside the program).
QIcon programIcon();
// The application's desktop entry, icon and version, before its first window.
void presentAsInstalledProgram();
