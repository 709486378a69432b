/*
 * Builds the SQL text for the voucher header table QorAccTransHed and its line table
 * QorAccTransDet, passing every value through the sql literal helpers. Header writes take a list
 * of HeaderField values, each of which renders itself by kind. An insert writes all of them, while
 * an update leaves out the tagged identity fields. Line statements select a voucher's lines
 * through one shared branch, type and number clause, and the counter line and line-set filters
 * take their shape from a VoucherDeclaration. Each proposal comes as a count statement paired with
 * a Max + 1 statement over the same filter.
 */
#include "VoucherStatements.h"

#include "RowStatements.h"
#include "SqlLiteral.h"
#include "VoucherDeclaration.h"

namespace {

constexpr qint64 LargestLineValue = 32767; // the 16-bit line columns

// Accepts only integer text from 0 to 32767 after trimming: "32767" passes, while "32768" and "-1"
// fail. Non-integer text is refused before conversion, so the 0 that toLongLong returns for bad
// text is never taken as a value.
bool fitsLineColumns(const QString& text)
{
    if (!sql::isInteger(text))
        return false;
    const qint64 value = text.trimmed().toLongLong();
    return value >= 0 && value <= LargestLineValue;
}

// The key is compared as quoted text, matching the padded string that voucherKey builds.
QString headerWhereKey(const QString& key)
{
    return QStringLiteral(" where ach_key = ") + sql::text(key);
}

// Lines are tied to their voucher by its three parts, not by the header key.
QString whereVoucherLines(const VoucherId& id)
{
    return QStringLiteral(" where acd_brn = ") + sql::integer(id.branch) + QStringLiteral(" and acd_typ = ")
           + sql::integer(id.type) + QStringLiteral(" and acd_num = ") + sql::integer(id.number);
}

QString whereBranch(const QString& branch)
{
    return QStringLiteral(" where ach_brn = ") + sql::integer(branch);
}

QString whereBranchAndType(const QString& branch, const QString& type)
{
    return whereBranch(branch) + QStringLiteral(" and ach_typ = ") + sql::integer(type);
}

} // namespace

QString VoucherId::key() const
{
    return voucherKey(branch, type, number);
}

// Checks branch, then type, then number, and returns the first failure, so a voucher with several
// bad parts reports only the first one. Each message is English, then \r, then Arabic.
QString outOfRangeMessage(const VoucherId& id)
{
    if (!fitsLineColumns(id.branch))
        return QString::fromUtf8("Branch Number must be from 0 to 32767\rرقم الفرع يجب أن يكون من 0 إلى 32767");
    if (!fitsLineColumns(id.type))
        return QString::fromUtf8("Voucher Type must be from 0 to 32767\rنوع السند يجب أن يكون من 0 إلى 32767");
    if (!fitsLineColumns(id.number))
        return QString::fromUtf8("Voucher Number must be from 0 to 32767\rرقم السند يجب أن يكون من 0 إلى 32767");
    return {};
}

QString voucherKey(const QString& branch, const QString& type, const QString& number)
{
    return sql::pad(branch, 4) + sql::pad(type, 4) + sql::pad(number, 6);
}

QString serialKey(const QString& branch, const QString& serial)
{
    return sql::pad(branch, 4) + sql::pad(serial, 9);
}

// ---- header fields

HeaderField HeaderField::number(const QString& column, const QString& text, int tag)
{
    // Only number fields take a tag. The other makers leave it at 0, so an update always writes
    // their columns.
    return {.column = column, .kind = HeaderKind::Number, .text = text, .tag = tag};
}

HeaderField HeaderField::money(const QString& column, Amount amount)
{
    return {.column = column, .kind = HeaderKind::Amount, .amount = amount};
}

HeaderField HeaderField::words(const QString& column, const QString& text)
{
    return {.column = column, .kind = HeaderKind::Text, .text = text};
}

HeaderField HeaderField::day(const QString& column, const QDate& date)
{
    return {.column = column, .kind = HeaderKind::Date, .date = date};
}

QString HeaderField::literal() const
{
    // Number, Amount and Date fields render through their own helpers. Text falls out of the
    // switch and is quoted.
    switch (kind) {
    case HeaderKind::Number:
        return sql::integer(text);
    case HeaderKind::Amount:
        return sql::amount(amount);
    case HeaderKind::Date:
        return sql::date(date);
    case HeaderKind::Text:
        break;
    }
    return sql::text(text);
}

namespace voucherSql {

QString keyCount(const QString& key)
{
    return QStringLiteral("select count(*) from QorAccTransHed") + headerWhereKey(key);
}

QString serialCount(const QString& branch, const QString& serial)
{
    return QStringLiteral("select count(*) from QorAccTransHed") + whereBranch(branch)
           + QStringLiteral(" and ach_srl = ") + sql::integer(serial);
}

QString numberCount(const QString& branch, const QString& type)
{
    return QStringLiteral("select count(*) from QorAccTransHed") + whereBranchAndType(branch, type);
}

// Paired with numberCount; the count tells an empty branch and type apart from a real maximum.
QString nextNumber(const QString& branch, const QString& type)
{
    return QStringLiteral("select Max(ach_num) + 1 from QorAccTransHed") + whereBranchAndType(branch, type);
}

// Counts every header of the branch whatever its type, because serials are numbered across the
// whole branch, as nextSerial's filter shows.
QString serialRowCount(const QString& branch)
{
    return QStringLiteral("select count(*) from QorAccTransHed") + whereBranch(branch);
}

QString nextSerial(const QString& branch)
{
    return QStringLiteral("select Max(ach_srl) + 1 from QorAccTransHed") + whereBranch(branch);
}

QString lineCount(const VoucherId& id)
{
    return QStringLiteral("select count(*) from QorAccTransDet") + whereVoucherLines(id);
}

QString nextLine(const VoucherId& id)
{
    // Takes the maximum over all of the voucher's stored lines, including its counter line.
    return QStringLiteral("select Max(acd_lne) + 1 from QorAccTransDet") + whereVoucherLines(id);
}

namespace {
// When keysToo is false, every field with a non-zero tag is dropped, so an update never rewrites
// the voucher's identity. The flag passed with each value is true only for Number and Amount
// fields.
QList<sql::ColumnValue> columnValues(const QList<HeaderField>& fields, bool keysToo)
{
    QList<sql::ColumnValue> values;
    for (const HeaderField& field : fields)
        if (keysToo || field.tag == 0)
            values.append(
                {field.column, field.literal(), field.kind != HeaderKind::Text && field.kind != HeaderKind::Date});
    return values;
}
} // namespace

QString insertHeader(const QStringList& fixedBlankColumns, const QString& key, const QList<HeaderField>& fields)
{
    // The key goes in as a separate column beside the fields, and each fixed blank column is
    // written as well.
    return sql::insertRow(QStringLiteral("QorAccTransHed"), fixedBlankColumns, QStringLiteral("ach_key"), key,
                          columnValues(fields, true));
}

QString updateHeader(const QList<HeaderField>& fields, const QString& key)
{
    return sql::updateRow(QStringLiteral("QorAccTransHed"), columnValues(fields, false), QStringLiteral("ach_key"),
                          key);
}

QString deleteHeader(const QString& key)
{
    return QStringLiteral("delete from QorAccTransHed") + headerWhereKey(key);
}

QString selectHeader(const QString& key)
{
    return QStringLiteral("select top 1 * from QorAccTransHed") + headerWhereKey(key);
}

QString deleteLines(const VoucherId& id)
{
    return QStringLiteral("delete from QorAccTransDet") + whereVoucherLines(id);
}

QString counterLine(const VoucherDeclaration& declaration, const VoucherId& id, qint64 line,
                    const AccountParts& account, Amount amount, const QString& description,
                    const QString& descriptionNumber)
{
    // Every declaration other than FirstLine, None included, is built as a payment's credit. For
    // example, a receipt of 100 gives acd_dr 100, acd_cr 0 and acd_lne 1, whatever line was
    // passed.
    const bool receipt = declaration.counterLine == CounterLine::FirstLine;
    const QString debit = receipt ? sql::amount(amount) : QStringLiteral("0");
    const QString credit = receipt ? QStringLiteral("0") : sql::amount(amount);
    // acd_notnum is appended after the joined list, so the column list and the value order must be
    // kept in step by hand.
    return QStringLiteral("insert into QorAccTransDet ( acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, "
                          "acd_L4, acd_dr, acd_cr, acd_note, acd_notnum ) Values ( ")
           + QStringList{sql::integer(id.branch),
                         sql::integer(id.type),
                         sql::integer(id.number),
                         sql::integer(receipt ? 1 : line),
                         sql::integer(account.L1()),
                         sql::integer(account.L2()),
                         sql::integer(account.L3()),
                         sql::integer(account.L4()),
                         debit,
                         credit,
                         sql::text(description)}
                 .join(QStringLiteral(", "))
           + u',' + sql::integer(descriptionNumber) + u')';
}

QString removeCounterLine(const VoucherDeclaration& declaration, const VoucherId& id)
{
    // A receipt's counter line is found by its fixed number 1. A payment's is found by a zero
    // debit, the same test linesCondition uses to keep it out of the grid.
    return deleteLines(id)
           + (declaration.counterLine == CounterLine::FirstLine ? QStringLiteral(" and acd_lne = 1")
                                                                : QStringLiteral(" and acd_dr = 0"));
}

QString linesFilter(const VoucherDeclaration& declaration, const VoucherId& id)
{
    // The declaration's condition adds the counter-line exclusion, where there is one, and the
    // order by line number.
    return whereVoucherLines(id) + declaration.linesCondition();
}

QString noLinesFilter(const VoucherDeclaration& declaration)
{
    // Type 0 is the opening vouchers' own type, so their empty set cannot name it.
    return declaration.typeFixed && declaration.type == 0
               ? QStringLiteral(" where acd_brn = 0 and acd_num = 0")
               : QStringLiteral(" where acd_brn = 0 and acd_typ = 0 and acd_num = 0");
}

} // namespace voucherSql
