/*
 * Builds a fixed list of demo vouchers for three branches and saves each through VoucherStore in
 * the same steps as the voucher window: the store proposes the number, the lines are typed into a
 * RowSet the store hands out, the header fields are composed and filtered by the voucher
 * declaration, and the result is checked. Each branch gets one opening voucher and then ten dated
 * vouchers whose amounts scale with the branch. Account numbers are checked part by part against
 * the connection's chart. The first refused voucher throws StoreError and ends the run.
 */
#include "DemoVouchers.h"

#include "AccountRoutines.h"
#include "RowSet.h"
#include "Store.h"
#include "VoucherStore.h"

#include <QDate>
#include <QStringList>

#include <memory>

#include <vector>

namespace {

// One line as the grid writes it: the account, one side, the note.
struct DemoLine {
    // The four account parts, written one per column acd_L1 to acd_L4 by typeLines.
    AccountParts account;
    qint64 debit; // whole riyals; the demo needs no fractions to read well
    qint64 credit;
    // Both notes are kept so the line takes the language of its branch; the opening lines use a
    // single blank in both.
    const char* arabicNote;
    const char* englishNote;
};

struct DemoVoucher {
    int branch;
    // The type also indexes declarationOf, so it must stay within 0 to 5.
    int type;         // 0 opening, 1 journal, 2 cash receipt, 3 cheque receipt, 4 cash payment, 5 cheque issue
    const char* date; // yyyy/MM/dd; openings are dated 1900/01/01
    int descriptionNumber;
    const char* arabic;
    const char* english;
    std::vector<DemoLine> lines; // receipts and payments: the lines besides the counter line
    const char* person = "";
    // Read by counterAccount: cashType 1 picks main cash, any other non-zero value petty cash, and
    // 0 sends the choice to bank.
    int cashType = 0;
    int bank = 0;
    // Blank for vouchers that are not cheques; an empty chequeDate becomes an invalid date in the
    // header.
    const char* chequeNumber = "";
    const char* chequeDate = "";
};

// The cash and bank accounts the receipts and payments use as their counter lines; the openings
// and one journal also post to them directly.
const AccountParts mainCash{1101, 1, 0, 0};
const AccountParts pettyCash{1101, 2, 0, 0};
const AccountParts nationalCurrent{1102, 1, 0, 1};
const AccountParts gulfCurrent{1102, 2, 1, 1};

// Cash wins over bank: with cashType 0, bank 1 gives the national current account and any other
// bank the gulf one. Only vouchers of type 2 and above use the result.
AccountParts counterAccount(const DemoVoucher& voucher)
{
    if (voucher.cashType)
        return voucher.cashType == 1 ? mainCash : pettyCash;
    return voucher.bank == 1 ? nationalCurrent : gulfCurrent;
}

// The branch becomes the second part of sales account 3101, so branch 3 sells into {3101, 3, 0,
// 0}.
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
    // Branch 1's opening balances: debits 25000 + 180000 + 400000 + 95000 = 700000 equal credits
    // 40000 + 380000 + 280000 = 700000.
    vouchers.push_back({1,
                        0,
                        "1900/01/01",
                        5,
                        openingArabic,
                        openingEnglish,
                        {{mainCash, 25000, 0, " ", " "},
                         {nationalCurrent, 180000, 0, " ", " "},
                         {{1201, 0, 0, 0}, 400000, 0, " ", " "},
                         {{1202, 1, 0, 1}, 95000, 0, " ", " "},
                         {{2101, 0, 0, 1}, 0, 40000, " ", " "},
                         {{5101, 0, 0, 1}, 0, 380000, " ", " "},
                         {{5101, 0, 0, 2}, 0, 280000, " ", " "}}});
    // Branch 2 opens with 5000 + 60000 + 35000 = 100000 debit against 100000 credit.
    vouchers.push_back({2,
                        0,
                        "1900/01/01",
                        5,
                        openingArabic,
                        openingEnglish,
                        {{pettyCash, 5000, 0, " ", " "},
                         {gulfCurrent, 60000, 0, " ", " "},
                         {{1103, 0, 0, 2}, 35000, 0, " ", " "},
                         {{5301, 0, 0, 0}, 0, 100000, " ", " "}}});
    // Branch 3 opens with 12000 + 18000 = 30000 debit against 30000 credit.
    vouchers.push_back({3,
                        0,
                        "1900/01/01",
                        5,
                        openingArabic,
                        openingEnglish,
                        {{mainCash, 12000, 0, " ", " "},
                         {{1204, 0, 0, 0}, 18000, 0, " ", " "},
                         {{5301, 0, 0, 0}, 0, 30000, " ", " "}}});
    for (int branch = 1; branch <= 3; ++branch) {
        // Scale is 3 for branch 1, 2 for branch 2 and 1 for branch 3, so branch 1's cash sales
        // below come to 12500 × 3 = 37500.
        const int scale = 4 - branch; // the head office trades most
        // A cash receipt (type 2) with a single credit line; cashType 1 makes main cash its
        // counter account and bank stays 0.
        vouchers.push_back({branch,
                            2,
                            "2026/01/12",
                            1,
                            "مبيعات نقدية",
                            "Cash sales",
                            {{salesOf(branch), 0, 12500 * scale, "مبيعات الأسبوع الثاني", "Sales, second week"}},
                            "عميل نقدي - Walk-in customer",
                            1});
        // A balanced journal: 20000 × scale debited to 1103 and credited to the branch's sales.
        vouchers.push_back({branch,
                            1,
                            "2026/01/20",
                            0,
                            "مبيعات آجلة لمؤسسة النور",
                            "Credit sale to Al Noor Trading",
                            {{{1103, 0, 0, 1}, 20000 * scale, 0, "فاتورة 1042", "Invoice 1042"},
                             {salesOf(branch), 0, 20000 * scale, "فاتورة 1042", "Invoice 1042"}}});
        vouchers.push_back({branch,
                            1,
                            "2026/01/25",
                            0,
                            "شراء ورق بالأجل",
                            "Paper bought on credit",
                            {{{1104, 0, 0, 0}, 20000 * scale, 0, "فاتورة مورد 77", "Supplier invoice 77"},
                             {{2101, 0, 0, 1}, 0, 20000 * scale, "فاتورة مورد 77", "Supplier invoice 77"}}});
        // The three salary debits, 21000 + 5250 + 2100 = 28350 per unit of scale, match the single
        // credit; branch 2's transport allowance posts to the fourth part 2, the others to 1.
        vouchers.push_back({branch,
                            1,
                            "2026/01/31",
                            3,
                            "رواتب شهر يناير",
                            "Salaries for January",
                            {{{4101, 1, 0, 0}, 21000 * scale, 0, "الرواتب الأساسية", "Basic salaries"},
                             {{4101, 2, 1, 0}, 5250 * scale, 0, "بدل السكن", "Housing allowance"},
                             {{4101, 2, 2, branch == 2 ? 2 : 1}, 2100 * scale, 0, "بدل النقل", "Transport allowance"},
                             {{2103, 0, 0, 0}, 0, 28350 * scale, "رواتب مستحقة", "Salaries payable"}}});
        // A cheque receipt: cashType 0 with bank 1 gives the national current account as counter,
        // and the cheque carries its number and due date.
        vouchers.push_back({branch,
                            3,
                            "2026/02/03",
                            0,
                            "تحصيل شيك من عميل",
                            "Cheque collected from a customer",
                            {{{1103, 0, 0, 1}, 0, 18000 * scale, "سداد فاتورة 1042", "Settles invoice 1042"}},
                            "مؤسسة النور التجارية",
                            0,
                            1,
                            "100457",
                            "2026/02/15"});
        // A cash payment whose amounts do not scale: 640 + 1850 = 2490 per branch.
        vouchers.push_back({branch,
                            4,
                            "2026/02/10",
                            0,
                            "مصروفات نثرية",
                            "Petty expenses",
                            {{{4201, 0, 0, 0}, 640, 0, "قرطاسية", "Stationery"},
                             {{4105, 0, 0, 0}, 1850, 0, "صيانة المكيفات", "Air conditioner service"}},
                            "المحاسب",
                            branch == 2 ? 2 : 1}); // Jeddah pays from its petty cash
        // A cheque issue: bank 2 makes the gulf current account its counter account.
        vouchers.push_back({branch,
                            5,
                            "2026/02/20",
                            2,
                            "سداد مستحقات مورد",
                            "Payment to a supplier",
                            {{{2101, 0, 0, 1}, 15000 * scale, 0, "دفعة على الحساب", "Payment on account"}},
                            "شركة الورق المتحدة",
                            0,
                            2,
                            "552018",
                            "2026/02/28"});
        // Debits of 8000 × scale + 1240 + 460 equal the bank credit of 8000 × scale + 1700; for
        // branch 2 that is 17700 on each side.
        vouchers.push_back({branch,
                            1,
                            "2026/02/28",
                            0,
                            "إيجار ومرافق فبراير",
                            "Rent and utilities for February",
                            {{{4102, 0, 0, 0}, 8000 * scale, 0, "إيجار المعرض", "Showroom rent"},
                             {{4103, 0, 0, 0}, 1240, 0, "فاتورة الكهرباء", "Electricity bill"},
                             {{4104, 0, 0, 0}, 460, 0, "الهاتف والإنترنت", "Telephone and internet"},
                             {nationalCurrent, 0, 8000 * scale + 1700, "تحويل بنكي", "Bank transfer"}}});
        // Two credit lines: for branch 2, 9800 × 2 + 1200 = 20800 of receipts in total.
        vouchers.push_back({branch,
                            2,
                            "2026/03/05",
                            1,
                            "مبيعات نقدية",
                            "Cash sales",
                            {{salesOf(branch), 0, 9800 * scale, "مبيعات الأسبوع الأول", "Sales, first week"},
                             {{3102, 0, 0, 0}, 0, 1200, "خدمة توصيل", "Delivery service"}},
                            "عميل نقدي - Walk-in customer",
                            1});
        // Depreciation is the same for every branch: 5000 + 2375 debited to expense and credited
        // against the two assets.
        vouchers.push_back({branch,
                            1,
                            "2026/03/31",
                            0,
                            "استهلاك الربع الأول",
                            "Depreciation, first quarter",
                            {{{4301, 0, 0, 0}, 5000, 0, "المباني", "Buildings"},
                             {{4302, 0, 0, 0}, 2375, 0, "السيارات", "Vehicles"},
                             {{1201, 0, 0, 0}, 0, 5000, "استهلاك المباني", "Depreciation of buildings"},
                             {{1202, 1, 0, 1}, 0, 2375, "استهلاك الشاحنة", "Depreciation of the truck"}}});
    }
    return vouchers;
}

// The table is indexed by type with no range check, so type must be 0 to 5 in the order listed.
const VoucherDeclaration& declarationOf(int type)
{
    static const VoucherDeclaration* const byType[] = {&vouchers::opening,     &vouchers::journal,
                                                       &vouchers::cashReceipt, &vouchers::chequeReceipt,
                                                       &vouchers::cashPayment, &vouchers::chequeIssue};
    return *byType[type];
}

// The demo's strings are UTF-8 literals, Arabic included.
QString text(const char* value)
{
    return QString::fromUtf8(value);
}

// What the lines add up to on their own side: the counter line's amount, or a journal's total.
Amount linesAmount(const DemoVoucher& voucher, const VoucherDeclaration& declaration)
{
    // With the counter line first the credits are summed, otherwise the debits; for branch 1's
    // March cash sales that is 29400 + 1200 = 30600 when the declaration puts the counter line
    // first. Whole riyals convert exactly through double.
    Amount sum;
    for (const DemoLine& line : voucher.lines)
        sum += Amount::fromDouble(double(declaration.counterLine == CounterLine::FirstLine ? line.credit : line.debit));
    return sum;
}

// The header as the window binds it; the columns the declaration writes blank are left to it.
QList<HeaderField> headerFields(const DemoVoucher& voucher, const VoucherDeclaration& declaration, const VoucherId& id)
{
    QList<HeaderField> fields{HeaderField::number(QStringLiteral("ach_brn"), id.branch, 1),
                              HeaderField::number(QStringLiteral("ach_typ"), id.type, 2),
                              HeaderField::number(QStringLiteral("ach_num"), id.number, 3)};
    // A declaration with no serial rule does not bind ach_srl at all.
    if (declaration.serial != SerialRule::None)
        fields << HeaderField::number(QStringLiteral("ach_srl"), QString()); // taken by the save
    // Every voucher gets the cheque and person columns, blank or 0 when unused; the declaration's
    // blank list then removes those it writes itself.
    fields << HeaderField::words(QStringLiteral("ach_srlkey"), QString())
           << HeaderField::day(QStringLiteral("ach_dat"),
                               QDate::fromString(QLatin1String(voucher.date), QStringLiteral("yyyy/MM/dd")))
           << HeaderField::number(QStringLiteral("ach_desnum"), QString::number(voucher.descriptionNumber))
           << HeaderField::words(QStringLiteral("ach_desarb"), text(voucher.arabic))
           << HeaderField::words(QStringLiteral("ach_deseng"), text(voucher.english))
           << HeaderField::money(QStringLiteral("ach_val"), linesAmount(voucher, declaration))
           << HeaderField::words(QStringLiteral("ach_prsn"), text(voucher.person))
           << HeaderField::words(QStringLiteral("ach_chqnum"), text(voucher.chequeNumber))
           << HeaderField::day(QStringLiteral("ach_chqdat"),
                               QDate::fromString(QLatin1String(voucher.chequeDate), QStringLiteral("yyyy/MM/dd")))
           << HeaderField::words(QStringLiteral("ach_chqto"),
                                 text(voucher.person)) // a cheque received is drawn by its payer
           << HeaderField::number(QStringLiteral("ach_bnknum"), QString::number(voucher.bank))
           << HeaderField::number(QStringLiteral("ach_castyp"), QString::number(voucher.cashType));
    // Only columns outside fixedBlankColumns are passed on.
    QList<HeaderField> bound;
    for (const HeaderField& field : fields)
        if (!declaration.fixedBlankColumns.contains(field.column))
            bound << field;
    return bound;
}

// The lines as typed into the grid; the store numbers them and adds the counter line.
void typeLines(RowSet& lines, const DemoVoucher& voucher, bool arabic)
{
    // Each demo line becomes one appended row; note number 0 marks the note as typed text and not
    // a stored description.
    for (const DemoLine& demoLine : voucher.lines) {
        const int row = lines.appendRow();
        for (int part = 0; part < 4; ++part)
            lines.setValue(row, QStringLiteral("acd_L%1").arg(part + 1), demoLine.account.part[part]);
        lines.setValue(row, QStringLiteral("acd_dr"), demoLine.debit);
        lines.setValue(row, QStringLiteral("acd_cr"), demoLine.credit);
        lines.setValue(row, QStringLiteral("acd_note"), text(arabic ? demoLine.arabicNote : demoLine.englishNote));
        lines.setValue(row, QStringLiteral("acd_notnum"), 0);
    }
}

void save(Connection& connection, const DemoVoucher& voucher)
{
    const VoucherDeclaration& declaration = declarationOf(voucher.type);
    // A fresh store per voucher, bound to that voucher type's declaration.
    VoucherStore store(connection, declaration);
    // Account errors are passed on with an empty column, leaving the choice of column to the
    // caller of the check.
    store.setAccountCheck([&connection](const AccountParts& account, int) {
        const accounts::CheckResult checked = accounts::checkPartByPart(connection, account);
        return checked.ok ? LineCheck::pass() : LineCheck::fail(checked.message, QString());
    });
    const QString branch = QString::number(voucher.branch), type = QString::number(voucher.type);
    // The number is proposed per branch and type just before saving, so vouchers of one kind and
    // branch take consecutive numbers in list order.
    const VoucherId id{branch, type, QString::number(store.proposeNumber(branch, type))};
    // Jeddah works in English, the other branches in Arabic: the notes follow the user's language.
    const bool arabic = voucher.branch != 2;
    // The line set comes from the store and is owned here; lines are typed into it only after
    // loadNoLines.
    const std::unique_ptr<RowSet> lines(store.newLineSet());
    store.loadNoLines(*lines);
    typeLines(*lines, voucher, arabic);
    const WriteResult written =
        store.save({.id = id,
                    .fields = headerFields(voucher, declaration, id),
                    .amount = linesAmount(voucher, declaration),
                    .counterAccount = voucher.type >= 2 ? counterAccount(voucher) : AccountParts{},
                    .description = text(arabic ? voucher.arabic : voucher.english),
                    .descriptionNumber = QString::number(voucher.descriptionNumber),
                    .arabic = arabic},
                   *lines);
    // A refusal becomes an exception carrying the voucher key and the store's message.
    if (!written.ok())
        throw StoreError(QStringLiteral("Demo voucher %1 refused: %2").arg(id.key(), written.message));
}

} // namespace

void addDemoVouchers(Connection& connection)
{
    // List order is saving order: the three openings first, then branch 1's ten vouchers, then
    // branch 2's, then branch 3's.
    for (const DemoVoucher& voucher : demoVouchers())
        save(connection, voucher);
}
