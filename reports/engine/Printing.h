#pragma once
// The paper a report is laid out on, and printing it: the printer is given the report's page
// layout and its title for the job's name; the pages go out laid out for the paper the printer
// holds, and only those of the range chosen in the print dialog.
#include "ReportExport.h"

#include <QLocale>
#include <QPageLayout>

class QPrinter;
class ReportDocument;
struct ReportTemplate;

// The paper of a report whose template names none: Letter in the countries that use it,
// A4 everywhere else.
QPageSize localePaper(const QLocale& locale);
// The page a run of `report` is laid out on: the paper it names, or the locale's, turned as it
// says.
QPageLayout reportPage(const ReportTemplate& report, const QLocale& locale = QLocale());
// A page's size in points, turned.
QSizeF pagePoints(const QPageLayout& page);

// Before the print dialog opens: the report's orientation, its paper when it names one, the
// title as the job's name.
void preparePrinter(QPrinter& printer, const ReportDocument& document);
// After the dialog: the pages chosen there, laid out for the printer's paper. False when
// `progress` stopped the job, which is then withdrawn.
bool printReport(ReportDocument& document, QPrinter& printer, const ExportProgress& progress = {});
