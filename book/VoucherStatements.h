#pragma once
// Keys and statements of the voucher tables, composed only through the literal helpers.
#include "AccountParts.h"
#include "Amount.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct VoucherDeclaration;

// A voucher as the window names it: the trimmed texts of its branch, type and number fields.
struct VoucherId {
    QString branch{};
    QString type{};
    QString number{};

    QString key() const;
};

// The line columns can hold nothing above 32767: a user-readable refusal of a branch, type or
// number they could not store; empty when all three fit.
QString outOfRangeMessage(const VoucherId& id);

// pad(branch, 4) + pad(type, 4) + pad(number, 6): 00010001000025
QString voucherKey(const QString& branch, const QString& type, const QString& number);
// pad(branch, 4) + pad(serial, 9): 0001000000007
QString serialKey(const QString& branch, const QString& serial);

enum class HeaderKind { Number, Amount, Text, Date };

// One bound header field as the window holds it. Fields with a tag above 0 are parts of the
// voucher's identity: an insert writes them, an update never does.
struct HeaderField {
    QString column{};
    HeaderKind kind = HeaderKind::Text;
    QString text{};  // Number and Text
    Amount amount{}; // Amount
    QDate date{};    // Date; invalid for an empty date
    int tag = 0;

    static HeaderField number(const QString& column, const QString& text, int tag = 0);
    static HeaderField money(const QString& column, Amount amount);
    static HeaderField words(const QString& column, const QString& text);
    static HeaderField day(const QString& column, const QDate& date);
    QString literal() const; // sql::NotANumber for a number field without a number
};

namespace voucherSql {

QString keyCount(const QString& key);
QString serialCount(const QString& branch, const QString& serial);
QString numberCount(const QString& branch, const QString& type);
QString nextNumber(const QString& branch, const QString& type);
QString serialRowCount(const QString& branch);
QString nextSerial(const QString& branch);
QString lineCount(const VoucherId& id);
QString nextLine(const VoucherId& id);

QString insertHeader(const QStringList& fixedBlankColumns, const QString& key, const QList<HeaderField>& fields);
QString updateHeader(const QList<HeaderField>& fields, const QString& key);
QString deleteHeader(const QString& key);
QString selectHeader(const QString& key);
QString deleteLines(const VoucherId& id);

// The counter line: a receipt's debit as line 1, a payment's credit as line `line`.
QString counterLine(const VoucherDeclaration& declaration, const VoucherId& id, qint64 line,
                    const AccountParts& account, Amount amount, const QString& description,
                    const QString& descriptionNumber);
QString removeCounterLine(const VoucherDeclaration& declaration, const VoucherId& id);

// Filters for a line set ("select <row id>, ... from QorAccTransDet" + filter).
QString linesFilter(const VoucherDeclaration& declaration, const VoucherId& id);
QString noLinesFilter(const VoucherDeclaration& declaration);

} // namespace voucherSql
