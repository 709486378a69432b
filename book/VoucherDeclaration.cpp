/*
 * Defines the six voucher declarations and the statement pieces each one derives from its own
 * values. A store reads a declaration to learn which header rows its window browses (baseFilter
 * behind the count and select statements), which stored lines its grid holds (linesCondition),
 * which side the typed lines carry, and the order in which a save writes. An edit reuses that save
 * order behind a removal of the stored counter line. The declarations are constants, so every
 * window of one kind shares the same rules.
 */
#include "VoucherDeclaration.h"

#include "VoucherKinds.h"

namespace {
// The header key column, which is the browse order of every kind except the journal.
const QString headerKey = QStringLiteral("ach_key");

// The vouchers of one kind only.
QString ofKind(const VoucherKind& kind)
{
    // The filter is built from the kind's numeric type; for example, a type of 3 gives " where
    // ach_typ = 3". The leading space lets it follow the table name directly.
    return QStringLiteral(" where ach_typ = ") + QString::number(kind.type);
}

} // namespace

QList<WriteStep> VoucherDeclaration::editOrder() const
{
    // Kinds without a counter line have nothing to remove, so an edit writes in exactly the save
    // order.
    if (counterLine == CounterLine::None)
        return saveOrder;
    // The removal must come first because the save order inserts a new counter line, and a stored
    // one left in place would sit beside it.
    return QList<WriteStep>{WriteStep::RemoveCounterLine} + saveOrder;
}

QString VoucherDeclaration::lineSide() const
{
    // Typed lines carry the side opposite the counter line. A receipt's counter line is the debit,
    // so its typed lines are credits (acd_cr), and a payment's typed lines are debits (acd_dr).
    switch (counterLine) {
    case CounterLine::FirstLine:
        return QStringLiteral("acd_cr");
    case CounterLine::LastLine:
        return QStringLiteral("acd_dr");
    case CounterLine::None:
        break;
    }
    return {};
}

QString VoucherDeclaration::linesCondition() const
{
    // The counter line stays out of the grid: it is the only line with a debit in a receipt
    // and the only one with a credit in a payment.
    switch (counterLine) {
    case CounterLine::FirstLine:
        return QStringLiteral(" and acd_dr = 0 order by acd_lne");
    case CounterLine::LastLine:
        return QStringLiteral(" and acd_cr = 0 order by acd_lne");
    case CounterLine::None:
        break;
    }
    // Without a counter line, every stored line of the voucher is shown, still in line-number
    // order.
    return QStringLiteral(" order by acd_lne");
}

QString VoucherDeclaration::countAll() const
{
    // Counts the headers the window can browse. The journal's filter takes every header whose type
    // is above 0, and every other kind takes only its own type.
    return QStringLiteral("select count(*) from QorAccTransHed") + baseFilter;
}

QString VoucherDeclaration::baseSelect() const
{
    // Uses the same filter as countAll, so the counted headers and the selected header come from
    // the same set.
    return QStringLiteral("select top 1 * from QorAccTransHed") + baseFilter;
}

namespace vouchers {

// The journal is the only kind whose type the user chooses (typeFixed false) and the only one
// whose serial may be typed. It browses in serial-key order and asks for a minimum of two lines.
const VoucherDeclaration journal{
    .type = voucherKinds::journal.type,
    .typeFixed = false,
    .baseFilter = QStringLiteral(" where ach_typ > 0"),
    .orderColumn = QStringLiteral("ach_srlkey"),
    .fixedBlankColumns = {QStringLiteral("ach_prsn"), QStringLiteral("ach_chqdat"), QStringLiteral("ach_chqto"),
                          QStringLiteral("ach_chqnum")},
    .counterLine = CounterLine::None,
    .serial = SerialRule::Proposed,
    .saveOrder = {WriteStep::Lines, WriteStep::Header},
    .minimumLines = 2,
};

// Opening vouchers carry no serial and no line notes. Both description columns are blanked along
// with the cheque columns.
const VoucherDeclaration opening{
    .type = voucherKinds::opening.type,
    .baseFilter = ofKind(voucherKinds::opening),
    .orderColumn = headerKey,
    .fixedBlankColumns = {QStringLiteral("ach_desarb"), QStringLiteral("ach_deseng"), QStringLiteral("ach_prsn"),
                          QStringLiteral("ach_chqdat"), QStringLiteral("ach_chqto"), QStringLiteral("ach_chqnum")},
    .counterLine = CounterLine::None,
    .serial = SerialRule::None,
    .saveOrder = {WriteStep::Lines, WriteStep::Header},
    .minimumLines = 1,
    .lineNotes = false,
};

const VoucherDeclaration cashReceipt{
    .type = voucherKinds::cashReceipt.type,
    .baseFilter = ofKind(voucherKinds::cashReceipt),
    .orderColumn = headerKey,
    .fixedBlankColumns = {QStringLiteral("ach_chqnum"), QStringLiteral("ach_chqdat"), QStringLiteral("ach_chqto")},
    .counterLine = CounterLine::FirstLine,
    .serial = SerialRule::Assigned,
    .saveOrder = {WriteStep::CounterLine, WriteStep::Lines, WriteStep::Header},
};

// The cheque receipt keeps every cheque column, so nothing is blanked. Its counter line is written
// after the typed lines but is still number 1, because a receipt's counter line number never
// depends on the stored lines.
const VoucherDeclaration chequeReceipt{
    .type = voucherKinds::chequeReceipt.type,
    .baseFilter = ofKind(voucherKinds::chequeReceipt),
    .orderColumn = headerKey,
    .fixedBlankColumns = {},
    .counterLine = CounterLine::FirstLine,
    .serial = SerialRule::Assigned,
    .saveOrder = {WriteStep::Lines, WriteStep::CounterLine, WriteStep::Header},
};

// A payment must write its typed lines before the counter line, whose number is taken as the next
// one after them.
const VoucherDeclaration cashPayment{
    .type = voucherKinds::cashPayment.type,
    .baseFilter = ofKind(voucherKinds::cashPayment),
    .orderColumn = headerKey,
    .fixedBlankColumns = {QStringLiteral("ach_chqnum"), QStringLiteral("ach_chqdat"), QStringLiteral("ach_chqto")},
    .counterLine = CounterLine::LastLine,
    .serial = SerialRule::Assigned,
    .saveOrder = {WriteStep::Lines, WriteStep::CounterLine, WriteStep::Header},
};

// The cheque issue keeps the cheque number and date columns and blanks only ach_chqto.
const VoucherDeclaration chequeIssue{
    .type = voucherKinds::chequeIssue.type,
    .baseFilter = ofKind(voucherKinds::chequeIssue),
    .orderColumn = headerKey,
    .fixedBlankColumns = {QStringLiteral("ach_chqto")},
    .counterLine = CounterLine::LastLine,
    .serial = SerialRule::Assigned,
    .saveOrder = {WriteStep::Lines, WriteStep::CounterLine, WriteStep::Header},
};

} // namespace vouchers
