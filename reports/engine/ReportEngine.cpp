/*
 * Holds one report's settings between calls: template, connection, formula, parameters, and button
 * and drill flags. execute needs setReportName and setConnectionText first. It builds a ReportRun,
 * runs it into m_document and, when a preview is wanted, opens a ReportPreview bound to this
 * engine. Exports read m_document, so they need an earlier execute. closePreview releases the
 * preview and the run together, and it runs whenever a template, a connection or a new run
 * replaces them.
 */
#include "ReportEngine.h"

#include "DatabaseNames.h"
#include "EngineError.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "ReportPreview.h"
#include "ReportReading.h"
#include "Store.h"

#include <QUuid>

#include <QWidget>

ReportEngine::ReportEngine(const QString& name, QWidget* owner) : QObject(owner), m_owner(owner)
{
    setObjectName(name);
}

ReportEngine::~ReportEngine()
{
    closePreview();
}

void ReportEngine::closePreview()
{
    if (m_preview) {
        // It goes later, and is no longer this instance's: its going frees nothing here.
        disconnect(m_preview, nullptr, this, nullptr);
        m_preview->detach();
        m_preview->close();
        // The preview is deleted later from the event loop, not inside this call.
        m_preview->deleteLater();
    }
    m_preview = nullptr;
    // The run is freed even when no preview was open.
    m_document.reset();
}

void ReportEngine::reset()
{
    m_formula.clear();
    m_parameters.clear();
    // The template, the connection and the current run are left in place.
    m_printSetup = m_cancel = m_search = false;
    m_allowDrillDown = m_windowEvents = false;
}

void ReportEngine::setButtons(bool printSetup, bool cancel, bool search)
{
    m_printSetup = printSetup;
    m_cancel = cancel;
    m_search = search;
}

void ReportEngine::setDrillDown(bool allowDrillDown, bool windowEvents)
{
    m_allowDrillDown = allowDrillDown;
    m_windowEvents = windowEvents;
}

void ReportEngine::setReportName(const QString& templatePath)
{
    closePreview();
    // Releasing the old template first means m_template is empty while load runs, and stays empty
    // if load throws.
    m_template.reset();
    m_reportName = templatePath;
    m_template = std::make_unique<ReportTemplate>(ReportTemplate::load(templatePath));
}

void ReportEngine::setConnectionText(const QString& connectionText)
{
    // The same text on a live reading changes nothing, so the preview and the cached names stay.
    if (m_reading && connectionText == m_connectionText)
        return;
    closePreview(); // its rows come through the connection replaced
    m_connectionText = connectionText;
    // The names belonged to the old connection; execute rebuilds them on its next run.
    m_names.reset();
    // A fresh UUID makes this reading's name unique for each connection.
    m_reading =
        std::make_unique<ReportReading>(QStringLiteral("report-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_reading->setConnectionText(connectionText);
    QSqlDatabase database = m_reading->primary().database();
    m_reading->primary().dialect().prepareForReports(database);
}

void ReportEngine::setZoomPageWidth()
{
    // The preview always opens at page width.
}

void ReportEngine::setSelectionFormula(const QString& formula)
{
    m_formula = formula;
}

void ReportEngine::discardSavedData()
{
    m_document.reset();
}

const TemplateParameter& ReportEngine::declared(const QString& name) const
{
    const TemplateParameter* declared = m_template ? m_template->parameter(name) : nullptr;
    if (!declared)
        throw ParameterError(unknownParameterText());
    return *declared;
}

void ReportEngine::setParameter(const QString& name, const QVariant& value)
{
    const TemplateParameter& templateParameter = declared(name);
    boundParameter(templateParameter, value); // a value its kind refuses is refused at this step already
    // The value is stored under the template's name for the parameter, not under the name as
    // passed.
    m_parameters.insert(templateParameter.name, value);
}

QVariant ReportEngine::parameter(const QString& name) const
{
    const TemplateParameter& templateParameter = declared(name);
    // An unset parameter falls back to its declared default.
    return m_parameters.value(templateParameter.name, templateParameter.defaultValue);
}

QString ReportEngine::parameterValue(const QString& name) const
{
    return parameterText(parameter(name));
}

void ReportEngine::execute()
{
    if (!m_template)
        throw EngineError(QStringLiteral("No report template is set"));
    if (!m_reading)
        throw EngineError(QStringLiteral("The report is not logged on to a database"));
    ReportRun run;
    run.templatePath = m_reportName;
    run.formula = m_formula;
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        run.parameters.append({it.key(), it.value()});
    run.connection = &m_reading->forReading();
    // The standby's names are the book's: one look serves both.
    if (!m_names)
        m_names = std::make_unique<DatabaseNames>(m_reading->primary().database());
    run.names = m_names.get();
    run.companyName = m_companyName;
    run.drillData = windowEvents();
    // The old preview and run are freed before new rows are read, not after the new run exists.
    run.beforeReading = [this] { closePreview(); }; // each run replaces what the instance showed
    m_document = runReport(*m_template, run);
    if (m_previewShown) {
        m_preview = new ReportPreview(this, m_owner);
        // Closing the preview frees the run: its rows, pages and totals.
        connect(m_preview, &QObject::destroyed, this, [this] { m_document.reset(); });
        m_preview->show();
    }
}

bool ReportEngine::exportPdf(const QString& path, const ExportProgress& progress)
{
    if (!m_document)
        throw EngineError(QStringLiteral("Nothing to export: the report has not run"));
    return writePdf(*m_document, path, progress);
}

bool ReportEngine::exportCsv(const QString& path, const ExportProgress& progress)
{
    if (!m_document)
        throw EngineError(QStringLiteral("Nothing to export: the report has not run"));
    return writeCsv(*m_document, path, progress);
}

void ReportEngine::itemClicked(const DrillTarget& target, int fieldIndex)
{
    // Without window events, clicks are ignored.
    if (!windowEvents())
        return;
    if (target.group) {
        DrillGroupEvent event;
        event.level = target.level;
        event.groupValues = target.groupValues;
        emit drillGroup(this, event);
        return;
    }
    DrillDetailEvent event;
    event.fieldIndex = fieldIndex;
    // A target with no field names gives an empty list and a count of 0.
    event.fieldNames = target.fieldNames ? *target.fieldNames : QStringList();
    event.fieldCount = int(event.fieldNames.size());
    event.fieldValues = target.fieldValues;
    emit drillDetail(this, event);
}
