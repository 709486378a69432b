#pragma once
// Cell expressions of a template: fields of the row, ?parameters, 'texts', numbers, + - &,
// sum(field), count(), running(field), trim(x), and the page fields PageNumber, TotalPages,
// PrintDate, CompanyName, ReportTitle.
#include "Amount.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct ExpressionNode;

// What an expression reads while it is evaluated.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual QVariant field(const QString& name) const = 0;
    virtual QVariant parameter(const QString& name) const = 0;
    virtual QVariant sum(const QString& field) const = 0;
    virtual QVariant running(const QString& field) const = 0;
    virtual qint64 count() const = 0;
    virtual QVariant special(const QString& name) const = 0;   // page fields; null when unknown
};

class Expression {
public:
    Expression() = default;
    // Parses; an expression that does not parse is an EngineError naming `where`.
    static Expression parse(const QString& text, const QString& where);

    bool isEmpty() const { return !m_root; }
    QVariant evaluate(const ExpressionScope& scope) const;
    QString fieldName() const;               // the field, when the whole expression is one
    void collect(QStringList& fields, QStringList& summed, QStringList& parameters) const;
    bool usesPageFields() const;

private:
    std::shared_ptr<const ExpressionNode> m_root;
};

inline const QStringList PageFields = {QStringLiteral("PageNumber"), QStringLiteral("TotalPages"), QStringLiteral("PrintDate"),
                                       QStringLiteral("CompanyName"), QStringLiteral("ReportTitle")};

// "Page {PageNumber} of {TotalPages}": literal text with expressions in braces.
class TextTemplate {
public:
    static TextTemplate parse(const QString& text, const QString& where);
    QString evaluate(const ExpressionScope& scope) const;
    void collect(QStringList& fields, QStringList& summed, QStringList& parameters) const;
    bool usesPageFields() const;
    bool isEmpty() const { return m_parts.empty(); }

private:
    struct Part {
        QString literal;
        Expression expression;
    };
    std::vector<Part> m_parts;
};

// A value as the report shows it by default (whole numbers as plain digits).
QString plainText(const QVariant& value);

// Sums are exact amounts; arithmetic that meets one stays exact.
bool isAmount(const QVariant& value);
Amount amountOf(const QVariant& value);   // a stored number rounded to four decimals; null is zero
double numberOf(const QVariant& value);
