#pragma once
// Runs templates for the windows through their own engine instances (Crpe1 ... Crpe4).
#include "ReportService.h"

class ReportEngine;
class QWidget;

// The window's instance `Crpe<number>`, made on first use; it lives as long as the window.
ReportEngine* engineOf(QWidget* owner, int number);

// The run steps on an instance, on the installed database, for the request's template,
// formula and parameters.
void runSteps(ReportEngine& engine, const ReportRequest& request);
// The same on the window's instance of the request.
ReportEngine* runReport(QWidget* owner, const ReportRequest& request);

// Makes the report engine the program's way of printing.
void installReportEngine();
