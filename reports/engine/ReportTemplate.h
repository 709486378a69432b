#pragma once
// A report template: an XML file (.rpt) naming one data source, the page header, ruled columns,
// up to nine nested groups with header and footer bands, a detail band and a closing summary.
//
// <report title="Branches" direction="ltr" orientation="portrait">
//   <source name="QorBranches" order="brn_key"><computed name="x" sql="..."/></source>
//   <parameter name="frDate" type="date"/>
//   <header><line>From {?frDate}</line></header>
//   <columns><column name="num" caption="No." width="12" align="leading" format="integer"/></columns>
//   <group by="acd_lvl1"><header><cell column="num" value="acd_lvl1"/></header><footer>...</footer></group>
//   <detail fields="ach_brn ach_srl"><cell column="num" value="brn_num" indent="lvl"/></detail>
//   <summary><cell column="num" text="Total"/></summary>
// </report>
#include "Expression.h"

#include <QList>
#include <QString>

enum class CellAlign { Leading, Trailing, Center };
enum class CellFormat { Text, Integer, Amount, Date };

struct ColumnSpec {
    QString name;
    QString caption;
    double width = 10;
    CellAlign align = CellAlign::Leading;
    CellFormat format = CellFormat::Text;
};

struct CellSpec {
    int column = 0;             // index into the columns
    int span = 1;               // columns the cell covers
    Expression value;
    TextTemplate text;          // used when there is no value
    Expression indent;          // steps of indentation on the leading side
    CellFormat format = CellFormat::Text;
    CellAlign align = CellAlign::Leading;
    bool bold = false;
};

struct BandSpec {
    bool present = false;
    QList<CellSpec> cells;
};

struct GroupSpec {
    QString by;                 // the column whose change starts a new group
    BandSpec header;
    BandSpec footer;
};

struct ParameterSpec {
    QString name;
    QString type;               // text, number, date
    QString defaultValue;
};

struct ComputedColumn {
    QString name;
    QString sql;
};

struct ReportTemplate {
    static constexpr int MaxGroups = 9;

    QString path;
    QString title;
    bool rightToLeft = false;
    bool landscape = false;
    QString source;
    QString order;
    QList<ComputedColumn> computed;
    QList<ParameterSpec> parameters;
    QList<TextTemplate> headerLines;
    QList<ColumnSpec> columns;
    QList<GroupSpec> groups;            // outermost first
    BandSpec detail;
    bool detailHidden = false;
    QStringList detailFields;           // fields a click on a detail line reports besides its cells'
    BandSpec summary;

    // Reads and checks a template; a missing file or a fault is an EngineError naming the file
    // and the line.
    static ReportTemplate load(const QString& path);

    // Every field and parameter the bands use, and the fields that are summed.
    void collect(QStringList& fields, QStringList& summed, QStringList& parameters) const;
    const ParameterSpec* parameter(const QString& name) const;   // by name, case ignored
};
