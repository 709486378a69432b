/*
 * Runs report requests on per-window engine instances. engineOf finds an engine by object name
 * among the owner's direct children, or makes it on first use. runReport takes the request's
 * instance, swaps in the request's own click handler and then applies the settings and executes.
 * installReportEngine registers a static service that forwards every run to runReport, with a host
 * that shows messages as information boxes.
 */
#include "ReportRunner.h"

#include "Globals.h"
#include "Messages.h"
#include "ReportEngine.h"
#include "ReportHost.h"
#include "SettingsStore.h"

#include <QWidget>

namespace {
class EngineService : public ReportService {
public:
    void run(QWidget* owner, const ReportRequest& request) override { runReport(owner, request); }
};
} // namespace

ReportEngine* engineOf(QWidget* owner, int number)
{
    const QString name = QStringLiteral("Crpe%1").arg(number);
    // Only direct children are searched, so a child window's own engines are never taken. Repeated
    // calls with the same number return the same object, so connections made on it stay in force
    // across runs.
    auto* engine = owner->findChild<ReportEngine*>(name, Qt::FindDirectChildrenOnly);
    return engine ? engine : new ReportEngine(name, owner);
}

void runSteps(ReportEngine& engine, const ReportRequest& request)
{
    engine.reset();
    engine.setButtons(true, true, true);
    engine.setDrillDown(request.drillDown, request.drillDown);
    engine.setReportName(request.templatePath);
    engine.setConnectionText(ConnectionText);
    engine.setCompanyName(settings::companyName());
    engine.setZoomPageWidth();
    engine.setSelectionFormula(request.formula);
    engine.discardSavedData();
    // Parameters are set after the formula and the saved-data discard, and execute comes last,
    // once every setting is in place.
    for (const auto& parameter : request.parameters)
        engine.setParameter(parameter.first, parameter.second);
    engine.execute();
}

// The request's own click handler lives on a guard object of the instance, replaced at every
// run, so a later run of the same instance never answers with an earlier run's handler.
void answerDetailClicks(ReportEngine& engine, const ReportRequest& request)
{
    const QString guardName = QStringLiteral("requestClicks");
    // Deleting the previous guard drops the lambdas connected with it as context, because Qt
    // disconnects a slot whose context object is destroyed. When the request has no handler, no
    // guard is left.
    delete engine.findChild<QObject*>(guardName, Qt::FindDirectChildrenOnly);
    if (!request.detailClicked)
        return;
    auto* guard = new QObject(&engine);
    guard->setObjectName(guardName);
    // While a request handler is installed, group clicks on this instance are cancelled.
    QObject::connect(&engine, &ReportEngine::drillGroup, guard,
                     [](ReportEngine*, DrillGroupEvent& event) { event.cancel = true; });
    QObject::connect(&engine, &ReportEngine::drillDetail, guard,
                     [answer = request.detailClicked](ReportEngine* clicked, DrillDetailEvent& event) {
                         answer(event.fieldNames, event.fieldValues, clicked->reportName());
                     });
}

ReportEngine* runReport(QWidget* owner, const ReportRequest& request)
{
    ReportEngine* engine = engineOf(owner, request.instance);
    answerDetailClicks(*engine, request);
    runSteps(*engine, request);
    return engine;
}

void installReportEngine()
{
    // Static, so the pointer handed to installReportService stays valid for the whole program.
    static EngineService service;
    installReportService(&service);
    installReportHost(
        {[](QWidget* parent, const QString& text) { messages().information(parent, text); }, &reportUncaught});
}
