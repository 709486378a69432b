#pragma once
// Selection formulas: clauses such as {QorBranches.brn_num} = 2 or {view.column} like '*Main*'
// joined by "and" (or "or", with parentheses), compiled to a WHERE clause with bound values,
// so that nothing inside a formula can change what the query does.
#include <QString>
#include <QStringList>
#include <QVariantList>

struct CompiledFormula {
    QString where;       // empty: every record
    QVariantList values; // bound in order to the "?" of `where`
};

// `source` is the table or view the template reads; `columns` its columns; `like` the engine's
// operator for a like that ignores case (Dialect::likeIgnoringCase). Unknown tables or columns
// and formulas that do not parse are EngineErrors.
CompiledFormula compileFormula(const QString& formula, const QString& source, const QStringList& columns,
                               const QString& like = QStringLiteral("LIKE"));
