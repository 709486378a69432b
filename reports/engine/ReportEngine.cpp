#include "ReportEngine.h"

#include "EngineError.h"
#include "PagePainter.h"
#include "Printing.h"
#include "ReportPlan.h"
#include "ReportExport.h"
#include "ReportQuery.h"
#include "RowSource.h"
#include "SqlExpression.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "SelectionFormula.h"
#include "Store.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QUuid>

#include <optional>
#include <QWidget>

namespace {

// A grouped query reads most of the lines' indexes at random; the file is mapped into memory
// while it runs (reading page by page through a small cache costs more than the sums), and
// unmapped as soon as its few rows are read.
std::unique_ptr<RowSource> readAll(QSqlDatabase database, const SqlPiece& select)
{
    QSqlQuery pragma(database);
    pragma.exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
    auto rows = std::make_shared<std::vector<QVariantList>>();
    QStringList columns;
    {
        std::unique_ptr<RowSource> query = queryRows(database, select.sql, select.values);
        QVariantList row;
        while (query->next(row))
            rows->push_back(row);
        columns = query->columns();
    }
    pragma.exec(QStringLiteral("PRAGMA mmap_size = 0"));
    return memoryRows(columns, rows);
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
        // It goes later, and is no longer this instance's: its going frees nothing here.
        disconnect(m_preview, nullptr, this, nullptr);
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
    closePreview();   // its rows come through the connection replaced
    m_databaseFile = databaseFile;
    m_connection = std::make_unique<Connection>(QStringLiteral("report-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_connection->setConnectionText(QStringLiteral("Data Source=") + databaseFile);
    // Reports read far more than the windows: a larger page cache, still of a fixed size (a file
    // mapped into memory would count its whole length against the program).
    m_connection->query(QStringLiteral("PRAGMA cache_size = -8192"));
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
        throw ParameterError(unknownParameterText());
    if (declared->type == QLatin1String("number")) {
        bool valid = false;
        value.trimmed().toDouble(&valid);
        if (!valid)
            throw ParameterError(QStringLiteral("The value \"%1\" of parameter %2 is not a number").arg(value, declared->name));
    }
    // Dates are compared as yyyy/MM/dd text: any other text would quietly select the wrong lines.
    // Empty is the template's own "no date".
    if (declared->type == QLatin1String("date") && !value.trimmed().isEmpty()
        && !QDate::fromString(value.trimmed(), QStringLiteral("yyyy/MM/dd")).isValid())
        throw ParameterError(
            QStringLiteral("The value \"%1\" of parameter %2 is not a date written yyyy/MM/dd").arg(value, declared->name));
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

QMap<QString, QVariant> ReportEngine::parameterValues() const
{
    QMap<QString, QVariant> values;
    for (const ParameterSpec& declared : m_template->parameters) {
        const QString value = m_parameters.value(declared.name, declared.defaultValue);
        values.insert(declared.name, declared.type == QLatin1String("number") ? QVariant(value.toDouble()) : QVariant(value));
    }
    return values;
}

void ReportEngine::execute()
{
    if (!m_template)
        throw EngineError(QStringLiteral("No report template is set"));
    if (!m_connection)
        throw EngineError(QStringLiteral("The report is not logged on to a database"));
    const ReportTemplate& report = *m_template;

    ReportDocument::Options options;
    options.parameters = parameterValues();
    const ReportQuery query(m_connection->database(), report, m_formula, options.parameters);
    std::optional<SqlPiece> summed;
    if (report.detailHidden && !report.groups.isEmpty())
        summed = query.groupRows();
    // Shown lines under headings that print totals: the database sums those first.
    std::optional<SqlPiece> headTotals;
    const int depth = ReportPlan::headTotalDepth(report);
    if (!summed && depth > 0)
        headTotals = query.headingTotals(depth);
    const SqlPiece select = summed ? *summed : query.rows();

    options.companyName = m_companyName;
    options.page = reportPage(report);
    options.drillData = windowEvents();
    if (summed || headTotals) {
        options.rowCountColumn = ReportQuery::rowCountColumn();
        QStringList fields, parameters;
        QList<SumTerm> terms;
        report.collect(fields, terms, parameters);
        for (int i = 0; i < terms.size(); ++i)
            options.termColumns << ReportQuery::termColumn(i);
    }
    closePreview();   // each run replaces what the instance showed
    try {
        // Rows summed by the database are few (one per innermost group), so they are read at
        // once; any other report streams its rows.
        std::unique_ptr<RowSource> source = summed ? readAll(m_connection->database(), select)
                                                   : queryRows(m_connection->database(), select.sql, select.values);
        if (headTotals)
            options.headTotalRows = readAll(m_connection->database(), *headTotals);
        m_document = std::make_unique<ReportDocument>(report, std::move(source), options);
        m_document->layoutSome(200);
    } catch (const StoreError& error) {
        throw EngineError(QStringLiteral("%1: %2").arg(report.path, error.text()));
    }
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
