#pragma once
// The statements a run reads: the template's rows in its order, or its rows summed by the
// database per group, from the lines themselves or, when the template names a totals view and
// its sums add up the same way over it, from that view.
#include "DatabaseNames.h"
#include "DateBuckets.h"
#include "ReportTemplate.h"
#include "SelectionFormula.h"
#include "SqlExpression.h"

#include <QSqlDatabase>

#include <optional>

struct ReportTemplate;

class ReportQuery {
public:
    static QString rowCountColumn() { return QStringLiteral("__rows"); }
    static QString termColumn(int index) { return QStringLiteral("__t%1").arg(index); }

    // Reads the columns of the template's source (and of its totals view, when the database has
    // one) and compiles the selection formula against them; a source that cannot be read, or a
    // formula that does not fit it, is an EngineError. Every name the template gives (source,
    // totals view, columns, groups, order, formula fields) is written as `names` spells it.
    ReportQuery(DatabaseNames& names, const ReportTemplate& report, const QString& formula,
                const QMap<QString, QVariant>& parameters);

    // The columns and parameters the template's expressions see: the source's and the computed.
    const SqlContext& context() const { return m_context; }

    // The rows in the template's order. Computed columns are worked out only for the rows read,
    // after the sort, unless the order or the formula needs them first.
    SqlPiece rows() const;

    // The rows of a report that shows only its groups: one per innermost group, every field
    // the template shows, each sum as termColumn(i) in ten-thousandths and the number of lines
    // as rowCountColumn(), in the groups' order. Nothing when a sum holds what only the engine
    // computes.
    std::optional<SqlPiece> groupRows() const { return summed(int(m_report.groups.size()), true); }
    // The totals of the headings down to `depth` over shown lines: the group columns and the sums.
    std::optional<SqlPiece> headingTotals(int depth) const { return summed(depth, false); }
    // Whether groupRows() or headingTotals(depth) read the totals view.
    bool groupRowsFromTotals() const { return totalsServe(int(m_report.groups.size()), true).has_value(); }
    bool headingTotalsFromTotals(int depth) const { return totalsServe(depth, false).has_value(); }
    // Whether they read the running sums at the report's dates (DateBuckets.h).
    bool groupRowsFromRunningTotals() const
    {
        const int depth = int(m_report.groups.size());
        return bucketsServe(depth, true, totalsServe(depth, true)).has_value();
    }
    bool headingTotalsFromRunningTotals(int depth) const
    {
        return bucketsServe(depth, false, totalsServe(depth, false)).has_value();
    }

private:
    struct Source {
        QString from; // the FROM clause: the view, named as the template's source is
        QStringList columns;
        QVariantList values; // bound to the "?" of `from`
    };

    std::optional<SqlPiece> summed(int depth, bool everyField) const;
    bool readsOnlyGroups(const ComputedColumn& computed, int depth) const;
    QStringList shownColumns(int depth, bool everyField) const;
    QString groupOrder() const;
    QStringList summedColumns(int depth, bool everyField) const;
    QStringList computedNames() const;
    QList<ComputedColumn> computedAmong(const QStringList& names) const;
    QStringList totalsKeys() const;
    std::optional<CompiledFormula> totalsServe(int depth, bool everyField) const;
    // `totalsFormula`: totalsServe's answer for the same depth, worked out once by the caller.
    std::optional<Source> bucketsServe(int depth, bool everyField,
                                       const std::optional<CompiledFormula>& totalsFormula) const;
    SqlPiece plainSelect(const Source& source, const QStringList& columns, const QList<ComputedColumn>& computed,
                         const CompiledFormula& formula) const;
    SqlPiece computedOver(const SqlPiece& inner, const QList<ComputedColumn>& computed) const;

    const ReportTemplate& m_report;
    QString m_formulaText;
    QString m_like; // the engine's like that ignores case
    SqlContext m_context;
    QString m_source;     // the template's source as the database spells it
    QString m_order;      // the template's order, its columns quoted as the database spells them
    QStringList m_groups; // the groups' columns, likewise
    Source m_lines;
    std::optional<Source> m_totals;
    std::optional<RunningTotals> m_running;        // when the template names them and the book has them
    QString m_totalsLines;                         // the totals view's column counting the lines behind a row
    CompiledFormula m_formula;                     // over the source's columns and the computed
    std::optional<CompiledFormula> m_plainFormula; // over the source's columns alone, when it compiles
    QList<SumTerm> m_terms;
    QStringList m_fields; // read outside sums
};
