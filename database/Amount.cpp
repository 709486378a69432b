/*
 * Keeps money as a whole count of ten-thousandths. parse() reads what a user typed in a locale
 * into that count, and fromDouble() takes stored values. format() writes it for people and
 * plainText() for statements. + and - refuse any result outside a range symmetric about zero, so
 * negation stays exact; the helpers in the anonymous namespace serve only parsing and formatting.
 */
#include "Amount.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 Largest = std::numeric_limits<qint64>::max(); // the smallest is -Largest

const QString TooLarge = QString::fromUtf8("The amount is too large\rالمبلغ أكبر من المسموح به");

bool isBidiMark(QChar c)
{
    const char16_t u = c.unicode();
    // These are invisible direction marks that right-to-left editing can leave in a field; they
    // are dropped before anything is read.
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool isSign(QChar c)
{
    return c == u'-' || c == u'+' || c == QChar(0x2212);
}

Amount::Parsed refused(const char* message)
{
    Amount::Parsed parsed;
    parsed.message = QString::fromUtf8(message);
    return parsed;
}

// Digits of the integer part may be grouped in thousands; a separator anywhere else means the
// text was not meant as this locale's number ("1,5" typed for one and a half).
bool groupsAreWellPlaced(const QList<int>& separatorsAt, int digitCount)
{
    // Positions are counts of integer digits before each separator. "12,345,678" gives 2 and 5
    // over 8 digits: 2 is within 1 to 3, the gap is 3, and 3 digits follow the last. "1,5" gives 1
    // over 2 digits and is refused.
    int previous = -1;
    for (const int at : separatorsAt) {
        const bool first = previous < 0;
        if ((first && (at < 1 || at > 3)) || (!first && at - previous != 3))
            return false;
        previous = at;
    }
    return previous < 0 || digitCount - previous == 3;
}

QString groupedDigits(const QString& digits, const QString& separator)
{
    QString out;
    const int count = int(digits.size());
    for (int i = 0; i < count; ++i) {
        // A separator goes where a multiple of three digits remains: "1234567" becomes 1,234,567.
        if (i > 0 && (count - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString inLocaleDigits(const QString& ascii, const QLocale& locale)
{
    const QString zero = locale.zeroDigit();
    // A locale whose zero is "0", or is not one character, keeps ASCII digits; otherwise each
    // digit is shifted by its distance from "0".
    if (zero.size() != 1 || zero == u"0")
        return ascii;
    QString out = ascii;
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9')
            c = QChar(zero.at(0).unicode() + (c.unicode() - u'0'));
    return out;
}

} // namespace

AmountOverflow::AmountOverflow() : std::overflow_error(TooLarge.toStdString()), m_text(TooLarge) {}

Amount Amount::fromDouble(double value)
{
    const double scaled = std::round(value * double(Scale));
    // std::round rounds halves away from zero; 9.2e18 stays below the qint64 limit, and NaN or
    // infinity fails isfinite.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw AmountOverflow();
    return fromTenThousandths(qint64(scaled));
}

Amount::Parsed Amount::parse(const QString& typed, const QLocale& locale)
{
    QString text;
    for (const QChar c : typed)
        if (!isBidiMark(c))
            text += c;
    text = text.trimmed();
    if (text.isEmpty())
        return refused("Enter an amount\rأدخل المبلغ");

    bool negative = false;
    int signs = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!isSign(text.at(i)))
            continue;
        // Only a sign at the very start is taken: a second sign, or one anywhere else, refuses the
        // text. Any sign but "+" makes the amount negative.
        if (++signs > 1 || i > 0)
            return refused("An amount has one sign, before its digits\rللمبلغ إشارة واحدة قبل أرقامه");
        negative = text.at(i) != u'+';
    }
    if (signs == 1)
        text = text.mid(1).trimmed();

    const QString point = locale.decimalPoint();
    const QString separator = locale.groupSeparator();
    // "." also counts as the point unless it is the locale's group separator; U+066B, the Arabic
    // decimal separator, always does.
    const bool dotIsPoint = separator != u".";
    QString whole, fraction;
    QList<int> separatorsAt;
    int points = 0;
    for (const QChar c : text) {
        // Any Unicode decimal digit becomes its ASCII digit, so later steps see only 0 to 9.
        if (c.isDigit()) {
            (points == 0 ? whole : fraction) += QChar(u'0' + c.digitValue());
        } else if (QString(c) == point || (dotIsPoint && c == u'.') || c == QChar(0x066B)) {
            ++points;
        } else if (QString(c) == separator && points == 0) {
            separatorsAt << int(whole.size());
        } else {
            return refused("The amount is not a number\rالمبلغ ليس رقماً");
        }
    }
    if (points > 1)
        return refused("An amount has one decimal point\rللمبلغ علامة عشرية واحدة فقط");
    // A lone point is refused, but ".5" is not.
    if (whole.isEmpty() && fraction.isEmpty())
        return refused("The amount is not a number\rالمبلغ ليس رقماً");
    if (!groupsAreWellPlaced(separatorsAt, int(whole.size())))
        return refused("The amount is not a number\rالمبلغ ليس رقماً");
    if (fraction.size() > Decimals)
        return refused("An amount has at most four decimals\rللمبلغ أربعة أرقام عشرية على الأكثر");

    qint64 count = 0;
    // The integer digits and four fraction digits are read as one number: "12.5" gives 125000.
    // Each step checks for overflow, so too many digits are refused rather than wrapped.
    for (const QChar digit : whole + fraction.leftJustified(Decimals, u'0')) {
        if (__builtin_mul_overflow(count, qint64(10), &count)
            || __builtin_add_overflow(count, qint64(digit.unicode() - u'0'), &count)) {
            Parsed parsed;
            parsed.message = TooLarge;
            return parsed;
        }
    }
    Parsed parsed;
    parsed.ok = true;
    parsed.tenThousandths = negative ? -count : count;
    return parsed;
}

QString Amount::format(int decimals, const QLocale& locale) const
{
    decimals = qBound(0, decimals, Decimals);
    qint64 unit = 1;
    for (int i = decimals; i < Decimals; ++i)
        unit *= 10;
    const quint64 magnitude = m_count < 0 ? 0 - quint64(m_count) : quint64(m_count);
    // With 123456 (12.3456) and two decimals, unit is 100, and (123456 + 50) / 100 gives 1235,
    // shown as 12.35. The magnitude is unsigned, so negating the count cannot overflow.
    const quint64 rounded = (magnitude + quint64(unit / 2)) / quint64(unit); // half away from zero
    quint64 shown = 1;
    for (int i = 0; i < decimals; ++i)
        shown *= 10;
    // Placeholders stand for the separator and the point while digits are converted; the locale's
    // own strings go in afterwards, untouched.
    QString ascii = groupedDigits(QString::number(rounded / shown), QStringLiteral("\x01"));
    if (decimals > 0)
        ascii += u'\x02' + QString::number(rounded % shown).rightJustified(decimals, u'0');
    QString out = inLocaleDigits(ascii, locale);
    out.replace(u'\x01', locale.groupSeparator()).replace(u'\x02', locale.decimalPoint());
    // A value that rounds to zero gets no sign: -0.001 at two decimals shows 0.00.
    return m_count < 0 && rounded != 0 ? locale.negativeSign() + out : out;
}

QString Amount::plainText() const
{
    const quint64 magnitude = m_count < 0 ? 0 - quint64(m_count) : quint64(m_count);
    QString out = QString::number(magnitude / quint64(Scale));
    // 125000 gives "12" and "5000", trimmed to 12.5; a whole amount gets no point.
    QString fraction = QString::number(magnitude % quint64(Scale)).rightJustified(Decimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return m_count < 0 ? u'-' + out : out;
}

Amount Amount::operator-() const
{
    return fromTenThousandths(-m_count); // the range is symmetric, so this never overflows
}

Amount Amount::operator+(Amount other) const
{
    qint64 sum = 0;
    // A sum equal to the qint64 minimum fits the type but not the range; it is refused too, so
    // negation stays possible.
    if (__builtin_add_overflow(m_count, other.m_count, &sum) || sum < -Largest)
        throw AmountOverflow();
    return fromTenThousandths(sum);
}

Amount Amount::operator-(Amount other) const
{
    return *this + -other;
}
