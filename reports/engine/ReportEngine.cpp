#include "ReportEngine.h"

#include "EngineError.h"
#include "PagePainter.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "SelectionFormula.h"
#include "Store.h"

#include <QSqlRecord>
#include <QUuid>
#include <QWidget>

namespace {

const QString RowCountColumn = QStringLiteral("__rows");

// A report that shows only its groups needs one row per innermost group, summed by the
// database: amounts as exact ten-thousandths, and the number of rows behind each.
QString summedSelect(const ReportTemplate& report, const QString& rowsSelect)
{
    QStringList fields, summed, parameters;
    report.collect(fields, summed, parameters);
    QStringList items;
    for (const QString& field : fields)
        if (!summed.contains(field, Qt::CaseInsensitive))
            items << u'"' + field + u'"';
    for (const QString& field : summed)
        items << QStringLiteral("SUM(CAST(round(\"%1\" * 10000) AS INTEGER)) AS \"%1\"").arg(field);
    items << QStringLiteral("COUNT(*) AS \"%1\"").arg(RowCountColumn);
    QStringList groups;
    for (const GroupSpec& group : report.groups)
        groups << u'"' + group.by + u'"';
    return QStringLiteral("SELECT %1 FROM (%2) GROUP BY %3").arg(items.join(QStringLiteral(", ")), rowsSelect, groups.join(QStringLiteral(", ")));
}

} // namespace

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
        m_preview->detach();
        m_preview->close();
        m_preview->deleteLater();
    }
    m_preview = nullptr;
    m_document.reset();
}

void ReportEngine::reset()
{
    m_formula.clear();
    m_parameters.clear();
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
    m_template.reset();
    m_reportName = templatePath;
    m_template = std::make_unique<ReportTemplate>(ReportTemplate::load(templatePath));
}

void ReportEngine::setConnection(const QString& databaseFile, const QString& password)
{
    Q_UNUSED(password);   // the embedded database file has no password of its own
    if (m_connection && databaseFile == m_databaseFile)
        return;
    m_document.reset();
    m_databaseFile = databaseFile;
    m_connection = std::make_unique<Connection>(QStringLiteral("report-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_connection->setConnectionText(QStringLiteral("Data Source=") + databaseFile);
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

void ReportEngine::setParameter(const QString& name, const QString& value)
{
    const ParameterSpec* declared = m_template ? m_template->parameter(name) : nullptr;
    if (!declared)
        throw EngineError(unknownParameterText());
    if (declared->type == QLatin1String("number")) {
        bool valid = false;
        value.trimmed().toDouble(&valid);
        if (!valid)
            throw EngineError(QStringLiteral("The value \"%1\" of parameter %2 is not a number").arg(value, declared->name));
    }
    m_parameters.insert(declared->name, value);
}

QString ReportEngine::parameterValue(const QString& name) const
{
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    const ParameterSpec* declared = m_template ? m_template->parameter(name) : nullptr;
    if (!declared)
        throw EngineError(unknownParameterText());
    return declared->defaultValue;
}

void ReportEngine::execute()
{
    if (!m_template)
        throw EngineError(QStringLiteral("No report template is set"));
    if (!m_connection)
        throw EngineError(QStringLiteral("The report is not logged on to a database"));
    const ReportTemplate& report = *m_template;

    QStringList columns;
    try {
        const QSqlQuery probe = m_connection->query(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(report.source));
        for (int i = 0; i < probe.record().count(); ++i)
            columns << probe.record().fieldName(i);
    } catch (const StoreError& error) {
        throw EngineError(QStringLiteral("%1: the data %2 cannot be read: %3").arg(report.path, report.source, error.text()));
    }
    QString select = QStringLiteral("SELECT *");
    for (const ComputedColumn& computed : report.computed) {
        select += QStringLiteral(", (%1) AS \"%2\"").arg(computed.sql, computed.name);
        columns << computed.name;
    }
    const CompiledFormula formula = compileFormula(m_formula, report.source, columns);
    select += QStringLiteral(" FROM \"%1\"").arg(report.source);
    if (!formula.where.isEmpty())
        select += QStringLiteral(" WHERE ") + formula.where;
    const bool summedInDatabase = report.detailHidden && !report.groups.isEmpty();
    if (summedInDatabase)
        select = summedSelect(report, select);
    if (!report.order.isEmpty())
        select += QStringLiteral(" ORDER BY ") + report.order;

    ReportDocument::Options options;
    for (const ParameterSpec& declared : report.parameters) {
        const QString value = m_parameters.value(declared.name, declared.defaultValue);
        options.parameters.insert(declared.name, declared.type == QLatin1String("number") ? QVariant(value.toDouble()) : QVariant(value));
    }
    options.companyName = m_companyName;
    options.drillData = windowEvents();
    if (summedInDatabase)
        options.rowCountColumn = RowCountColumn;
    QSqlQuery rows;
    try {
        rows = m_connection->query(select, formula.values);
    } catch (const StoreError& error) {
        throw EngineError(QStringLiteral("%1: %2").arg(report.path, error.text()));
    }
    m_document = std::make_unique<ReportDocument>(report, std::move(rows), options);
    m_document->layoutSome(200);
    if (m_previewShown) {
        m_preview = new ReportPreview(this, m_owner);
        m_preview->show();
    }
}

void ReportEngine::exportPdf(const QString& path)
{
    if (!m_document)
        throw EngineError(QStringLiteral("Nothing to export: the report has not run"));
    writePdf(*m_document, path);
}

void ReportEngine::itemClicked(const DrillTarget& target, int fieldIndex)
{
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
    event.fieldNames = target.fieldNames ? *target.fieldNames : QStringList();
    event.fieldCount = int(event.fieldNames.size());
    event.fieldValues = target.fieldValues;
    emit drillDetail(this, event);
}
