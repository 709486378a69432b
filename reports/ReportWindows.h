#pragma once
// Puts the report windows on the main menu.
void registerReportWindows();
