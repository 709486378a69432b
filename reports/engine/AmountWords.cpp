#include "AmountWords.h"

#include <QStringList>

namespace {

const char* const EnglishOnes[] = {"",         "one",     "two",     "three",     "four",     "five",    "six",
                                   "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                   "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const EnglishTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                   "fifty", "sixty", "seventy", "eighty", "ninety"};
const char* const EnglishScales[] = {"", "thousand", "million", "billion", "trillion"};

QString englishBelowThousand(int n)
{
    QStringList words;
    if (n >= 100)
        words << QLatin1String(EnglishOnes[n / 100]) + QStringLiteral(" hundred");
    n %= 100;
    if (n >= 20)
        words << QLatin1String(EnglishTens[n / 10]) + (n % 10 ? u'-' + QLatin1String(EnglishOnes[n % 10]) : QString());
    else if (n > 0)
        words << QLatin1String(EnglishOnes[n]);
    return words.join(u' ');
}

QString english(qint64 n)
{
    if (n == 0)
        return QStringLiteral("zero");
    QStringList groups;
    for (int scale = 0; n > 0; ++scale, n /= 1000) {
        const int part = int(n % 1000);
        if (part)
            groups.prepend(englishBelowThousand(part)
                           + (scale ? u' ' + QLatin1String(EnglishScales[scale]) : QString()));
    }
    return groups.join(u' ');
}

// A counted noun with the forms Arabic gives it by the count: ريال واحد, ريالان, ثلاثة ريالات,
// أحد عشر ريالاً, مائة ريال. The words of thousands and millions are counted the same way.
struct ArabicNoun {
    QString singular;   // after one, and after a hundred, a thousand or a million
    QString dual;       // two
    QString plural;     // three to ten
    QString accusative; // eleven to ninety-nine
    bool feminine = false;
    bool scale = false; // a thousand is "ألف" alone, never "ألف واحد"
};

ArabicNoun arabicNoun(const char* singular, const char* dual, const char* plural, const char* accusative,
                      bool feminine = false, bool scale = false)
{
    return {QString::fromUtf8(singular),
            QString::fromUtf8(dual),
            QString::fromUtf8(plural),
            QString::fromUtf8(accusative),
            feminine,
            scale};
}

const ArabicNoun& arabicScale(int scale)
{
    static const ArabicNoun scales[] = {{},
                                        arabicNoun("ألف", "ألفان", "آلاف", "ألفاً", false, true),
                                        arabicNoun("مليون", "مليونان", "ملايين", "مليوناً", false, true),
                                        arabicNoun("مليار", "ملياران", "مليارات", "ملياراً", false, true),
                                        arabicNoun("تريليون", "تريليونان", "تريليونات", "تريليوناً", false, true)};
    return scales[scale];
}

// Three to ten take the gender opposite to the noun's: ثلاثة ريالات, ثلاث هللات.
const char* const OnesBeforeMasculine[] = {"",    "واحد", "اثنان",  "ثلاثة", "أربعة", "خمسة",
                                           "ستة", "سبعة", "ثمانية", "تسعة",  "عشرة"};
const char* const OnesBeforeFeminine[] = {"",   "واحدة", "اثنتان", "ثلاث", "أربع", "خمس",
                                          "ست", "سبع",   "ثماني",  "تسع",  "عشر"};
const char* const ArabicTens[] = {"", "", "عشرون", "ثلاثون", "أربعون", "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
const char* const ArabicHundreds[] = {"",        "مائة",   "مائتان",  "ثلاثمائة", "أربعمائة",
                                      "خمسمائة", "ستمائة", "سبعمائة", "ثمانمائة", "تسعمائة"};
const QString And = QString::fromUtf8(" و");

QString arabicOnes(int n, bool feminine)
{
    return QString::fromUtf8(feminine ? OnesBeforeFeminine[n] : OnesBeforeMasculine[n]);
}

// The number 3 ... 99 as it stands before a noun of that gender.
QString arabicCount(int n, bool feminine)
{
    if (n <= 10)
        return arabicOnes(n, feminine);
    if (n == 11)
        return QString::fromUtf8(feminine ? "إحدى عشرة" : "أحد عشر");
    if (n == 12)
        return QString::fromUtf8(feminine ? "اثنتا عشرة" : "اثنا عشر");
    if (n < 20)
        return arabicOnes(n - 10, feminine) + QString::fromUtf8(feminine ? " عشرة" : " عشر");
    const QString tens = QString::fromUtf8(ArabicTens[n / 10]);
    const int unit = n % 10;
    if (unit == 0)
        return tens;
    QString ones = arabicOnes(unit, feminine);
    if (feminine && unit == 1)
        ones = QString::fromUtf8("إحدى");
    else if (feminine && unit == 8)
        ones = QString::fromUtf8("ثمان");
    return ones + And + tens;
}

// A dual or an accusative directly followed by the noun it counts loses its ending:
// ألفان → ألفا ريال, أحد عشر ألفاً → أحد عشر ألف ريال.
QString arabicHundreds(int hundreds, bool beforeItsNoun)
{
    if (hundreds == 2 && beforeItsNoun)
        return QString::fromUtf8("مائتا");
    return QString::fromUtf8(ArabicHundreds[hundreds]);
}

QString dualOf(const ArabicNoun& noun, bool beforeItsNoun)
{
    if (noun.dual.isEmpty()) // a unit the template names: the number, then the unit as given
        return arabicOnes(2, noun.feminine) + u' ' + noun.singular;
    return beforeItsNoun ? noun.dual.chopped(1) : noun.dual;
}

// 1 ... 999 of a noun; a hundred and one or two says the hundred with its noun first:
// مائة ريال وريال واحد, مائة ألف وألفان.
QString arabicCounted(int n, const ArabicNoun& noun, bool beforeItsNoun)
{
    const int hundreds = n / 100;
    const int rest = n % 100;
    if (rest == 0)
        return arabicHundreds(hundreds, true) + u' ' + noun.singular;
    if (hundreds > 0 && rest <= 2)
        return arabicCounted(hundreds * 100, noun, false) + And + arabicCounted(rest, noun, beforeItsNoun);
    if (rest == 1)
        return noun.scale ? noun.singular : noun.singular + u' ' + arabicOnes(1, noun.feminine);
    if (rest == 2)
        return dualOf(noun, beforeItsNoun);
    const QString count =
        (hundreds > 0 ? arabicHundreds(hundreds, false) + And : QString()) + arabicCount(rest, noun.feminine);
    if (rest <= 10)
        return count + u' ' + (noun.plural.isEmpty() ? noun.singular : noun.plural);
    return count + u' ' + (beforeItsNoun || noun.accusative.isEmpty() ? noun.singular : noun.accusative);
}

qint64 powerOfThousand(int scale)
{
    qint64 power = 1;
    while (scale-- > 0)
        power *= 1000;
    return power;
}

// Any count of a noun above zero; the last part of the number governs the noun.
QString arabicAmount(qint64 n, const ArabicNoun& noun)
{
    const int lastTwo = int(n % 100);
    if (n >= 100 && (lastTwo == 1 || lastTwo == 2))
        return arabicAmount(n - lastTwo, noun) + And + arabicCounted(lastTwo, noun, false);
    int scale = 4;
    while (scale > 0 && n < powerOfThousand(scale))
        --scale;
    if (scale == 0)
        return arabicCounted(int(n), noun, false);
    const int count = int(n / powerOfThousand(scale));
    const qint64 rest = n % powerOfThousand(scale);
    if (rest == 0)
        return arabicCounted(count, arabicScale(scale), true) + u' ' + noun.singular;
    return arabicCounted(count, arabicScale(scale), false) + And + arabicAmount(rest, noun);
}

QString inArabic(qint64 whole, qint64 cents, const QString& unit, const QString& subunit)
{
    const ArabicNoun riyal = unit.isEmpty() ? arabicNoun("ريال", "ريالان", "ريالات", "ريالاً") : ArabicNoun{unit};
    const ArabicNoun halala =
        subunit.isEmpty() ? arabicNoun("هللة", "هللتان", "هللات", "هللة", true) : ArabicNoun{subunit};
    if (whole == 0 && cents == 0)
        return QString::fromUtf8("صفر ") + riyal.singular;
    if (cents == 0)
        return arabicAmount(whole, riyal);
    if (whole == 0)
        return arabicAmount(cents, halala);
    return arabicAmount(whole, riyal) + And + arabicAmount(cents, halala);
}

QString englishUnit(const QString& unit, qint64 count)
{
    return count == 1 ? unit : unit + u's';
}

} // namespace

QString amountInWords(Amount amount, bool arabicWords, QString unit, QString subunit)
{
    // Half a hundredth away from zero, without adding to the amount first: the largest amount
    // plus 50 ten-thousandths is past 64 bits.
    const qint64 tenThousandths = amount.tenThousandths();
    const qint64 rest = tenThousandths % 100;
    const qint64 hundredths = tenThousandths / 100 + (rest >= 50 ? 1 : rest <= -50 ? -1 : 0);
    const bool negative = hundredths < 0;
    const qint64 whole = (negative ? -hundredths : hundredths) / 100;
    const qint64 cents = (negative ? -hundredths : hundredths) % 100;
    QString text;
    if (arabicWords) {
        text = inArabic(whole, cents, unit, subunit);
        return negative ? QString::fromUtf8("سالب ") + text : text;
    }
    if (unit.isEmpty())
        unit = QStringLiteral("riyal");
    if (subunit.isEmpty())
        subunit = QStringLiteral("halala");
    text = english(whole) + u' ' + englishUnit(unit, whole);
    if (cents)
        text += QStringLiteral(" and ") + english(cents) + u' ' + englishUnit(subunit, cents);
    if (negative)
        text = QStringLiteral("minus ") + text;
    text[0] = text.at(0).toUpper();
    return text;
}
