// The selection formula: whatever a report window or a drill-down composes, and whatever a
// caller passes through the engine's formula step, compiles or is refused with an EngineError.
// A compiled formula's "?" and its values must agree: the statement binds them by position.
#include "EngineError.h"
#include "FuzzText.h"
#include "SelectionFormula.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QStringList columns = {
        QStringLiteral("ach_brn"), QStringLiteral("ach_typ"),  QStringLiteral("ach_num"), QStringLiteral("ach_dat"),
        QStringLiteral("acd_L1"),  QStringLiteral("acd_lvl1"), QStringLiteral("brn_eng"), QStringLiteral("acd_val")};
    const QString formula = fuzzText(data, size);
    for (const QString& like : {QStringLiteral("LIKE"), QStringLiteral("ILIKE")}) {
        try {
            const CompiledFormula compiled =
                compileFormula(formula, QStringLiteral("vwQorAccTransHedDet"), columns, like);
            if (compiled.where.count(u'?') != compiled.values.size())
                std::abort();
        } catch (const EngineError&) {}
    }
    return 0;
}
