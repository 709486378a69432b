// The Jet translation: every statement a window writes goes through it, with the literals a
// user typed inside. It must take any text; a literal passes through it unchanged.
#include "FuzzText.h"
#include "JetDialect.h"

#include <QRegularExpression>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString sql = fuzzText(data, size);
    translateJet(sql);
    translateJet(sql, QStringLiteral("ILIKE"), QStringLiteral("TEXT"));
    translateJet(sql, QStringLiteral("LIKE"), QStringLiteral("TEXT"));
    holdsSecondStatement(sql);
    // A statement without anything Jet spells differently comes out as it went in.
    static const QRegularExpression jetOnly(QStringLiteral("(?i)top|mod|like|&"));
    if (!sql.contains(jetOnly) && translateJet(sql) != sql)
        std::abort();
    return 0;
}
