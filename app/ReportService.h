#pragma once
// The way windows print: they compose a selection formula and name a template; the report
// engine, when the program has one, runs it into a preview.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

// The text in which every print routine composes the record selection formula before a run.
extern QString SelectionFormula;

struct ReportRequest {
    int instance = 1; // Crpe1 ... Crpe4 of the owner
    QString templatePath;
    QString formula;
    QList<QPair<QString, QVariant>> parameters; // by name, case ignored by the engine
    bool drillDown = false;                     // clicks in the preview raise drill events
    // For a window that answers detail clicks itself (a printed voucher opens its attachment):
    // the clicked line's field names and values and the template's path. Group clicks of such
    // a run do nothing.
    std::function<void(const QStringList& fieldNames, const QStringList& fieldValues, const QString& templatePath)>
        detailClicked;
};

class ReportService {
public:
    virtual ~ReportService() = default;
    virtual void run(QWidget* owner, const ReportRequest& request) = 0;
};

// Until an engine is installed, printing says so in a box.
ReportService& reportService();
void installReportService(ReportService* service);

// A quoted text inside a selection formula: 'O''Neil'.
QString formulaText(const QString& value);
// The like text of a formula that selects what a search by "column like '%text%'" found: the
// database's wildcards % and _ become the formula's * and ?, and the user's own * and ? are
// made plain.
QString formulaLikeContains(const QString& searchText);
