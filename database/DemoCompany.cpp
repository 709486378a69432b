/*
 * Builds the sample company's SQL statements and writes them in one call: chart rows with Arabic
 * and English names, contact details for four detail accounts, then branches, banks, cash types
 * and standard descriptions. chartStatements turns the chart and contacts into statements and
 * masterStatements the four numbered tables. addDemoCompany joins these lists in that order and
 * passes the result to execInTransaction. Bank and cash-type rows name chart accounts by their
 * parts, so those accounts must stay in demoChart.
 */
#include "DemoCompany.h"

#include "AccountParts.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QStringList>

#include <array>
#include <vector>

namespace {

// One chart row: its four level numbers and two names, kept as UTF-8 literals and decoded with
// fromUtf8 when statements are built.
struct DemoAccount {
    AccountParts parts;
    const char* arabic;
    const char* english;
};

// Levels 1 are fixed rows of every new database; the rest of the chart follows.
const std::vector<DemoAccount> demoChart = {
    {{1100, 0, 0, 0}, "الأصول المتداولة", "Current Assets"},
    {{1101, 0, 0, 0}, "النقدية بالصندوق", "Cash on Hand"},
    {{1101, 1, 0, 0}, "الصندوق الرئيسي", "Main Cash Box"},
    {{1101, 2, 0, 0}, "صندوق المصروفات النثرية", "Petty Cash"},
    {{1102, 0, 0, 0}, "البنوك", "Banks"},
    {{1102, 1, 0, 0}, "البنك الأهلي", "National Bank"},
    {{1102, 1, 0, 1}, "الحساب الجاري", "Current Account"},
    {{1102, 1, 0, 2}, "حساب الودائع", "Deposit Account"},
    {{1102, 2, 0, 0}, "بنك الخليج", "Gulf Bank"},
    {{1102, 2, 1, 0}, "حسابات بالريال", "Riyal Accounts"},
    {{1102, 2, 1, 1}, "الحساب الجاري", "Current Account"},
    {{1102, 2, 1, 2}, "حساب التوفير", "Savings Account"},
    {{1102, 2, 2, 0}, "حسابات بالدولار", "Dollar Accounts"},
    {{1102, 2, 2, 1}, "الحساب الجاري بالدولار", "Dollar Current Account"},
    {{1103, 0, 0, 0}, "العملاء", "Customers"},
    {{1103, 0, 0, 1}, "مؤسسة النور التجارية", "Al Noor Trading Est."},
    {{1103, 0, 0, 2}, "شركة الخليج للمقاولات", "Gulf Contracting Co."},
    {{1103, 0, 0, 3}, "مكتب أونيل للتوريدات", "O'Neil Supplies Office"},
    {{1103, 0, 0, 4}, "مصنع الرياض للبلاستيك", "Riyadh Plastics Factory"},
    {{1104, 0, 0, 0}, "المخزون", "Inventory"},
    {{1105, 0, 0, 0}, "مصروفات مدفوعة مقدماً", "Prepaid Expenses"},
    {{1106, 0, 0, 0}, "سلف الموظفين", "Employee Advances"},
    {{1200, 0, 0, 0}, "الأصول الثابتة", "Fixed Assets"},
    {{1201, 0, 0, 0}, "المباني", "Buildings"},
    {{1202, 0, 0, 0}, "السيارات", "Vehicles"},
    {{1202, 1, 0, 0}, "سيارات التوزيع", "Delivery Vans"},
    {{1202, 1, 0, 1}, "شاحنة توزيع رقم 1", "Delivery Truck No. 1"},
    {{1202, 1, 0, 2}, "شاحنة توزيع رقم 2", "Delivery Truck No. 2"},
    {{1202, 2, 0, 0}, "سيارات الإدارة", "Management Cars"},
    {{1203, 0, 0, 0}, "الأثاث والتجهيزات", "Furniture and Fixtures"},
    {{1204, 0, 0, 0}, "أجهزة الحاسب", "Computers"},
    {{2100, 0, 0, 0}, "الخصوم المتداولة", "Current Liabilities"},
    {{2101, 0, 0, 0}, "الموردون", "Suppliers"},
    {{2101, 0, 0, 1}, "شركة الورق المتحدة", "United Paper Co."},
    {{2101, 0, 0, 2}, "مؤسسة الأمانة للتجارة", "Al Amana Trading Est."},
    {{2101, 0, 0, 3}, "شركة الشرق للحاسبات", "East Computers Co."},
    {{2102, 0, 0, 0}, "مصروفات مستحقة", "Accrued Expenses"},
    {{2103, 0, 0, 0}, "رواتب مستحقة", "Salaries Payable"},
    {{2200, 0, 0, 0}, "الخصوم طويلة الأجل", "Long-term Liabilities"},
    {{2201, 0, 0, 0}, "قروض بنكية", "Bank Loans"},
    {{3100, 0, 0, 0}, "إيرادات النشاط", "Operating Revenues"},
    {{3101, 0, 0, 0}, "المبيعات", "Sales"},
    {{3101, 1, 0, 0}, "مبيعات فرع الرياض", "Sales - Riyadh Branch"},
    {{3101, 2, 0, 0}, "مبيعات فرع جدة", "Sales - Jeddah Branch"},
    {{3101, 3, 0, 0}, "مبيعات فرع الدمام", "Sales - Dammam Branch"},
    {{3102, 0, 0, 0}, "إيرادات الخدمات", "Service Revenues"},
    {{3200, 0, 0, 0}, "إيرادات أخرى", "Other Revenues"},
    {{3201, 0, 0, 0}, "فوائد بنكية", "Bank Interest"},
    {{3202, 0, 0, 0}, "أرباح بيع أصول", "Gain on Sale of Assets"},
    {{4100, 0, 0, 0}, "المصروفات التشغيلية", "Operating Expenses"},
    {{4101, 0, 0, 0}, "الرواتب والأجور", "Salaries and Wages"},
    {{4101, 1, 0, 0}, "الرواتب الأساسية", "Basic Salaries"},
    {{4101, 2, 0, 0}, "البدلات", "Allowances"},
    {{4101, 2, 1, 0}, "بدل السكن", "Housing Allowance"},
    {{4101, 2, 2, 0}, "بدل النقل", "Transport Allowance"},
    {{4101, 2, 2, 1}, "الرياض", "Riyadh"},
    {{4101, 2, 2, 2}, "جدة", "Jeddah"},
    {{4102, 0, 0, 0}, "الإيجارات", "Rent"},
    {{4103, 0, 0, 0}, "الكهرباء والمياه", "Electricity and Water"},
    {{4104, 0, 0, 0}, "الهاتف والإنترنت", "Telephone and Internet"},
    {{4105, 0, 0, 0}, "الصيانة", "Maintenance"},
    {{4200, 0, 0, 0}, "المصروفات الإدارية", "Administrative Expenses"},
    {{4201, 0, 0, 0}, "القرطاسية", "Stationery"},
    {{4202, 0, 0, 0}, "السفر والانتقالات", "Travel"},
    {{4203, 0, 0, 0}, "مصاريف بنكية", "Bank Charges"},
    {{4300, 0, 0, 0}, "الاستهلاك", "Depreciation"},
    {{4301, 0, 0, 0}, "استهلاك المباني", "Depreciation of Buildings"},
    {{4302, 0, 0, 0}, "استهلاك السيارات", "Depreciation of Vehicles"},
    {{5100, 0, 0, 0}, "رأس المال", "Capital"},
    {{5101, 0, 0, 0}, "رأس المال المدفوع", "Paid-up Capital"},
    {{5101, 0, 0, 1}, "حصة الشريك الأول", "First Partner's Share"},
    {{5101, 0, 0, 2}, "حصة الشريك الثاني", "Second Partner's Share"},
    {{5200, 0, 0, 0}, "الاحتياطيات", "Reserves"},
    {{5201, 0, 0, 0}, "الاحتياطي النظامي", "Statutory Reserve"},
    {{5300, 0, 0, 0}, "الأرباح المحتجزة", "Retained Earnings"},
    {{5301, 0, 0, 0}, "أرباح سنوات سابقة", "Prior Years' Earnings"},
    {{5302, 0, 0, 0}, "أرباح العام الحالي", "Current Year Profit"},
};

// Extra details for an account already in demoChart; parts must match a chart row, because the
// details are written by updating that row.
struct Contact {
    AccountParts parts;
    const char* tel;
    const char* city;
    const char* email;
    const char* person;
};

// Three customers and one supplier; every field here is ASCII, since it is read with QLatin1String
// rather than fromUtf8.
const Contact demoContacts[] = {
    {{1103, 0, 0, 1}, "011 465 2231", "Riyadh", "accounts@alnoor.example", "Khalid Al Harbi"},
    {{1103, 0, 0, 2}, "012 660 4410", "Jeddah", "finance@gulfcontracting.example", "Omar Siddiq"},
    {{1103, 0, 0, 3}, "013 882 1177", "Dammam", "oneil@supplies.example", "Sean O'Neil"},
    {{2101, 0, 0, 1}, "011 234 9090", "Riyadh", "sales@unitedpaper.example", "Fahad Al Qahtani"},
};

// True as soon as another row names this one as its parent(); the equality test stops a row whose
// parent() equals itself from counting. Failing that, any account whose level() is 2 or less still
// counts, so it is written as a parent even when the chart lists nothing under it. Each call walks
// the whole chart.
bool hasChildren(const DemoAccount& account)
{
    for (const DemoAccount& other : demoChart)
        if (other.parts.parent() == account.parts && !(other.parts == account.parts))
            return true;
    return account.parts.level() <= 2;
}

QStringList chartStatements()
{
    QStringList statements;
    for (const DemoAccount& account : demoChart)
        statements << accountRowStatements(account.parts, QString::fromUtf8(account.arabic),
                                           QString::fromUtf8(account.english), hasChildren(account));
    // The updates follow every chart row's statements because each targets a row those statements
    // write; an update matching no row changes nothing and raises no error.
    for (const Contact& contact : demoContacts) {
        // Every contact gets the same two fixed values in L4_prdlmt and L4_crlmt; the row is found
        // by parts.key(), quoted with one trailing blank.
        statements << QStringLiteral("update QorAccL4 set L4_tel = %1, L4_city = %2, L4_email = %3, L4_prsn = %4,"
                                     " L4_prdlmt = 30, L4_crlmt = 50000 where L4_key = '%5 '")
                          .arg(sql::text(QLatin1String(contact.tel)), sql::text(QLatin1String(contact.city)),
                               sql::text(QLatin1String(contact.email)), sql::text(QLatin1String(contact.person)),
                               contact.parts.key());
    }
    return statements;
}

// A numbered master row: number, two names and, for rows tied to the chart, an account as
// dash-separated parts; a null account leaves the five account columns out of the insert.
struct DemoMaster {
    int number;
    const char* arabic;
    const char* english;
    const char* account = nullptr;
};

// One insert per row; arg replaces every occurrence of its marker, so the prefix fills each %1 of
// the column list, e.g. "brn" gives brn_key, brn_num, brn_arb, brn_eng.
QStringList masterStatements(const char* table, const char* prefix, std::initializer_list<DemoMaster> rows)
{
    QStringList statements;
    const QString p = QLatin1String(prefix);
    for (const DemoMaster& row : rows) {
        QString columns = QStringLiteral("%1_key, %1_num, %1_arb, %1_eng").arg(p);
        // The key is sql::pad(number, 4) between quotes; the same number is also written bare into
        // the _num column.
        QString values = QStringLiteral("'%1', %2, %3, %4")
                             .arg(sql::pad(row.number, 4))
                             .arg(row.number)
                             .arg(sql::text(QString::fromUtf8(row.arabic)), sql::text(QString::fromUtf8(row.english)));
        if (row.account) {
            // Levels the account text leaves off are written as 0: "1101-1" gives L1 1101, L2 1,
            // L3 0, L4 0, while _acc keeps the whole text.
            const QStringList parts = QString::fromLatin1(row.account).split(u'-');
            columns += QStringLiteral(", %1_acc, %1_L1, %1_L2, %1_L3, %1_L4").arg(p);
            values += QStringLiteral(", ") + sql::text(QLatin1String(row.account));
            for (int i = 0; i < 4; ++i)
                values += QStringLiteral(", ") + (i < parts.size() ? sql::integer(parts.at(i)) : QStringLiteral("0"));
        }
        // The three-argument arg fills table, columns and values in one pass, so nothing inside
        // the inserted texts is substituted again.
        statements << QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), columns, values);
    }
    return statements;
}

} // namespace

void addDemoCompany(Connection& connection)
{
    // Bank numbers 1 and 2 and cash types 1 and 2 name the same accounts counterAccount maps those
    // numbers to in the demo vouchers, and description 5 is the one the opening vouchers use;
    // renumbering here alone breaks that match.
    const QStringList statements =
        chartStatements()
        + masterStatements(
            "QorBranches", "brn",
            {{1, "الرياض - المركز الرئيسي", "Riyadh - Head Office"}, {2, "جدة", "Jeddah"}, {3, "الدمام", "Dammam"}})
        + masterStatements(
            "QorAccBanks", "bnk",
            {{1, "البنك الأهلي", "National Bank", "1102-1-0-1"}, {2, "بنك الخليج", "Gulf Bank", "1102-2-1-1"}})
        + masterStatements(
            "QorAccCashTypes", "cas",
            {{1, "الصندوق الرئيسي", "Main Cash Box", "1101-1"}, {2, "المصروفات النثرية", "Petty Cash", "1101-2"}})
        + masterStatements("QorAccDescr", "des",
                           {{1, "مبيعات نقدية", "Cash sales"},
                            {2, "سداد مستحقات مورد", "Payment to a supplier"},
                            {3, "رواتب الشهر", "Salaries for the month"},
                            {4, "مصاريف بنكية", "Bank charges"},
                            {5, "أرصدة افتتاحية", "Opening balances"}});
    connection.execInTransaction(statements);
}
