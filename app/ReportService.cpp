/*
 * Holds the one report service that printing goes through. Until installReportService supplies an
 * engine, a fallback only shows an information box naming the template. It also has helpers that
 * quote text for selection formulas.
 */
#include "ReportService.h"

#include "Messages.h"

QString SelectionFormula;

namespace {

class NoEngine : public ReportService {
public:
    void run(QWidget* owner, const ReportRequest& request) override
    {
        messages().information(owner,
                               QStringLiteral("No report engine is available to print %1").arg(request.templatePath));
    }
};

NoEngine noEngine;
ReportService* current = &noEngine;

} // namespace

ReportService& reportService()
{
    return *current;
}

void installReportService(ReportService* service)
{
    // A null service brings back the fallback, so reportService() always has an object to
    // dereference.
    current = service ? service : &noEngine;
}

QString formulaText(const QString& value)
{
    QString escaped = value;
    // Doubling each quote keeps the value one literal: O'Neil becomes 'O''Neil'.
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString formulaLikeContains(const QString& searchText)
{
    QString pattern;
    // Example: 50%_a* becomes the pattern 50*?a\* and is returned as '*50*?a\**'.
    for (const QChar c : searchText) {
        if (c == u'%')
            pattern += u'*';
        else if (c == u'_')
            pattern += u'?';
        else if (c == u'*' || c == u'?' || c == u'\\')
            pattern += QString(u'\\') + c;
        else
            pattern += c;
    }
    return formulaText(u'*' + pattern + u'*');
}
