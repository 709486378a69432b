/*
 * Runs a report from template to laid-out document. Given parameters are checked against the
 * template's declarations and bound by kind, missing ones take defaults, and a ReportQuery
 * composes the statement. When the template hides its detail lines and has groups, the database's
 * per-group rows are read whole into memory; otherwise the rows stream, with any heading totals
 * read whole beside them. A StoreError while reading becomes an EngineError prefixed with the
 * template's path.
 */
#include "ReportRun.h"

#include "EngineError.h"
#include "Printing.h"
#include "ReportDocument.h"
#include "ReportPlan.h"
#include "ReportQuery.h"
#include "ReportTemplate.h"
#include "RowSource.h"
#include "Store.h"

#include <QDate>

#include <optional>

namespace {

const QString bookDateFormat = QStringLiteral("yyyy/MM/dd");

// Rows summed by the database are few (one per innermost group), so they are read at once,
// with the engine told that the read goes over most of the book.
std::unique_ptr<RowSource> readAll(Connection& connection, const SqlPiece& select)
{
    QSqlDatabase database = connection.database();
    connection.dialect().beginWideRead(database);
    auto rows = std::make_shared<std::vector<QVariantList>>();
    QStringList columns;
    {
        std::unique_ptr<RowSource> query = queryRows(database, select.sql, select.values);
        QVariantList row;
        while (query->next(row))
            rows->push_back(row);
        columns = query->columns();
    }
    connection.dialect().endWideRead(database);
    // The columns come from the query itself, so the in-memory rows keep its column names in
    // order.
    return memoryRows(columns, rows);
}

QVariant boundNumber(const TemplateParameter& declared, const QVariant& value)
{
    // Values that are not text, such as qint64 or double, pass through unchanged.
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString().trimmed();
    bool whole = false;
    // A whole number is tried first, so " 12 " binds as qint64 12, while "12.5" fails here and
    // binds as double 12.5.
    const qint64 number = text.toLongLong(&whole);
    if (whole)
        return number;
    bool valid = false;
    const double fraction = text.toDouble(&valid);
    // Text that is neither, such as "abc" or an empty string, is a ParameterError naming the
    // parameter.
    if (!valid)
        throw ParameterError(
            QStringLiteral("The value \"%1\" of parameter %2 is not a number").arg(value.toString(), declared.name));
    return fraction;
}

// Dates are compared as the book's yyyy/MM/dd text: any other text would quietly select the
// wrong lines. Empty is the template's own "no date".
QVariant boundDate(const TemplateParameter& declared, const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(bookDateFormat);
    const QString text = value.toString().trimmed();
    // Empty text skips the check and stays the template's "no date"; other text must parse as
    // yyyy/MM/dd.
    if (!text.isEmpty() && !QDate::fromString(text, bookDateFormat).isValid())
        throw ParameterError(QStringLiteral("The value \"%1\" of parameter %2 is not a date written yyyy/MM/dd")
                                 .arg(value.toString(), declared.name));
    return value.toString();
}

// A template's default is taken as written; a number without one is 0.
QVariant defaultParameter(const TemplateParameter& declared)
{
    // A blank number default would fail in boundNumber, since empty text parses as neither kind,
    // so it becomes 0 here instead.
    if (declared.type == QLatin1String("number") && declared.defaultValue.trimmed().isEmpty())
        return qint64(0);
    return boundParameter(declared, declared.defaultValue);
}

QMap<QString, QVariant> boundParameters(const ReportTemplate& report, const QList<QPair<QString, QVariant>>& given)
{
    QMap<QString, QVariant> values;
    // Each given name is looked up through report.parameter and stored under the declared name; a
    // name given twice keeps its last value, since QMap::insert replaces.
    for (const auto& [name, value] : given) {
        const TemplateParameter* declared = report.parameter(name);
        if (!declared)
            throw ParameterError(unknownParameterText());
        values.insert(declared->name, boundParameter(*declared, value));
    }
    // Declared parameters the caller left out take their defaults, so every declared name has a
    // value.
    for (const TemplateParameter& declared : report.parameters)
        if (!values.contains(declared.name))
            values.insert(declared.name, defaultParameter(declared));
    return values;
}

} // namespace

QVariant boundParameter(const TemplateParameter& declared, const QVariant& value)
{
    if (declared.type == QLatin1String("number"))
        return boundNumber(declared, value);
    if (declared.type == QLatin1String("date"))
        return boundDate(declared, value);
    // Any kind other than number or date binds as text.
    return value.toString();
}

QString unknownParameterText()
{
    return QStringLiteral("202:Parameter Name could not be found");
}

QString parameterText(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate ? value.toDate().toString(bookDateFormat) : value.toString();
}

std::unique_ptr<ReportDocument> runReport(const ReportRun& run)
{
    return runReport(ReportTemplate::load(run.templatePath), run);
}

std::unique_ptr<ReportDocument> runReport(const ReportTemplate& report, const ReportRun& run)
{
    // Without a connection the run fails before the template's names are read.
    if (!run.connection)
        throw EngineError(QStringLiteral("The report is not logged on to a database"));
    Connection& connection = *run.connection;
    ReportDocument::Options options;
    options.parameters = boundParameters(report, run.parameters);
    std::optional<DatabaseNames> namesOfRun;
    // The optional keeps the run's own names alive for the whole call when the caller keeps none.
    DatabaseNames& names = run.names ? *run.names : namesOfRun.emplace(connection.database());
    const ReportQuery query(names, report, run.formula, options.parameters);
    std::optional<SqlPiece> summed;
    // groupRows may give nothing when a sum needs the engine; the run then falls back to plain
    // rows.
    if (report.detailHidden && !report.groups.isEmpty())
        summed = query.groupRows();
    // Shown lines under headings that print totals: the database sums those first.
    std::optional<SqlPiece> headTotals;
    const int depth = ReportPlan::headTotalDepth(report);
    // Heading totals are asked for only when the rows are not already summed, and may also come
    // back empty.
    if (!summed && depth > 0)
        headTotals = query.headingTotals(depth);
    const SqlPiece select = summed ? *summed : query.rows();

    options.companyName = run.companyName;
    options.page = reportPage(report);
    options.drillData = run.drillData;
    if (summed || headTotals) {
        options.rowCountColumn = ReportQuery::rowCountColumn();
        QStringList fields, parameters;
        QList<SumTerm> terms;
        report.collect(fields, terms, parameters);
        // Term columns follow collect's order, the same order ReportQuery numbers its
        // termColumn(i) in.
        for (int i = 0; i < terms.size(); ++i)
            options.termColumns << ReportQuery::termColumn(i);
    }
    // Called only after composing succeeded, so a template or formula error leaves the caller's
    // earlier run untouched.
    if (run.beforeReading)
        run.beforeReading();
    try {
        // Rows summed by the database are read at once; any other report streams its rows.
        std::unique_ptr<RowSource> source =
            summed ? readAll(connection, select) : queryRows(connection.database(), select.sql, select.values);
        if (headTotals)
            options.headTotalRows = readAll(connection, *headTotals);
        auto document = std::make_unique<ReportDocument>(report, std::move(source), options);
        document->layoutSome(200);
        return document;
    } catch (const StoreError& error) {
        throw EngineError(QStringLiteral("%1: %2").arg(report.path, error.text()));
    }
}
