#pragma once
// Paints laid-out pages: one routine for the preview, the printer and the PDF writer.
#include "ReportDocument.h"
#include "ReportPage.h"

class QPainter;

// Paints `page` with the painter's origin at the page's top-left corner and `scale` device
// pixels to a point. `highlight`, when given, is an item drawn on yellow (a find hit).
void paintPage(QPainter& painter, const Page& page, int pageNumber, int totalPages, double scale,
               const PageItem* highlight = nullptr);
