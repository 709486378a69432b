// The template expression language: a cell's value, a band's condition, a running total, a
// "Page {PageNumber}" text. Whatever the text, it parses or is refused with an EngineError,
// and a parsed expression evaluates over any row (numbers at the ends of their range, texts,
// dates, nulls) to a value or an EngineError or AmountOverflow, which a run reports. The sums
// the database would compute are composed too.
#include "Dialect.h"
#include "EngineError.h"
#include "Expression.h"
#include "FuzzText.h"
#include "SqlExpression.h"

#include <limits>

namespace {

// A row whose fields hold the values that stretch an evaluator: which one a field holds
// depends on its name only, so an input always meets the same row.
QVariant valueNamed(const QString& name)
{
    static const QVariantList values = {
        QVariant(),
        qint64(0),
        qint64(-1),
        std::numeric_limits<qint64>::max(),
        std::numeric_limits<qint64>::min(),
        1e300,
        -0.5,
        QVariant::fromValue(Amount::fromTenThousandths(std::numeric_limits<qint64>::max())),
        QVariant::fromValue(Amount::fromTenThousandths(-123456789)),
        QStringLiteral("2024/02/29"),
        QStringLiteral("  12.5 "),
        QString::fromUtf8("فرع"),
        QDate(1, 1, 1),
        true,
    };
    return values.at(int(qHash(name.toLower()) % quint64(values.size())));
}

class FuzzScope : public ExpressionScope {
public:
    explicit FuzzScope(bool arabic) : m_arabic(arabic) {}
    QVariant field(const QString& name) const override { return valueNamed(name); }
    QVariant parameter(const QString& name) const override { return valueNamed(u'?' + name); }
    QVariant sum(const QString& term) const override { return valueNamed(u'+' + term); }
    QVariant running(const QString& term) const override { return valueNamed(u'=' + term); }
    qint64 count() const override { return 3; }
    QVariant special(const QString& name) const override
    {
        return PageFields.contains(name) ? valueNamed(u'#' + name) : QVariant();
    }
    bool rightToLeft() const override { return m_arabic; }

private:
    bool m_arabic;
};

void evaluate(const Expression& expression)
{
    QStringList fields, parameters;
    QList<SumTerm> terms;
    expression.collect(fields, terms, parameters);
    expression.collectAllFields(fields);
    expression.fieldName();
    expression.usesPageFields();
    expression.usesSums();
    for (const bool arabic : {false, true}) {
        try {
            plainText(expression.evaluate(FuzzScope(arabic)));
            expression.isTrue(FuzzScope(arabic));
        } catch (const EngineError&) {
        } catch (const AmountOverflow&) {}
    }
    SqlContext context;
    context.columns = fields;
    for (const QString& parameter : parameters)
        context.parameters.insert(parameter.toLower(), valueNamed(u'?' + parameter));
    context.lineCount = QStringLiteral("lines");
    context.dialect = &Dialect::forDriver(QStringLiteral("QSQLITE"));
    for (const SumTerm& term : terms) {
        try {
            sqlOfTerm(term, context);
        } catch (const EngineError&) {}
        addsUpOverTotals(term, {QStringLiteral("acd_dr"), QStringLiteral("acd_cr")});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input = fuzzChoiceAndText(data, size);
    try {
        if (input.choice % 2 == 0) {
            evaluate(Expression::parse(input.text, QStringLiteral("fuzz")));
        } else {
            const TextTemplate text = TextTemplate::parse(input.text, QStringLiteral("fuzz"));
            for (const Expression& expression : text.expressions())
                evaluate(expression);
            text.evaluate(FuzzScope(input.choice & 2));
        }
    } catch (const EngineError&) {
    } catch (const AmountOverflow&) {}
    return 0;
}
