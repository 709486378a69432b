// Dates as users type them (dates::fromDisplay, in the short formats of the program's
// locales) and as the report engine reads stored ones (dateOf, the date() function with the
// template's format). Whatever the text, a date or none; a date typed reads back from its
// display as the same date.
#include "Dates.h"
#include "EngineError.h"
#include "Expression.h"
#include "FuzzText.h"

#include <cstdlib>

namespace {

// A row whose every field holds `value`, with every parameter `format`.
class TextScope : public ExpressionScope {
public:
    TextScope(const QString& value, const QString& format, bool arabic)
        : m_value(value), m_format(format), m_arabic(arabic)
    {}
    QVariant field(const QString&) const override { return m_value; }
    QVariant parameter(const QString&) const override { return m_format; }
    QVariant sum(const QString&) const override { return {}; }
    QVariant running(const QString&) const override { return {}; }
    qint64 count() const override { return 0; }
    QVariant special(const QString&) const override { return {}; }
    bool rightToLeft() const override { return m_arabic; }

private:
    QString m_value;
    QString m_format;
    bool m_arabic;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QStringList formats = {
        QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("M/d/yyyy"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("dd.MM.yyyy"),
        QString::fromUtf8("d\u200F/M\u200F/yyyy"),
        QStringLiteral("d MMM yyyy"),
        QStringLiteral("dd-MMMM-yyyy"),
    };
    const FuzzInput input = fuzzChoiceAndText(data, size);
    SavedDateFormat = formats.at(input.choice % formats.size());
    const QDate typed = dates::fromDisplay(input.text);
    if (typed.isValid() && dates::fromDisplay(dates::toDisplay(typed)) != typed)
        std::abort();
    const QDate stored = dates::fromSqlText(input.text);
    if (stored.isValid() && dates::fromSqlText(dates::toSqlText(stored)) != stored)
        std::abort();
    dateOf(input.text);
    static const Expression withFormat = Expression::parse(QStringLiteral("date(d, ?format)"), QStringLiteral("fuzz"));
    static const Expression plain = Expression::parse(QStringLiteral("date(d)"), QStringLiteral("fuzz"));
    for (const bool arabic : {false, true}) {
        try {
            withFormat.evaluate(TextScope(QStringLiteral("2024/02/29"), input.text, arabic));
            plain.evaluate(TextScope(input.text, {}, arabic));
        } catch (const EngineError&) {}
    }
    return 0;
}
