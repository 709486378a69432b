#include "AmountWords.h"

#include <QStringList>

namespace {

const char* const EnglishOnes[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                                   "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                                   "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
const char* const EnglishTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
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
            groups.prepend(englishBelowThousand(part) + (scale ? u' ' + QLatin1String(EnglishScales[scale]) : QString()));
    }
    return groups.join(u' ');
}

const char* const ArabicOnes[] = {"",          "واحد",      "اثنان",      "ثلاثة",      "أربعة",     "خمسة",       "ستة",
                                  "سبعة",      "ثمانية",    "تسعة",       "عشرة",       "أحد عشر",   "اثنا عشر",   "ثلاثة عشر",
                                  "أربعة عشر", "خمسة عشر",  "ستة عشر",    "سبعة عشر",   "ثمانية عشر", "تسعة عشر"};
const char* const ArabicTens[] = {"", "", "عشرون", "ثلاثون", "أربعون", "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
const char* const ArabicHundreds[] = {"",          "مائة",     "مائتان",   "ثلاثمائة", "أربعمائة",
                                      "خمسمائة",   "ستمائة",   "سبعمائة",  "ثمانمائة", "تسعمائة"};

// One, two, three to ten, eleven and more of a scale word take different forms.
struct ArabicScale {
    const char* one;
    const char* two;
    const char* few;
    const char* many;
};
const ArabicScale ArabicScales[] = {{"", "", "", ""},
                                    {"ألف", "ألفان", "آلاف", "ألف"},
                                    {"مليون", "مليونان", "ملايين", "مليون"},
                                    {"مليار", "ملياران", "مليارات", "مليار"},
                                    {"تريليون", "تريليونان", "تريليونات", "تريليون"}};

QString arabicBelowThousand(int n)
{
    QStringList words;
    if (n >= 100)
        words << QString::fromUtf8(ArabicHundreds[n / 100]);
    n %= 100;
    if (n >= 20) {
        if (n % 10)
            words << QString::fromUtf8(ArabicOnes[n % 10]);
        words << QString::fromUtf8(ArabicTens[n / 10]);
    } else if (n > 0) {
        words << QString::fromUtf8(ArabicOnes[n]);
    }
    return words.join(QString::fromUtf8(" و"));
}

QString arabicGroup(int part, int scale)
{
    if (scale == 0)
        return arabicBelowThousand(part);
    const ArabicScale& words = ArabicScales[scale];
    if (part == 1)
        return QString::fromUtf8(words.one);
    if (part == 2)
        return QString::fromUtf8(words.two);
    const int lastTwo = part % 100;
    const bool few = lastTwo >= 3 && lastTwo <= 10;
    return arabicBelowThousand(part) + u' ' + QString::fromUtf8(few ? words.few : words.many);
}

QString arabic(qint64 n)
{
    if (n == 0)
        return QString::fromUtf8("صفر");
    QStringList groups;
    for (int scale = 0; n > 0; ++scale, n /= 1000) {
        const int part = int(n % 1000);
        if (part)
            groups.prepend(arabicGroup(part, scale));
    }
    return groups.join(QString::fromUtf8(" و"));
}

QString englishUnit(const QString& unit, qint64 count)
{
    return count == 1 ? unit : unit + u's';
}

} // namespace

QString amountInWords(Amount amount, bool arabicWords, QString unit, QString subunit)
{
    if (unit.isEmpty())
        unit = arabicWords ? QString::fromUtf8("ريال") : QStringLiteral("riyal");
    if (subunit.isEmpty())
        subunit = arabicWords ? QString::fromUtf8("هللة") : QStringLiteral("halala");
    const qint64 hundredths = (amount.tenThousandths() >= 0 ? amount.tenThousandths() + 50 : amount.tenThousandths() - 50) / 100;
    const bool negative = hundredths < 0;
    const qint64 whole = (negative ? -hundredths : hundredths) / 100;
    const qint64 cents = (negative ? -hundredths : hundredths) % 100;
    QString text;
    if (arabicWords) {
        text = arabic(whole) + u' ' + unit;
        if (cents)
            text += QString::fromUtf8(" و") + arabic(cents) + u' ' + subunit;
        if (negative)
            text = QString::fromUtf8("سالب ") + text;
        return text;
    }
    text = english(whole) + u' ' + englishUnit(unit, whole);
    if (cents)
        text += QStringLiteral(" and ") + english(cents) + u' ' + englishUnit(subunit, cents);
    if (negative)
        text = QStringLiteral("minus ") + text;
    text[0] = text.at(0).toUpper();
    return text;
}
