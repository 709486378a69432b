#pragma once
// Cell expressions of a template. Values: fields of the row, parameters (?frDate, or frDate
// when no column has that name), declared running totals by name, 'texts', numbers and the
// page fields PageNumber, TotalPages, PrintDate, CompanyName, ReportTitle.
// Operators, loosest first: or; and; not; = <> < <= > >=; + - &; * /; unary -.
// if c then a else b. Functions: sum(x [if c]), count([c]), running(x [if c]), trim, abs,
// min, max, round(x [, decimals]), amount(x [, decimals]), date(x [, format]),
// words(x [, 'en'|'ar' [, unit, subunit]]).
#include "Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct ExpressionNode;
class Expression;

// What an expression reads while it is evaluated.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual QVariant field(const QString& name) const = 0; // a column, a running total, or a parameter
    // The same for a parsed field, which a scope may have placed once for all rows.
    virtual QVariant fieldOf(const ExpressionNode& node) const;
    virtual QVariant parameter(const QString& name) const = 0;
    virtual QVariant sum(const QString& term) const = 0; // by the term's key
    virtual QVariant running(const QString& term) const = 0;
    virtual qint64 count() const = 0;
    virtual QVariant special(const QString& name) const = 0; // page fields; null when unknown
    virtual bool rightToLeft() const { return false; }       // the report's language, for words()
    // A CSV export: dates as yyyy-MM-dd, which no spreadsheet reads day-for-month.
    virtual bool isoDates() const { return false; }
};

// One summed quantity of a template: what a row adds (value, when condition holds). Terms
// are shared by every sum() and running() that spells them alike.
struct SumTerm {
    QString key;
    std::shared_ptr<const ExpressionNode> value;     // null: count the row
    std::shared_ptr<const ExpressionNode> condition; // null: every row
};

class Expression {
public:
    Expression() = default;
    // Parses; an expression that does not parse is an EngineError naming `where`.
    static Expression parse(const QString& text, const QString& where);
    static Expression ofNode(std::shared_ptr<const ExpressionNode> node);

    bool isEmpty() const { return !m_root; }
    QVariant evaluate(const ExpressionScope& scope) const;
    bool isTrue(const ExpressionScope& scope) const; // an empty expression is true
    QString fieldName() const;                       // the field, when the whole expression is one
    // Fields read outside any sum, the terms summed, the parameters named with "?".
    void collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameters) const;
    // Every field, inside sums too.
    void collectAllFields(QStringList& fields) const;
    bool usesPageFields() const;
    bool usesSums() const;
    const std::shared_ptr<const ExpressionNode>& root() const { return m_root; }

private:
    std::shared_ptr<const ExpressionNode> m_root;
};

inline const QStringList PageFields = {QStringLiteral("PageNumber"), QStringLiteral("TotalPages"),
                                       QStringLiteral("PrintDate"), QStringLiteral("CompanyName"),
                                       QStringLiteral("ReportTitle")};

// "Page {PageNumber} of {TotalPages}": literal text with expressions in braces. Each value put
// into the text is isolated from it (U+2068 ... U+2069), so an account number inside Arabic
// text keeps its own order.
class TextTemplate {
public:
    static TextTemplate parse(const QString& text, const QString& where);
    QString evaluate(const ExpressionScope& scope) const;
    void collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameters) const;
    void collectAllFields(QStringList& fields) const;
    bool usesPageFields() const;
    bool usesSums() const;
    bool isEmpty() const { return m_parts.empty(); }
    QList<Expression> expressions() const;

private:
    struct Part {
        QString literal;
        Expression expression;
    };
    std::vector<Part> m_parts;
};

inline constexpr QChar IsolateStart = QChar(0x2068); // first strong isolate
inline constexpr QChar IsolateEnd = QChar(0x2069);   // pop directional isolate
QString withoutIsolates(QString text);
// The direction a paragraph reads in: that of its own first strong letter (values put into it
// are isolated and do not count), else `otherwise` (a date or an amount alone).
bool paragraphRightToLeft(const QString& text, bool otherwise);

// A stored date (yyyy/MM/dd, yyyy-MM-dd, yyyy/M/d); an invalid one when the value is none.
QDate dateOf(const QVariant& value);
// A value as the report shows it by default (whole numbers as plain digits).
QString plainText(const QVariant& value);
QVariant evaluateNode(const ExpressionNode& node, const ExpressionScope& scope);
bool truthOf(const QVariant& value);

// Sums are exact amounts; arithmetic that meets one stays exact.
bool isAmount(const QVariant& value);
Amount amountOf(const QVariant& value); // a stored number rounded to four decimals; null is zero
double numberOf(const QVariant& value);
