#pragma once
// Puts the chart window on the main menu.
void registerChartWindows();
