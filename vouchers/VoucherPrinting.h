#pragma once
// What a voucher window prints: the selection formula of the shown voucher or of a search
// result, and the template its print choice names. The window hands the request to
// reportService() (or runs it on its own Crpe1).
#include "ReportService.h"
#include "VoucherKinds.h"

#include <QList>
#include <QString>

struct VoucherId;

// The radio buttons of the cash and cheque windows: the voucher form, the journal voucher, or
// (cheque issue only) one of the eight cheque forms.
struct VoucherPrintChoice {
    enum Form { Voucher, JournalVoucher, Cheque } form = JournalVoucher;
    int chequeForm = 0; // 1 ... 8 with Cheque

    static VoucherPrintChoice voucher() { return {Voucher, 0}; }
    static VoucherPrintChoice journalVoucher() { return {JournalVoucher, 0}; }
    static VoucherPrintChoice cheque(int form) { return {Cheque, form}; }
};

// One field of a search as the window kept it: its column, whether it holds a number (kind N)
// and the text it was searched with.
struct PrintCriterion {
    QString column;
    bool numeric = false;
    QString text;
    bool decimal = false; // a numeric criterion that may have decimals (an amount)
};

namespace voucherPrinting {

inline constexpr int ChequeForms = 8;

// {vwQorAccTransHedDet.ach_brn} = B and {vwQorAccTransHedDet.ach_typ} = T and
// {vwQorAccTransHedDet.ach_num} = N; a part that is not a number throws sql::NotANumber.
QString shownVoucherFormula(const VoucherId& id);
// The result's criteria in the window's field order; blank ones are left out, and none at all
// selects every voucher. A number criterion that is not a number throws sql::NotANumber.
QString searchResultFormula(const QList<PrintCriterion>& criteria);

// The template's file name; an empty name for a choice the window does not offer (a cheque
// form outside the issue window, a form number outside 1 ... 8).
QString templateFile(const VoucherKind& kind, VoucherPrintChoice choice);
// Whether a detail click in the preview opens the voucher's attachment: always from a journal
// voucher window, from a cash or cheque window while it prints the journal voucher.
bool drillsToAttachment(const VoucherKind& kind, VoucherPrintChoice choice);

// The whole run on Crpe1: the template from the Arabic or the English standard folder by the
// window's direction, no parameters, drill events on except for the opening voucher.
ReportRequest request(const VoucherKind& kind, VoucherPrintChoice choice, const QString& formula, bool rightToLeft);

} // namespace voucherPrinting
