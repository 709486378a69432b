#pragma once
// A whole run of a report in one call: the template, the selection formula, typed parameters,
// the program's connection and the run's options go in; the laid-out document comes out.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class Connection;
class DatabaseNames;
class ReportDocument;
class ReportTemplate;
struct TemplateParameter;

struct ReportRun {
    QString templatePath;
    QString formula; // the selection formula; empty selects every row
    // By name, case ignored. Values keep their type: a date as QDate, a number as qint64 (or
    // Amount, or double), a text as QString. A text is also taken for any kind and read as
    // that kind (a command line has nothing else); an empty date is the template's "no date".
    QList<QPair<QString, QVariant>> parameters;
    Connection* connection = nullptr; // the program's; the rows stream through it
    // The connection's tables, views and columns, when the caller keeps them between runs;
    // read afresh for the run otherwise.
    DatabaseNames* names = nullptr;
    QString companyName;    // printed at the top
    bool drillData = false; // items keep what a click on them means
    // Called once the run's query is composed and checked, before its rows are read: where a
    // caller lets go of what an earlier run showed.
    std::function<void()> beforeReading;
};

// Runs `run` and lays out its first pages. EngineError for a template, formula or data that
// cannot be read, ParameterError for an unknown parameter or a value its kind refuses.
std::unique_ptr<ReportDocument> runReport(const ReportRun& run);
// The same with the template already loaded (`run.templatePath` is not read again).
std::unique_ptr<ReportDocument> runReport(const ReportTemplate& report, const ReportRun& run);

// A parameter's value as the run binds it: dates as the book stores them (yyyy/MM/dd text, or
// empty for none), numbers as numbers, texts as texts. ParameterError for a value its declared
// kind refuses.
QVariant boundParameter(const TemplateParameter& declared, const QVariant& value);
QString unknownParameterText();
// A parameter's value written as text: a date as yyyy/MM/dd, anything else as Qt writes it.
QString parameterText(const QVariant& value);
