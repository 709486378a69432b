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
    int type;               // ach_typ; the journal window takes any type above 0
    const char* arabicName; // as QorAccVchrTypes holds it
    const char* englishName;
    // What its window prints: its own voucher form; the cash and cheque windows offer the
    // journal voucher's form beside it, and the cheque issue the cheque forms 1 ... 8.
    const char* voucherTemplate;
    bool printChoice;
    const char* chequeTemplate; // "…%1.rpt" for form %1; nullptr: no cheque forms
    bool drillDown;             // a click in its printed voucher is answered
    // Its entry on the main menu: group, captions and the entries' object names.
    VoucherMenu menu;
    const char* menuEnglish;
    const char* menuEnglishName;
    const char* menuArabic;
    const char* menuArabicName;
    const char* windowClass; // the window the entry opens
};

namespace voucherKinds {

inline constexpr VoucherKind cashReceipt{.type = 2,
                                         .arabicName = "سند قبض نقدي",
                                         .englishName = "Cash Receipt Voucher",
                                         .voucherTemplate = "QorAccRcptVchr.rpt",
                                         .printChoice = true,
                                         .chequeTemplate = nullptr,
                                         .drillDown = true,
                                         .menu = VoucherMenu::Receipts,
                                         .menuEnglish = "Cash RV",
                                         .menuEnglishName = "CashReceiptVouchers1",
                                         .menuArabic = "سند قبض نقدي",
                                         .menuArabicName = "N3",
                                         .windowClass = "TFQorAccCashRV"};
inline constexpr VoucherKind chequeReceipt{.type = 3,
                                           .arabicName = "سند قبض شيك",
                                           .englishName = "Cheque Receipt Voucher",
                                           .voucherTemplate = "QorAccRcptVchr.rpt",
                                           .printChoice = true,
                                           .chequeTemplate = nullptr,
                                           .drillDown = true,
                                           .menu = VoucherMenu::Receipts,
                                           .menuEnglish = "Cheque RV",
                                           .menuEnglishName = "ChequeReceiptVouchers1",
                                           .menuArabic = "سند قبض شيك",
                                           .menuArabicName = "N5",
                                           .windowClass = "TFQorAccChqRV"};
inline constexpr VoucherKind cashPayment{.type = 4,
                                         .arabicName = "سند صرف نقدي",
                                         .englishName = "Cash Payment Voucher",
                                         .voucherTemplate = "QorAccPmntVchr.rpt",
                                         .printChoice = true,
                                         .chequeTemplate = nullptr,
                                         .drillDown = true,
                                         .menu = VoucherMenu::Payments,
                                         .menuEnglish = "Cash PV",
                                         .menuEnglishName = "CashPaymentVouchers1",
                                         .menuArabic = "سند صرف نقدي",
                                         .menuArabicName = "N8",
                                         .windowClass = "TFQorAccCashPV"};
inline constexpr VoucherKind chequeIssue{.type = 5,
                                         .arabicName = "إصدار شيك",
                                         .englishName = "Cheque Issue",
                                         .voucherTemplate = "QorAccPmntVchr.rpt",
                                         .printChoice = true,
                                         .chequeTemplate = "QorAccChqPV%1.rpt",
                                         .drillDown = true,
                                         .menu = VoucherMenu::Payments,
                                         .menuEnglish = "Cheque Issue",
                                         .menuEnglishName = "ChequePaymentVouchers1",
                                         .menuArabic = "اصدار شيك",
                                         .menuArabicName = "N11",
                                         .windowClass = "TFQorAccChqPV"};
inline constexpr VoucherKind journal{.type = 1,
                                     .arabicName = "قيد يومية",
                                     .englishName = "Journal Voucher",
                                     .voucherTemplate = "QorAccJV.rpt",
                                     .printChoice = false,
                                     .chequeTemplate = nullptr,
                                     .drillDown = true,
                                     .menu = VoucherMenu::Journals,
                                     .menuEnglish = "Journal Vouchers",
                                     .menuEnglishName = "JournalVouchers1",
                                     .menuArabic = "قيد يومية",
                                     .menuArabicName = "N18",
                                     .windowClass = "TFQorAccJV"};
inline constexpr VoucherKind opening{.type = 0,
                                     .arabicName = "قيد افتتاحي",
                                     .englishName = "Opening Voucher",
                                     .voucherTemplate = "QorAccOpnVchr.rpt",
                                     .printChoice = false,
                                     .chequeTemplate = nullptr,
                                     .drillDown = false,
                                     .menu = VoucherMenu::Journals,
                                     .menuEnglish = "Opening Vouchers",
                                     .menuEnglishName = "OpeningVouchers1",
                                     .menuArabic = "قيد افتتاحي",
                                     .menuArabicName = "N20",
                                     .windowClass = "TFQorAccOpnVchr"};

// Every kind, in the order of the main menu.
inline constexpr std::array<const VoucherKind*, 6> all{&cashReceipt, &chequeReceipt, &cashPayment,
                                                       &chequeIssue, &journal,       &opening};

} // namespace voucherKinds
