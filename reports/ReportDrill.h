#pragma once
// Drill-down from a report preview to the report behind the clicked figure: an account group
// to its trial balance or statement, a line to its voucher, a voucher to its attached PDF.
#include <QString>
#include <QStringList>

namespace drill {

// The clauses that select an account group clicked at `level` (1 = outermost) of a report
// grouped, from the outside in, by acd_lvl1, acd_lvl2, acd_L1, acd_L2, acd_L3, acd_L4, acd_C1,
// acd_C2, acd_C3. Thousands separators are taken out of the values first; a value that is not
// a whole number is refused (sql::NotANumber).
QString accountGroupClauses(const QStringList& groupValues, int level);

// The voucher of branch, type and number: "{...ach_brn} = 2 and {...ach_typ} = 1 and ...".
QString voucherClauses(const QString& branch, const QString& type, const QString& number);

} // namespace drill
