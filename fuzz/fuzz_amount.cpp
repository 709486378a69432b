// The amount a user types into a voucher's amount field or a line's debit or credit, in the
// locales the program meets. Whatever the text, it is an amount or a refusal with a message;
// an amount read back from its own display is the same amount.
#include "Amount.h"
#include "FuzzText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QList<QLocale> locales = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Arabic, QLocale::SaudiArabia), // Arabic-Indic digits and separators
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::German, QLocale::Germany), // "." groups, "," is the point
        QLocale(QLocale::French, QLocale::France),  // a narrow no-break space groups
        QLocale(QLocale::English, QLocale::India),  // lakh grouping when Qt formats
    };
    const FuzzInput input = fuzzChoiceAndText(data, size);
    const QLocale& locale = locales.at(input.choice % locales.size());
    const Amount::Parsed parsed = Amount::parse(input.text, locale);
    if (!parsed.ok) {
        if (parsed.message.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const Amount amount = parsed.amount();
    amount.plainText();
    for (int decimals = 0; decimals <= Amount::Decimals; ++decimals)
        amount.format(decimals, locale);
    // What the grid shows of an amount is read back as the same amount.
    const Amount::Parsed again = Amount::parse(amount.format(Amount::Decimals, locale), locale);
    if (!again.ok || again.tenThousandths != parsed.tenThousandths)
        std::abort();
    Amount::fromDouble(amount.toDouble() / 2);
    return 0;
}
