#pragma once
// An amount of money held exactly: a count of ten-thousandths in 64 bits. Amounts are stored
// as doubles, so every value read back is rounded to four decimals first; after that, sums,
// differences and comparisons are exact however many lines they run over.
#include <QLocale>
#include <QString>

#include <compare>
#include <stdexcept>

// Thrown when a sum or a stored value leaves the range of an amount.
class AmountOverflow : public std::overflow_error {
public:
    AmountOverflow();
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

class Amount {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    // What a user typed, read as an amount; `message` says what is wrong when it is not one.
    struct Parsed {
        bool ok = false;
        qint64 tenThousandths = 0;
        QString message; // English "\r" Arabic
        Amount amount() const { return fromTenThousandths(tenThousandths); }
    };

    constexpr Amount() = default;
    static constexpr Amount fromTenThousandths(qint64 count)
    {
        Amount amount;
        amount.m_count = count;
        return amount;
    }
    // A stored value, rounded half away from zero to four decimals. AmountOverflow when out of range.
    static Amount fromDouble(double value);
    // The locale's decimal point (and "." where the locale does not group with it), the
    // locale's digits, its group separator between thousands, one leading sign.
    static Parsed parse(const QString& typed, const QLocale& locale = QLocale());

    qint64 tenThousandths() const { return m_count; }
    double toDouble() const { return double(m_count) / double(Scale); }
    bool isZero() const { return m_count == 0; }

    // Grouped in thousands, rounded half away from zero to `decimals` (0 to 4), in the
    // locale's digits and signs.
    QString format(int decimals = 2, const QLocale& locale = QLocale()) const;
    // Plain digits with "." and no grouping or trailing zeros, as a statement takes it.
    QString plainText() const;

    Amount operator-() const;
    Amount operator+(Amount other) const;
    Amount operator-(Amount other) const;
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }
    friend constexpr bool operator==(Amount, Amount) = default;
    friend constexpr std::strong_ordering operator<=>(Amount, Amount) = default;

private:
    qint64 m_count = 0;
};
