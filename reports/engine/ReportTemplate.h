#pragma once
// A report template: an XML file (.rpt) naming one data source, the page header and footer,
// ruled columns, up to nine nested groups with header, footer and "continued" bands, a detail
// band, running totals and a closing summary. docs/report-templates.md describes every element.
//
// <report title="Branches" direction="ltr" orientation="portrait">
//   <source name="QorBranches" order="brn_key"><computed name="x" sql="..."/></source>
//   <parameter name="frDate" type="date"/>
//   <header><line>From {?frDate}</line></header>
//   <columns><column name="num" caption="No." width="12" align="leading" format="integer"/></columns>
//   <running name="balance" value="acd_dr - acd_cr" reset="acd_L1" seed="..."/>
//   <group by="acd_lvl1"><header><cell column="num" value="acd_lvl1"/></header><footer>...</footer></group>
//   <detail fields="ach_brn ach_srl"><cell column="num" value="brn_num" indent="lvl"/></detail>
//   <summary><cell column="num" text="Total"/></summary>
// </report>
#include "EngineError.h"
#include "Expression.h"

#include <QList>
#include <QPageSize>
#include <QString>

enum class CellAlign { Leading, Trailing, Center, Justify };
enum class CellFormat { Text, Integer, Amount, Date };

struct TemplateColumn {
    QString name;
    QString caption;
    double width = 10;
    CellAlign align = CellAlign::Leading;
    CellFormat format = CellFormat::Text;
};

struct TemplateCell {
    int column = 0; // index into the columns
    int span = 1;   // columns the cell covers
    Expression value;
    TextTemplate text;  // used when there is no value
    Expression indent;  // steps of indentation on the leading side
    Expression visible; // the cell prints only when this holds; empty: always
    CellFormat format = CellFormat::Text;
    CellAlign align = CellAlign::Leading;
    bool bold = false;
    bool boldGiven = false; // bold="false" sets a heading's cell in plain type
    bool wrap = false;      // the text wraps onto as many lines as it needs
    bool box = false;       // a frame around the cell
    bool blankZero = false; // a value of nought prints nothing
    double fontSize = 0;    // points; 0: the band's own size
    double top = 0;         // points below the band's top: a band of several lines
};

// A line, a box or an image placed in a band by columns, `top` points below the band's top.
struct TemplateShape {
    enum Kind { Line, Box, Image } kind = Line;
    int column = 0;
    int span = 1;
    double top = 0;
    double height = 0; // boxes and images; 0: down to the band's foot
    QString file;      // images: the file, found beside the template's folder
};

struct TemplateBand {
    bool present = false;
    QList<TemplateCell> cells;
    QList<TemplateShape> shapes;
    Expression visible; // the whole band prints only when this holds
    double height = 0;  // points at least; 0: one line of its style
};

struct TemplateGroup {
    QString by; // the column whose change starts a new group
    TemplateBand header;
    TemplateBand footer;
    TemplateBand continued; // repeats at the top of a page the group runs onto
    bool newPage = false;   // each group after the first starts a page
};

// A running total: each row adds `value` (when `condition` holds); it starts again from
// `seed` whenever a group of level `resetLevel` starts (0: once, at the report's start).
// With `perLevel`, it adds `perValue` once per group of that level instead, reckoned with the
// group's totals (the sum of the accounts' debit balances of a trial balance).
struct TemplateRunning {
    QString name;
    SumTerm term;
    int resetLevel = 0;
    Expression seed;
    int perLevel = 0;
    Expression perValue;
};

struct TemplateParameter {
    QString name;
    QString type; // text, number, date
    QString defaultValue;
};

struct ComputedColumn {
    QString name;
    QString sql; // may name parameters as :frDate
};

// A view that holds the source's lines already summed (per account and day, say): the same
// column names, the `summed` columns added up, and `lines` counting the lines behind each row.
// A report that shows only group totals reads it instead of the lines whenever its sums add up
// the same way over it.
// With `running` and `keys` too (DateBuckets.h), a report that reads the date only to compare it
// with given dates reads the running sums at those dates instead of every day.
struct TemplateTotals {
    QString view;
    QStringList summed;
    QString lines;
    QString running; // the view's columns, its sums kept running per key through each date
    QString keys;    // the view's columns but the date and the sums, one row per key
    QString unkeyed; // the view's rows whose key or date is null (no running sums are kept for them)
};

struct ReportTemplate {
    static constexpr int MaxGroups = 9;

    QString path;
    QString title;
    bool rightToLeft = false;
    bool landscape = false;
    QPageSize paper;            // the paper it names; none: the locale's
    bool standardHeader = true; // company, title and the header lines on each page
    bool standardFooter = true; // print date and page number at each page's foot
    bool columnCaptions = true;
    bool columnRules = true;
    QString source;
    QString order;
    QList<ComputedColumn> computed;
    TemplateTotals totals; // none when its view is empty
    QList<TemplateParameter> parameters;
    QList<TextTemplate> headerLines;
    TemplateBand pageHeader; // below the standard header, on every page
    TemplateBand pageFooter; // at every page's foot; its sums are the page's
    QList<TemplateColumn> columns;
    QList<TemplateRunning> runnings;
    QList<TemplateGroup> groups; // outermost first
    TemplateBand detail;
    bool detailHidden = false;
    QStringList detailFields; // fields a click on a detail line reports besides its cells'
    TemplateBand summary;

    // Reads and checks a template; a missing file or a fault is an EngineError naming the file
    // and the line.
    static ReportTemplate load(const QString& path);

    // Every band, in a fixed order.
    QList<const TemplateBand*> bands() const;
    // Fields read outside sums, every summed term, and the parameters named with "?".
    void collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameters) const;
    // Every field named anywhere, inside sums too.
    QStringList allFields() const;
    const TemplateParameter* parameter(const QString& name) const; // by name, case ignored
    const TemplateRunning* running(const QString& name) const;     // by name, case ignored
    // The refusal of a group by a name that is no column of the source (a parameter's, say).
    EngineError groupWithoutColumn(const TemplateGroup& group) const;
};
