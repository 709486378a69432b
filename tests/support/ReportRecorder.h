#pragma once
// Stands in for the report engine: keeps what windows asked to print.
#include "ReportService.h"

#include <QList>

class ReportRecorder : public ReportService {
public:
    ReportRecorder() { installReportService(this); }
    ~ReportRecorder() override { installReportService(nullptr); }
    void run(QWidget*, const ReportRequest& request) override { requests.append(request); }
    QList<ReportRequest> requests;
};
