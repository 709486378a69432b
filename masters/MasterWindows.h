#pragma once
// Puts the master windows on the main menu.
void registerMasterWindows();
