#pragma once
// The voucher kinds the program keeps, one row each: the type code and its names in both
// languages (the rows of QorAccVchrTypes), the templates its window prints, its entry on the
// main menu and the window that entry opens. The schema writes the type rows from here, the
// main menu lists the entries from here, and the voucher windows print from here; vouchers/
// joins each kind to the class of its window (VoucherWindows.cpp).
#include <array>

// The main menu's groups that list voucher windows.
enum class VoucherMenu { Receipts, Payments, Journals };

struct VoucherKind {
    int type;                      // ach_typ; the journal window takes any type above 0
    const char* arabicName;        // as QorAccVchrTypes holds it
    const char* englishName;
    // What its window prints: its own voucher form; the cash and cheque windows offer the
    // journal voucher's form beside it, and the cheque issue the cheque forms 1 ... 8.
    const char* voucherTemplate;
    bool printChoice;
    const char* chequeTemplate;    // "…%1.rpt" for form %1; nullptr: no cheque forms
    bool drillDown;                // a click in its printed voucher is answered
    // Its entry on the main menu: group, captions and the entries' object names.
    VoucherMenu menu;
    const char* menuEnglish;
    const char* menuEnglishName;
    const char* menuArabic;
    const char* menuArabicName;
    const char* windowClass;       // the window the entry opens
};

namespace voucherKinds {

inline constexpr VoucherKind cashReceipt{2, "سند قبض نقدي", "Cash Receipt Voucher", "QorAccRcptVchr.rpt", true, nullptr, true,
                                         VoucherMenu::Receipts, "Cash RV", "CashReceiptVouchers1", "سند قبض نقدي", "N3",
                                         "TFQorAccCashRV"};
inline constexpr VoucherKind chequeReceipt{3, "سند قبض شيك", "Cheque Receipt Voucher", "QorAccRcptVchr.rpt", true, nullptr, true,
                                           VoucherMenu::Receipts, "Cheque RV", "ChequeReceiptVouchers1", "سند قبض شيك", "N5",
                                           "TFQorAccChqRV"};
inline constexpr VoucherKind cashPayment{4, "سند صرف نقدي", "Cash Payment Voucher", "QorAccPmntVchr.rpt", true, nullptr, true,
                                         VoucherMenu::Payments, "Cash PV", "CashPaymentVouchers1", "سند صرف نقدي", "N8",
                                         "TFQorAccCashPV"};
inline constexpr VoucherKind chequeIssue{5, "إصدار شيك", "Cheque Issue", "QorAccPmntVchr.rpt", true, "QorAccChqPV%1.rpt", true,
                                         VoucherMenu::Payments, "Cheque Issue", "ChequePaymentVouchers1", "اصدار شيك", "N11",
                                         "TFQorAccChqPV"};
inline constexpr VoucherKind journal{1, "قيد يومية", "Journal Voucher", "QorAccJV.rpt", false, nullptr, true,
                                     VoucherMenu::Journals, "Journal Vouchers", "JournalVouchers1", "قيد يومية", "N18",
                                     "TFQorAccJV"};
inline constexpr VoucherKind opening{0, "قيد افتتاحي", "Opening Voucher", "QorAccOpnVchr.rpt", false, nullptr, false,
                                     VoucherMenu::Journals, "Opening Vouchers", "OpeningVouchers1", "قيد افتتاحي", "N20",
                                     "TFQorAccOpnVchr"};

// Every kind, in the order of the main menu.
inline constexpr std::array<const VoucherKind*, 6> all{&cashReceipt, &chequeReceipt, &cashPayment,
                                                       &chequeIssue, &journal,       &opening};

} // namespace voucherKinds
