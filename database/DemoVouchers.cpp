/*
 * Turns a fixed list of demo vouchers into insert statements for voucher headers and lines, laid
 * out the way the voucher windows write them. demoVouchers lists one opening voucher per branch,
 * then ten dated vouchers per branch with amounts scaled by branch. demoVoucherStatements numbers
 * each voucher per branch and type, and gives it a running serial per branch. voucherStatements
 * then writes the header and lines, adding for receipts and payments the cash or bank line that
 * counterAccount and counterAmount define. The statements are returned, not run.
 */
#include "DemoVouchers.h"

#include "AccountParts.h"
#include "SqlLiteral.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <vector>

namespace {

// One line as the grid writes it: the account, one side, the note.
struct DemoLine {
    AccountParts account;
    qint64 debit;    // whole riyals; the demo needs no fractions to read well
    qint64 credit;
    const char* arabicNote;
    const char* englishNote;
};

// One listed voucher; person, cashType, bank and the cheque fields keep their defaults where the
// type does not use them.
struct DemoVoucher {
    int branch;
    int type;                     // 0 opening, 1 journal, 2 cash receipt, 3 cheque receipt, 4 cash payment, 5 cheque issue
    const char* date;             // yyyy/MM/dd; openings are dated 1900/01/01
    int descriptionNumber;
    const char* arabic;
    const char* english;
    std::vector<DemoLine> lines;  // receipts and payments: the lines besides the counter line
    const char* person = "";
    int cashType = 0;
    int bank = 0;
    const char* chequeNumber = "";
    const char* chequeDate = "";
};

const AccountParts mainCash{1101, 1, 0, 0};
const AccountParts pettyCash{1101, 2, 0, 0};
const AccountParts nationalCurrent{1102, 1, 0, 1};
const AccountParts gulfCurrent{1102, 2, 1, 1};

// Only called for receipts and payments. A non-zero cashType picks main cash for 1 and petty cash
// for any other value; without one, bank 1 maps to the first bank's current account and any other
// bank number to the second bank's.
AccountParts counterAccount(const DemoVoucher& voucher)
{
    if (voucher.cashType)
        return voucher.cashType == 1 ? mainCash : pettyCash;
    return voucher.bank == 1 ? nationalCurrent : gulfCurrent;
}

// Branches 1 to 3 match the three branch sales rows of the demo chart.
AccountParts salesOf(int branch)
{
    return {3101, branch, 0, 0};
}

// Each branch opens with its balances, then trades through the year.
std::vector<DemoVoucher> demoVouchers()
{
    std::vector<DemoVoucher> vouchers;
    const char* openingArabic = "أرصدة افتتاحية";
    const char* openingEnglish = "Opening balances";
    // Each opening balances on its own: branch 1 debits 25000 + 180000 + 400000 + 95000 = 700000
    // against credits 40000 + 380000 + 280000 = 700000.
    vouchers.push_back({1, 0, "1900/01/01", 5, openingArabic, openingEnglish,
                        {{mainCash, 25000, 0, " ", " "},
                         {nationalCurrent, 180000, 0, " ", " "},
                         {{1201, 0, 0, 0}, 400000, 0, " ", " "},
                         {{1202, 1, 0, 1}, 95000, 0, " ", " "},
                         {{2101, 0, 0, 1}, 0, 40000, " ", " "},
                         {{5101, 0, 0, 1}, 0, 380000, " ", " "},
                         {{5101, 0, 0, 2}, 0, 280000, " ", " "}}});
    vouchers.push_back({2, 0, "1900/01/01", 5, openingArabic, openingEnglish,
                        {{pettyCash, 5000, 0, " ", " "},
                         {gulfCurrent, 60000, 0, " ", " "},
                         {{1103, 0, 0, 2}, 35000, 0, " ", " "},
                         {{5301, 0, 0, 0}, 0, 100000, " ", " "}}});
    vouchers.push_back({3, 0, "1900/01/01", 5, openingArabic, openingEnglish,
                        {{mainCash, 12000, 0, " ", " "},
                         {{1204, 0, 0, 0}, 18000, 0, " ", " "},
                         {{5301, 0, 0, 0}, 0, 30000, " ", " "}}});
    // Each branch's ten vouchers are appended in date order, so its serials follow the dates.
    for (int branch = 1; branch <= 3; ++branch) {
        const int scale = 4 - branch;   // the head office trades most
        vouchers.push_back({branch, 2, "2026/01/12", 1, "مبيعات نقدية", "Cash sales",
                            {{salesOf(branch), 0, 12500 * scale, "مبيعات الأسبوع الثاني", "Sales, second week"}},
                            "عميل نقدي - Walk-in customer", 1});
        vouchers.push_back({branch, 1, "2026/01/20", 0, "مبيعات آجلة لمؤسسة النور", "Credit sale to Al Noor Trading",
                            {{{1103, 0, 0, 1}, 20000 * scale, 0, "فاتورة 1042", "Invoice 1042"},
                             {salesOf(branch), 0, 20000 * scale, "فاتورة 1042", "Invoice 1042"}}});
        vouchers.push_back({branch, 1, "2026/01/25", 0, "شراء ورق بالأجل", "Paper bought on credit",
                            {{{1104, 0, 0, 0}, 20000 * scale, 0, "فاتورة مورد 77", "Supplier invoice 77"},
                             {{2101, 0, 0, 1}, 0, 20000 * scale, "فاتورة مورد 77", "Supplier invoice 77"}}});
        // 21000 + 5250 + 2100 = 28350 per unit of scale; branch 2 books transport under the
        // chart's second level-4 row, the other branches under the first.
        vouchers.push_back({branch, 1, "2026/01/31", 3, "رواتب شهر يناير", "Salaries for January",
                            {{{4101, 1, 0, 0}, 21000 * scale, 0, "الرواتب الأساسية", "Basic salaries"},
                             {{4101, 2, 1, 0}, 5250 * scale, 0, "بدل السكن", "Housing allowance"},
                             {{4101, 2, 2, branch == 2 ? 2 : 1}, 2100 * scale, 0, "بدل النقل", "Transport allowance"},
                             {{2103, 0, 0, 0}, 0, 28350 * scale, "رواتب مستحقة", "Salaries payable"}}});
        vouchers.push_back({branch, 3, "2026/02/03", 0, "تحصيل شيك من عميل", "Cheque collected from a customer",
                            {{{1103, 0, 0, 1}, 0, 18000 * scale, "سداد فاتورة 1042", "Settles invoice 1042"}},
                            "مؤسسة النور التجارية", 0, 1, "100457", "2026/02/15"});
        vouchers.push_back({branch, 4, "2026/02/10", 0, "مصروفات نثرية", "Petty expenses",
                            {{{4201, 0, 0, 0}, 640, 0, "قرطاسية", "Stationery"},
                             {{4105, 0, 0, 0}, 1850, 0, "صيانة المكيفات", "Air conditioner service"}},
                            "المحاسب", branch == 2 ? 2 : 1});   // Jeddah pays from its petty cash
        vouchers.push_back({branch, 5, "2026/02/20", 2, "سداد مستحقات مورد", "Payment to a supplier",
                            {{{2101, 0, 0, 1}, 15000 * scale, 0, "دفعة على الحساب", "Payment on account"}},
                            "شركة الورق المتحدة", 0, 2, "552018", "2026/02/28"});
        // The bank credit is the scaled rent plus the fixed utilities 1240 + 460 = 1700, so the
        // voucher balances at every scale.
        vouchers.push_back({branch, 1, "2026/02/28", 0, "إيجار ومرافق فبراير", "Rent and utilities for February",
                            {{{4102, 0, 0, 0}, 8000 * scale, 0, "إيجار المعرض", "Showroom rent"},
                             {{4103, 0, 0, 0}, 1240, 0, "فاتورة الكهرباء", "Electricity bill"},
                             {{4104, 0, 0, 0}, 460, 0, "الهاتف والإنترنت", "Telephone and internet"},
                             {nationalCurrent, 0, 8000 * scale + 1700, "تحويل بنكي", "Bank transfer"}}});
        vouchers.push_back({branch, 2, "2026/03/05", 1, "مبيعات نقدية", "Cash sales",
                            {{salesOf(branch), 0, 9800 * scale, "مبيعات الأسبوع الأول", "Sales, first week"},
                             {{3102, 0, 0, 0}, 0, 1200, "خدمة توصيل", "Delivery service"}},
                            "عميل نقدي - Walk-in customer", 1});
        vouchers.push_back({branch, 1, "2026/03/31", 0, "استهلاك الربع الأول", "Depreciation, first quarter",
                            {{{4301, 0, 0, 0}, 5000, 0, "المباني", "Buildings"},
                             {{4302, 0, 0, 0}, 2375, 0, "السيارات", "Vehicles"},
                             {{1201, 0, 0, 0}, 0, 5000, "استهلاك المباني", "Depreciation of buildings"},
                             {{1202, 1, 0, 1}, 0, 2375, "استهلاك الشاحنة", "Depreciation of the truck"}}});
    }
    return vouchers;
}

// Receipts (types 2 and 3) sum their lines' credits; other types sum their debits. For branch 1's
// March cash receipt, 9800 × 3 + 1200 = 30600, which is then debited to main cash.
qint64 counterAmount(const DemoVoucher& voucher)
{
    qint64 sum = 0;
    for (const DemoLine& line : voucher.lines)
        sum += voucher.type == 2 || voucher.type == 3 ? line.credit : line.debit;
    return sum;
}

// The chained arg calls fill %1 to %12 in order; the account is written as its four level numbers
// and the note goes through sql::text.
QString lineStatement(const DemoVoucher& voucher, int number, int line, const AccountParts& account, qint64 debit,
                      qint64 credit, const QString& note, int noteNumber)
{
    return QStringLiteral("insert into QorAccTransDet ( acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, acd_L4,"
                          " acd_dr, acd_cr, acd_note, acd_notnum ) Values ( %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11,%12)")
        .arg(voucher.branch).arg(voucher.type).arg(number).arg(line)
        .arg(account.L1()).arg(account.L2()).arg(account.L3()).arg(account.L4())
        .arg(debit).arg(credit).arg(sql::text(note)).arg(noteNumber);
}

// An empty value becomes one blank in quotes, so header fields a voucher leaves unset, such as
// person or cheque number, still get a literal.
QString text(const char* value)
{
    const QString shown = QString::fromUtf8(value);
    return shown.isEmpty() ? QStringLiteral("' '") : sql::text(shown);
}

QStringList voucherStatements(const DemoVoucher& voucher, int number, int serial)
{
    const bool receipt = voucher.type == 2 || voucher.type == 3;
    const bool payment = voucher.type == 4 || voucher.type == 5;
    // The header value is the counter amount for receipts and payments, and the sum of listed
    // debits otherwise: branch 1's January salaries give 28350 × 3 = 85050.
    const qint64 amount = receipt || payment ? counterAmount(voucher) : 0;
    qint64 total = 0;
    for (const DemoLine& line : voucher.lines)
        total += line.debit;
    // Openings have no serial, so they get null and a blank serial key; every other voucher's
    // serial key is its padded branch followed by its padded serial.
    const QString key = sql::pad(voucher.branch, 4) + sql::pad(voucher.type, 4) + sql::pad(number, 6);
    const QString serialText = voucher.type == 0 ? QStringLiteral("null") : QString::number(serial);
    const QString serialKey = voucher.type == 0 ? QStringLiteral("' '")
                                                : sql::text(sql::pad(voucher.branch, 4) + sql::pad(serial, 9));
    // Only a cheque receipt (type 3) repeats the person in ach_chqto; openings leave both
    // descriptions blank.
    QStringList statements{
        QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
                       " ach_desnum, ach_desarb, ach_deseng, ach_val, ach_prsn, ach_chqnum, ach_chqdat, ach_chqto,"
                       " ach_bnknum, ach_castyp) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17)")
            .arg(sql::bareText(key)).arg(voucher.branch).arg(voucher.type).arg(number).arg(serialText, serialKey,
                                                                                           sql::text(QLatin1String(voucher.date)))
            .arg(voucher.descriptionNumber)
            .arg(voucher.type == 0 ? QStringLiteral("' '") : text(voucher.arabic),
                 voucher.type == 0 ? QStringLiteral("' '") : text(voucher.english))
            .arg(receipt || payment ? amount : total)
            .arg(text(voucher.person), text(voucher.chequeNumber), text(voucher.chequeDate),
                 voucher.type == 3 ? text(voucher.person) : QStringLiteral("' '"))
            .arg(voucher.bank).arg(voucher.cashType)};
    int line = 1;
    // Receipts carry their cash or bank line first, payments last: as the windows write them.
    // Jeddah works in English, the other branches in Arabic: the notes follow the user's language.
    const bool arabic = voucher.branch != 2;
    const QString counterNote = QString::fromUtf8(arabic ? voucher.arabic : voucher.english);
    if (receipt)
        statements << lineStatement(voucher, number, line++, counterAccount(voucher), amount, 0, counterNote,
                                    voucher.descriptionNumber);
    for (const DemoLine& demoLine : voucher.lines) {
        // Opening lines get a blank note whatever is listed; every listed line carries note number
        // 0.
        const QString note = voucher.type == 0 ? QStringLiteral(" ")
                                               : QString::fromUtf8(arabic ? demoLine.arabicNote : demoLine.englishNote);
        statements << lineStatement(voucher, number, line++, demoLine.account, demoLine.debit, demoLine.credit, note, 0);
    }
    if (payment)
        statements << lineStatement(voucher, number, line++, counterAccount(voucher), 0, amount, counterNote,
                                    voucher.descriptionNumber);
    return statements;
}

} // namespace

// QHash's operator[] starts an unseen key at 0, so numbers count from 1 per branch and type, and
// branch * 10 + type stays distinct while types are below 10. Serials count a branch's non-opening
// vouchers across types: branch 1's cash receipt is type 2 number 1 serial 1, its credit sale type
// 1 number 1 serial 2, and its paper purchase type 1 number 2 serial 3.
QStringList demoVoucherStatements()
{
    QStringList statements;
    QHash<int, int> lastNumber;   // branch * 10 + type
    QHash<int, int> lastSerial;   // branch
    for (const DemoVoucher& voucher : demoVouchers()) {
        const int number = ++lastNumber[voucher.branch * 10 + voucher.type];
        const int serial = voucher.type == 0 ? 0 : ++lastSerial[voucher.branch];
        statements << voucherStatements(voucher, number, serial);
    }
    return statements;
}
