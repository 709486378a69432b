#pragma once
// Paints laid-out pages: one routine for the preview, the printer and the PDF writer.
#include "ReportDocument.h"
#include "ReportPage.h"

class QPainter;
class QPagedPaintDevice;

#include <functional>

// Paints `page` with the painter's origin at the page's top-left corner and `scale` device
// pixels to a point. `highlight`, when given, is an item drawn on yellow (a find hit).
void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale,
               const PageItem* highlight = nullptr);

// Lays out the whole report and sends every page to a printer; false when `progress` stopped it.
bool printPages(ReportDocument& document, QPagedPaintDevice& device, int resolution,
                const std::function<bool(int done, int total)>& progress = {});
