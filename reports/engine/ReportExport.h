#pragma once
// PDF and CSV files of a run, written page by page (or band by band) without keeping the
// report in memory. A file appears whole or not at all.
#include <QString>

#include <functional>

class ReportDocument;

// Told how far an export is (`done` of `total`, 0 when not yet known); returns false to stop.
using ExportProgress = std::function<bool(int done, int total)>;

bool writePdf(ReportDocument& document, const QString& path, const ExportProgress& progress = {});
// One line per band as the report groups them: its kind ("group 1", "detail", "footer 1",
// "summary"), then the text of each column; amounts as plain numbers.
bool writeCsv(ReportDocument& document, const QString& path, const ExportProgress& progress = {});
