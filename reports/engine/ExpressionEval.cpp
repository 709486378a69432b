// Evaluation of template expressions: values, operators and the functions.
#include "AmountWords.h"
#include "Expression.h"
#include "ExpressionNode.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Bool counts as whole, so true + 1 is the whole number 2.
bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    return isWholeNumber(value) || isAmount(value) || value.typeId() == QMetaType::Double
           || value.typeId() == QMetaType::Float;
}

// Null looks numeric, so beside a number it compares as zero: null = 0 is true.
bool looksNumeric(const QVariant& value)
{
    if (value.isNull() || isNumber(value))
        return true;
    bool valid = false;
    value.toString().trimmed().toDouble(&valid);
    return valid;
}

// Whole numbers stay whole while the result fits in 64 bits; past that they go on as doubles,
// as a sum past an amount's range does.
QVariant wholeArithmetic(const QString& op, qint64 left, qint64 right)
{
    qint64 result = 0;
    const bool overflowed = op == u"+"   ? __builtin_add_overflow(left, right, &result)
                            : op == u"-" ? __builtin_sub_overflow(left, right, &result)
                                         : __builtin_mul_overflow(left, right, &result);
    if (!overflowed)
        return result;
    const double a = double(left), b = double(right);
    return op == u"+" ? a + b : op == u"-" ? a - b : a * b;
}

// -x and abs(x) of the one whole number whose opposite has no 64-bit whole: a double.
QVariant wholeNegated(qint64 value)
{
    // Only qint64's minimum has no positive counterpart; its negation is the double 2^63.
    return value == std::numeric_limits<qint64>::min() ? QVariant(-double(value)) : QVariant(-value);
}

// Numbers meet as exact amounts where they can, so 0.1 + 0.2 equals 0.3.
QVariant exactly(double value)
{
    // Only magnitudes under 1e14 become Amounts; larger results stay doubles.
    if (std::fabs(value) < 1e14)
        return QVariant::fromValue(Amount::fromDouble(value));
    return value;
}

int compareValues(const QVariant& left, const QVariant& right)
{
    // Compares numerically only when one side really is a number and the other reads as one. So 10
    // against '9' gives 10 > 9, while the texts '10' and '9' compare as text and '10' sorts first.
    if ((isNumber(left) || isNumber(right)) && looksNumeric(left) && looksNumeric(right)) {
        // Two whole numbers compare as qint64, since doubles cannot tell neighbours apart near
        // 2^63.
        if (isWholeNumber(left) && isWholeNumber(right))
            return left.toLongLong() < right.toLongLong() ? -1 : left.toLongLong() > right.toLongLong() ? 1 : 0;
        const double a = numberOf(left), b = numberOf(right);
        if (std::fabs(a) < 1e14 && std::fabs(b) < 1e14) {
            const Amount x = amountOf(left), y = amountOf(right);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // Trimmed plain text compared by character code and with case, so 'a' <> 'A' holds.
    return QString::compare(plainText(left).trimmed(), plainText(right).trimmed());
}

QVariant arithmetic(const QString& op, const QVariant& left, const QVariant& right)
{
    // A null on one side only is read as zero, because null is not whole and amountOf(null) is
    // zero: 5 + null gives the Amount 5.
    if (left.isNull() && right.isNull())
        return {};
    const bool whole = isWholeNumber(left) && isWholeNumber(right);
    const bool exact = isAmount(left) || isAmount(right) || !whole;
    if (op == u"+" || op == u"-") {
        if (whole)
            return wholeArithmetic(op, left.toLongLong(), right.toLongLong());
        if (std::fabs(numberOf(left)) < 1e14 && std::fabs(numberOf(right)) < 1e14)
            return QVariant::fromValue(op == u"+" ? amountOf(left) + amountOf(right)
                                                  : amountOf(left) - amountOf(right));
        return op == u"+" ? numberOf(left) + numberOf(right) : numberOf(left) - numberOf(right);
    }
    if (op == u"*") {
        if (whole)
            return wholeArithmetic(op, left.toLongLong(), right.toLongLong());
        // Two plain doubles multiply as doubles; an Amount on either side makes the product exact
        // where exactly() allows it.
        return exact && (isAmount(left) || isAmount(right)) ? exactly(numberOf(left) * numberOf(right))
                                                            : QVariant(numberOf(left) * numberOf(right));
    }
    // Division always goes through doubles. 7 / 2 is the double 3.5, and becomes an Amount only
    // when one side is an Amount; a zero divisor gives null rather than an error.
    const double divisor = numberOf(right);
    if (divisor == 0)
        return {};
    const double quotient = numberOf(left) / divisor;
    return isAmount(left) || isAmount(right) ? exactly(quotient) : QVariant(quotient);
}

QVariant binary(const ExpressionNode& node, const ExpressionScope& scope)
{
    const QString& op = node.name;
    // and/or evaluate their right side only when the left side does not decide, as C++ && and ||
    // do.
    if (op == u"and")
        return truthOf(evaluateNode(*node.children.at(0), scope)) && truthOf(evaluateNode(*node.children.at(1), scope));
    if (op == u"or")
        return truthOf(evaluateNode(*node.children.at(0), scope)) || truthOf(evaluateNode(*node.children.at(1), scope));
    const QVariant left = evaluateNode(*node.children.at(0), scope);
    const QVariant right = evaluateNode(*node.children.at(1), scope);
    // Joins plain texts, so 1 & 'x' is "1x" and null adds nothing.
    if (op == u"&")
        return plainText(left) + plainText(right);
    if (op == u"=")
        return compareValues(left, right) == 0;
    if (op == u"<>")
        return compareValues(left, right) != 0;
    if (op == u"<")
        return compareValues(left, right) < 0;
    if (op == u"<=")
        return compareValues(left, right) <= 0;
    if (op == u">")
        return compareValues(left, right) > 0;
    if (op == u">=")
        return compareValues(left, right) >= 0;
    return arithmetic(op, left, right);
}

// Rounded half away from zero to `decimals` places, kept exact.
QVariant rounded(const QVariant& value, int decimals)
{
    // Whole numbers need no rounding and keep their type; anything else becomes an Amount.
    if (isWholeNumber(value))
        return value;
    decimals = qBound(0, decimals, Amount::Decimals);
    const Amount amount = amountOf(value);
    // step is how many of the smallest Amount units one kept decimal spans. Where Amount::Decimals
    // is 4, round(2.345, 2) has step 100 and turns 23450 into (23450 + 50) / 100 * 100 = 23500,
    // that is 2.35. Likewise -2.345 becomes -2.35, because the sign is set aside first.
    qint64 step = 1;
    for (int i = decimals; i < Amount::Decimals; ++i)
        step *= 10;
    // In unsigned magnitudes: rounding the largest amount up leaves the range, which is an overflow.
    const qint64 count = amount.tenThousandths();
    // Subtracting from zero in unsigned arithmetic negates even the smallest qint64 without signed
    // overflow.
    const quint64 magnitude = count < 0 ? 0 - quint64(count) : quint64(count);
    const quint64 result = (magnitude + quint64(step / 2)) / quint64(step) * quint64(step);
    if (result > quint64(std::numeric_limits<qint64>::max()))
        throw AmountOverflow();
    return QVariant::fromValue(Amount::fromTenThousandths(count < 0 ? -qint64(result) : qint64(result)));
}

// Month and day names in the report's language, always with Western digits.
QString formattedDate(const QDate& date, const QString& format, bool arabic)
{
    if (!arabic)
        return QLocale(QLocale::English).toString(date, format);
    // Month and day names come from this locale, and its Arabic-Indic digits U+0660 to U+0669 are
    // mapped one to one onto 0 to 9.
    QString text = QLocale(QLocale::Arabic, QLocale::SaudiArabia).toString(date, format);
    for (QChar& c : text)
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
    return text;
}

QVariant call(const ExpressionNode& node, const ExpressionScope& scope)
{
    const QString& name = node.name;
    // A conditional count is a term whose rows add one each, so it is read through sum() and
    // rounded to a whole number; without a condition, the scope's row count is used.
    if (name == u"count")
        return node.children.at(1) ? QVariant(qint64(std::llround(numberOf(scope.sum(node.termKey)))))
                                   : QVariant(scope.count());
    // sum and running read the scope's totals by key; their arguments are never evaluated here.
    if (name == u"sum")
        return scope.sum(node.termKey);
    if (name == u"running")
        return scope.running(node.termKey);
    QVariantList arguments;
    for (const auto& child : node.children)
        arguments << evaluateNode(*child, scope);
    // Past the last argument, argument() yields null.
    const auto argument = [&](int index) { return index < arguments.size() ? arguments.at(index) : QVariant(); };
    if (name == u"trim")
        return plainText(argument(0)).trimmed();
    if (name == u"abs") {
        const QVariant value = argument(0);
        // Null stays null, and negative whole numbers go through wholeNegated(); every other value
        // becomes an Amount's magnitude.
        if (value.isNull() || isWholeNumber(value))
            return value.isNull()           ? QVariant()
                   : value.toLongLong() < 0 ? wholeNegated(value.toLongLong())
                                            : QVariant(value.toLongLong());
        return QVariant::fromValue(Amount::fromTenThousandths(qAbs(amountOf(value).tenThousandths())));
    }
    // On a tie, min and max both return the first argument.
    if (name == u"min")
        return compareValues(argument(0), argument(1)) <= 0 ? argument(0) : argument(1);
    if (name == u"max")
        return compareValues(argument(0), argument(1)) >= 0 ? argument(0) : argument(1);
    // decimals defaults to 0 and is truncated to an int; rounded() then clamps it.
    if (name == u"round")
        return argument(0).isNull() ? QVariant()
                                    : rounded(argument(0), arguments.size() > 1 ? int(numberOf(argument(1))) : 0);
    if (name == u"amount") {
        // Uses two decimals by default, always in the English locale; a null value gives an empty
        // text.
        const int decimals = arguments.size() > 1 ? qBound(0, int(numberOf(argument(1))), Amount::Decimals) : 2;
        return argument(0).isNull() ? QString() : amountOf(argument(0)).format(decimals, QLocale(QLocale::English));
    }
    if (name == u"date") {
        const QDate date = dateOf(argument(0));
        // A value that is not a date is shown as its trimmed text rather than refused.
        if (!date.isValid())
            return plainText(argument(0)).trimmed();
        // A CSV scope's ISO format overrides any format the template gives.
        const QString format = scope.isoDates()       ? QStringLiteral("yyyy-MM-dd")
                               : arguments.size() > 1 ? plainText(argument(1))
                                                      : QStringLiteral("dd/MM/yyyy");
        return formattedDate(date, format, scope.rightToLeft());
    }
    if (name == u"words") {
        const QString language = plainText(argument(1)).trimmed().toLower();
        // An explicit 'ar' chooses Arabic and any other given language chooses English; when no
        // language is given, the report's direction decides.
        const bool arabic = language.isEmpty() ? scope.rightToLeft() : language == u"ar";
        return amountInWords(amountOf(argument(0)), arabic, plainText(argument(2)).trimmed(),
                             plainText(argument(3)).trimmed());
    }
    return {};
}

} // namespace

// A QDate passes through unchanged. Other values are tried as trimmed text against each format in
// turn and the first valid one wins, so a month written without a leading zero falls through to
// yyyy/M/d.
QDate dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const QString text = plainText(value).trimmed();
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyy/M/d"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return {};
}

QVariant ExpressionScope::fieldOf(const ExpressionNode& node) const
{
    return field(node.name);
}

QVariant evaluateNode(const ExpressionNode& node, const ExpressionScope& scope)
{
    switch (node.kind) {
    case ExpressionNode::Literal:
        return node.literal;
    case ExpressionNode::Field:
        return scope.fieldOf(node);
    case ExpressionNode::Parameter:
        return scope.parameter(node.name);
    case ExpressionNode::Special:
        return scope.special(node.name);
    case ExpressionNode::Negate: {
        const QVariant value = evaluateNode(*node.children.front(), scope);
        // Null stays null and a whole number uses wholeNegated(). Anything else under 1e14 becomes
        // a negated Amount, and larger values become a negated double.
        if (value.isNull())
            return {};
        if (isWholeNumber(value))
            return wholeNegated(value.toLongLong());
        return isAmount(value) || std::fabs(numberOf(value)) < 1e14 ? QVariant::fromValue(-amountOf(value))
                                                                    : QVariant(-numberOf(value));
    }
    case ExpressionNode::Not:
        return !truthOf(evaluateNode(*node.children.front(), scope));
    case ExpressionNode::Conditional:
        // Only the chosen branch is evaluated.
        return truthOf(evaluateNode(*node.children.at(0), scope)) ? evaluateNode(*node.children.at(1), scope)
                                                                  : evaluateNode(*node.children.at(2), scope);
    case ExpressionNode::Binary:
        return binary(node, scope);
    case ExpressionNode::Call:
        return call(node, scope);
    }
    return {};
}

// Null is false, and numbers are true when non-zero. A text that reads as a number is judged by
// that number, so '0' and ' 0.00 ' are false; any other text is true when non-empty after
// trimming, so 'no' is true.
bool truthOf(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isAmount(value))
        return !value.value<Amount>().isZero();
    if (isNumber(value))
        return numberOf(value) != 0;
    const QString text = value.toString().trimmed();
    bool numeric = false;
    const double number = text.toDouble(&numeric);
    return numeric ? number != 0 : !text.isEmpty();
}

bool isAmount(const QVariant& value)
{
    return value.typeId() == qMetaTypeId<Amount>();
}

Amount amountOf(const QVariant& value)
{
    if (isAmount(value))
        return value.value<Amount>();
    if (isWholeNumber(value)) {
        qint64 count = 0;
        // A whole number is scaled by Amount::Scale, and a result past qint64 throws
        // AmountOverflow rather than wrapping.
        if (__builtin_mul_overflow(value.toLongLong(), Amount::Scale, &count))
            throw AmountOverflow();
        return Amount::fromTenThousandths(count);
    }
    // Other values go through numberOf(), so a text that is not a number counts as zero.
    return value.isNull() ? Amount() : Amount::fromDouble(numberOf(value));
}

double numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        return isAmount(value) ? value.value<Amount>().toDouble() : value.toString().trimmed().toDouble();
    }
}

QString plainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (isAmount(value))
        return value.value<Amount>().plainText();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        // Whole doubles under 1e15 print as plain digits, so 3.0 prints as "3"; other values use
        // up to 15 significant digits, so 0.1 prints as 0.1.
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    // Booleans print as 1 and 0, matching how they count in arithmetic.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}
