/*
 * Checks an accounting book's stored data against a fixed list of rules and reports each breach as
 * a finding written in both English and Arabic. Each check runs one or more SQL selects through
 * readRule, turns the rows it returns into findings with the chained Keys builder, and hands them
 * to a Findings collector. A select that fails becomes a NotChecked finding, so the remaining
 * checks still run. Findings lists at most ListedPerRule entries per rule, sums up the rest in one
 * "and N more" entry, and orders everything by the ruleTexts table. checkBook puts the engine's
 * storage check before the rule checks; repairDayTotals refills the day totals inside one
 * transaction.
 */
#include "BookCheck.h"

#include "Amount.h"
#include "Schema.h"
#include "Store.h"
#include "VoucherDeclaration.h"
#include "VoucherStatements.h"

#include <QHash>
#include <QSqlDatabase>

#include <algorithm>
#include <functional>

namespace {

// One rule's identifier with its English and Arabic text. The entry's position in ruleTexts sets
// both the order findings are listed in and the lookup done by bookRuleText.
struct RuleText {
    const char* rule;
    const char* english;
    const char* arabic;
};

// In the order findings are listed.
const RuleText ruleTexts[] = {
    {bookRule::Storage, "The database engine found the book's storage damaged",
     "وجد محرك قاعدة البيانات تلفاً في تخزين الدفاتر"},
    {bookRule::Unbalanced, "A voucher's debits and credits differ", "سند لا يتساوى مدينه ودائنه"},
    {bookRule::LinesWithoutHeader, "Voucher lines without their voucher", "أسطر قيد بلا رأس سند"},
    {bookRule::HeaderWithoutLines, "A voucher without lines", "سند بلا أسطر"},
    {bookRule::PostedToSummary, "Lines posted to an account that is not a detail account",
     "أسطر مرحلة إلى حساب غير تحليلي"},
    {bookRule::SerialMissing, "A voucher without a serial", "سند بلا رقم تسلسل"},
    {bookRule::SerialTwice, "A serial given twice in one branch", "رقم تسلسل مكرر في فرع واحد"},
    {bookRule::SerialKey, "A serial key that does not match its branch and serial",
     "مفتاح تسلسل لا يطابق الفرع ورقم التسلسل"},
    {bookRule::SummaryFlag, "An account marked summary or detail against its children",
     "حساب لا تطابق صفته (إجمالي أو تحليلي) حساباته الفرعية"},
    {bookRule::DayTotals, "A day total that differs from its lines", "مجموع يومي لا يساوي مجموع أسطره"},
    {bookRule::RunningTotals, "A running total that differs from the days up to it, or an account not listed for it",
     "رصيد متراكم لا يساوي مجموع الأيام حتى تاريخه، أو حساب غير مدرج له"},
    {bookRule::OutOfRange, "A 16-bit column of a line out of range", "قيمة خارج المدى في عمود من 16 بت في سطر"},
    {bookRule::NotChecked, "A rule could not be checked", "تعذر فحص قاعدة"},
};

// Linear search by rule identifier. A rule missing from the table gets the table's size (13), so
// it sorts after every known rule and bookRuleText shows its bare identifier.
int ruleOrder(const QString& rule)
{
    const auto* found = std::find_if(std::begin(ruleTexts), std::end(ruleTexts),
                                     [&rule](const RuleText& text) { return rule == QLatin1String(text.rule); });
    return int(found - std::begin(ruleTexts));
}

// A value inside Arabic text keeps its own left-to-right order (1101-3-0-0, 2009/10/10).
QString isolated(const QString& value)
{
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop directional isolate marks.
    // Only the Arabic text gets them; the English text takes the value as it is.
    return QChar(0x2066) + value + QChar(0x2069);
}

// The keys of one finding, written in both languages as they are added.
class Keys {
public:
    // Adds "label value" to both languages at once, so the two lists always hold the same keys in
    // the same order. It returns *this so that calls chain into one finding.
    Keys& add(const char* english, const char* arabic, const QString& value)
    {
        m_english << QLatin1String(english) + u' ' + value;
        m_arabic << QString::fromUtf8(arabic) + u' ' + isolated(value);
        return *this;
    }
    // A key said in words of each language.
    Keys& say(const char* english, const char* arabic)
    {
        m_english << QLatin1String(english);
        m_arabic << QString::fromUtf8(arabic);
        return *this;
    }
    // The column names are passed in because headers (ach_) and lines (acd_) name the same branch,
    // type and number differently.
    Keys& voucher(const Record& row, const char* branch, const char* type, const char* number)
    {
        return add("branch", "الفرع", row.text(QLatin1String(branch)))
            .add("type", "النوع", row.text(QLatin1String(type)))
            .add("voucher", "السند", row.text(QLatin1String(number)));
    }
    // Reads the integer columns <prefix>_L1 to <prefix>_L4 and joins them with '-'. For example,
    // acd_L1=1101, acd_L2=3, acd_L3=0 and acd_L4=0 give "1101-3-0-0". A NULL part shows as 0
    // through toLongLong.
    Keys& account(const Record& row, const char* prefix)
    {
        QStringList parts;
        for (int level = 1; level <= 4; ++level)
            parts << QString::number(
                row.value(QStringLiteral("%1_L%2").arg(QLatin1String(prefix)).arg(level)).toLongLong());
        return add("account", "الحساب", parts.join(u'-'));
    }
    // Stored amounts are whole ten-thousandths. They are formatted by Amount with 4 places in the
    // C locale, and the same string goes into both languages.
    Keys& amount(const char* english, const char* arabic, const QVariant& tenThousandths)
    {
        return add(english, arabic, Amount::fromTenThousandths(tenThousandths.toLongLong()).format(4, QLocale::c()));
    }
    // English keys are joined with ", " and Arabic keys with the Arabic comma, giving one readable
    // line per language.
    BookFinding finding(const char* rule) const
    {
        return {QLatin1String(rule), m_english.join(QStringLiteral(", ")), m_arabic.join(QString::fromUtf8("، "))};
    }

private:
    QStringList m_english;
    QStringList m_arabic;
};

// Gathers findings, listing at most ListedPerRule of each rule and counting the rest.
class Findings {
public:
    // The count goes up before the comparison. The first ListedPerRule findings of a rule are kept
    // in full; later ones are only counted.
    void add(const BookFinding& finding)
    {
        if (++m_counts[finding.rule] <= ListedPerRule)
            m_listed.append(finding);
    }
    // One summary entry is added for each rule whose count exceeds the cap, holding the number
    // left out. The summaries are appended after every listed finding.
    QList<BookFinding> all() const
    {
        QList<BookFinding> findings = m_listed;
        for (auto count = m_counts.cbegin(); count != m_counts.cend(); ++count)
            if (const qint64 more = count.value() - ListedPerRule; more > 0)
                findings.append({count.key(), QStringLiteral("and %1 more").arg(more),
                                 QString::fromUtf8("و%1 غيرها").arg(isolated(QString::number(more)))});
        // The sort is stable, so findings of one rule keep the order they were added in, and each
        // rule's "and N more" entry stays last in its group.
        std::stable_sort(findings.begin(), findings.end(), [](const BookFinding& a, const BookFinding& b) {
            return ruleOrder(a.rule) < ruleOrder(b.rule);
        });
        return findings;
    }

private:
    QList<BookFinding> m_listed;
    // Counts every finding added per rule, listed or not; all() subtracts the cap from it.
    QHash<QString, qint64> m_counts;
};

// Runs one select of the book; `onRow` turns each row into findings. A book that cannot be read
// for it (a table lost, a damaged page) is a finding too: the other rules still run.
void readRule(Connection& book, Findings& findings, const char* rule, const QString& select,
              const std::function<void(const Record&)>& onRow)
{
    try {
        book.forEachRow(select, [&](const Record& row) {
            onRow(row);
            return true;
        });
    } catch (const StoreError& error) {
        // A select that fails is filed under NotChecked, with the failing rule's identifier as a
        // key, so one cap is shared by the failures of all rules. Findings already added from
        // earlier rows stay.
        findings.add(Keys()
                         .add("rule", "القاعدة", QLatin1String(rule))
                         .add("error", "الخطأ", error.text())
                         .finding(bookRule::NotChecked));
    }
}

// The dialect's SQL expression for the column in ten-thousandths. With it, the sums in the selects
// below compare whole numbers rather than fractions.
QString tenThousandths(Connection& book, const char* column)
{
    return book.dialect().tenThousandths(QLatin1String(column));
}

// Whether the account `a` has accounts under it, as the posting check decides: levels 1 and 2
// always do; a level-3 code (L1 alone) when any account shares its L1; levels 4 and 5 when an
// account carries their parts and goes deeper; level 6 never. 1 or 0.
QString hasChildren()
{
    // The EXISTS test refers to the outer alias a, so every select that uses hasChildren() must
    // name QorAccounts as a.
    const QString under = QStringLiteral("EXISTS (SELECT 1 FROM QorAccounts c WHERE c.acc_L1 = a.acc_L1 AND %1)");
    // Worked cases: 1100-0-0-0 counts as having children because 1100/100*100 equals 1100.
    // 1101-0-0-0 counts only if an account such as 1101-3-0-0 shares its L1. 1101-3-0-0 counts
    // only if some 1101-3-x-y exists with x or y set.
    return QStringLiteral("CASE WHEN a.acc_L4 >= 1 THEN 0"
                          " WHEN a.acc_L3 >= 1 THEN CASE WHEN %1 THEN 1 ELSE 0 END"
                          " WHEN a.acc_L2 < 1 THEN CASE WHEN (a.acc_L1 / 100) * 100 = a.acc_L1 OR %2 THEN 1 ELSE 0 END"
                          " ELSE CASE WHEN %3 THEN 1 ELSE 0 END END")
        .arg(under.arg(QStringLiteral("c.acc_L2 = a.acc_L2 AND c.acc_L3 = a.acc_L3 AND c.acc_L4 > 0")),
             under.arg(QStringLiteral("(c.acc_L2 > 0 OR c.acc_L3 > 0 OR c.acc_L4 > 0)")),
             under.arg(QStringLiteral("c.acc_L2 = a.acc_L2 AND (c.acc_L3 > 0 OR c.acc_L4 > 0)")));
}

// The engine's own problems are asked for up to the listing cap. If the engine's check itself
// throws, its text becomes a Storage finding rather than a NotChecked one.
void checkStorage(Connection& book, Findings& findings)
{
    try {
        QSqlDatabase db = book.database();
        for (const QString& problem : book.dialect().storageProblems(db, ListedPerRule))
            findings.add(Keys().add("engine", "المحرك", problem).finding(bookRule::Storage));
    } catch (const StoreError& error) {
        findings.add(Keys().add("engine", "المحرك", error.text()).finding(bookRule::Storage));
    }
}

// One pass over the lines grouped by voucher: the sums of each side, and whether the header is there.
void checkVoucherLines(Connection& book, Findings& findings)
{
    // The inner query sums each voucher's lines once. The outer filter keeps only vouchers that
    // are unbalanced or lack a header, and one row can yield both findings below.
    const QString select =
        QStringLiteral("SELECT * FROM (SELECT g.acd_brn, g.acd_typ, g.acd_num, g.dr, g.cr, g.n,"
                       " CASE WHEN EXISTS (SELECT 1 FROM QorAccTransHed h WHERE h.ach_brn = g.acd_brn"
                       " AND h.ach_typ = g.acd_typ AND h.ach_num = g.acd_num) THEN 1 ELSE 0 END AS headed"
                       " FROM (SELECT acd_brn, acd_typ, acd_num, CAST(SUM(%1) AS BIGINT) AS dr,"
                       " CAST(SUM(%2) AS BIGINT) AS cr, COUNT(*) AS n FROM QorAccTransDet"
                       " GROUP BY acd_brn, acd_typ, acd_num) g) v WHERE v.dr <> v.cr OR v.headed = 0")
            .arg(tenThousandths(book, "acd_dr"), tenThousandths(book, "acd_cr"));
    readRule(book, findings, bookRule::Unbalanced, select, [&](const Record& row) {
        if (row.value(QStringLiteral("headed")).toInt() == 0)
            findings.add(Keys()
                             .voucher(row, "acd_brn", "acd_typ", "acd_num")
                             .add("lines", "الأسطر", row.text(QStringLiteral("n")))
                             .finding(bookRule::LinesWithoutHeader));
        // Both sides are whole ten-thousandths, so an exact comparison is correct. For example,
        // 150000 against 149999 is reported.
        if (row.value(QStringLiteral("dr")).toLongLong() != row.value(QStringLiteral("cr")).toLongLong())
            findings.add(Keys()
                             .voucher(row, "acd_brn", "acd_typ", "acd_num")
                             .amount("debits", "المدين", row.value(QStringLiteral("dr")))
                             .amount("credits", "الدائن", row.value(QStringLiteral("cr")))
                             .finding(bookRule::Unbalanced));
    });
}

// The mirror of the header test in checkVoucherLines: headers whose branch, type and number match
// no line.
void checkHeadersHaveLines(Connection& book, Findings& findings)
{
    readRule(book, findings, bookRule::HeaderWithoutLines,
             QStringLiteral("SELECT h.ach_brn, h.ach_typ, h.ach_num FROM QorAccTransHed h WHERE NOT EXISTS"
                            " (SELECT 1 FROM QorAccTransDet d WHERE d.acd_brn = h.ach_brn AND d.acd_typ = h.ach_typ"
                            " AND d.acd_num = h.ach_num)"),
             [&](const Record& row) {
                 findings.add(
                     Keys().voucher(row, "ach_brn", "ach_typ", "ach_num").finding(bookRule::HeaderWithoutLines));
             });
}

// The accounts the lines name, each once, against the chart.
void checkPostings(Connection& book, Findings& findings)
{
    // Lines are grouped by account, so each account is reported once with its line count n. The
    // LEFT JOIN leaves acc_key NULL for accounts missing from the chart, and those are reported
    // under PostedToSummary as well.
    const QString select =
        QStringLiteral("SELECT g.acd_L1, g.acd_L2, g.acd_L3, g.acd_L4, g.n,"
                       " CASE WHEN a.acc_key IS NULL THEN 0 ELSE 1 END AS known"
                       " FROM (SELECT acd_L1, acd_L2, acd_L3, acd_L4, COUNT(*) AS n FROM QorAccTransDet"
                       " GROUP BY acd_L1, acd_L2, acd_L3, acd_L4) g"
                       " LEFT JOIN QorAccounts a ON a.acc_L1 = g.acd_L1 AND a.acc_L2 = g.acd_L2"
                       " AND a.acc_L3 = g.acd_L3 AND a.acc_L4 = g.acd_L4"
                       " WHERE a.acc_key IS NULL OR %1 = 1")
            .arg(hasChildren());
    readRule(book, findings, bookRule::PostedToSummary, select, [&](const Record& row) {
        const bool known = row.value(QStringLiteral("known")).toInt() == 1;
        // "known" tells the two causes apart: an account in the chart with children, or an account
        // missing from the chart.
        findings.add(
            Keys()
                .account(row, "acd")
                .say(known ? "a summary account" : "not in the chart", known ? "حساب إجمالي" : "غير موجود في الدليل")
                .add("lines", "الأسطر", row.text(QStringLiteral("n")))
                .finding(bookRule::PostedToSummary));
    });
}

void checkSummaryFlags(Connection& book, Findings& findings)
{
    // A stored acc_typ must equal the 1 or 0 that hasChildren gives. Any mismatch is reported, and
    // so is a NULL flag.
    const QString select = QStringLiteral("SELECT a.acc_L1, a.acc_L2, a.acc_L3, a.acc_L4, a.acc_typ, %1 AS children"
                                          " FROM QorAccounts a WHERE a.acc_typ IS NULL OR a.acc_typ <> %1")
                               .arg(hasChildren());
    readRule(book, findings, bookRule::SummaryFlag, select, [&](const Record& row) {
        findings.add(Keys()
                         .account(row, "acc")
                         .add("flag", "العلم", row.text(QStringLiteral("acc_typ")))
                         .add("has children", "له فروع", row.text(QStringLiteral("children")))
                         .finding(bookRule::SummaryFlag));
    });
}

// Serials as the voucher windows give them: every kind but the opening vouchers takes one,
// 1 or more, once in its branch, with the key the journal window browses by. A gap is no
// fault (a deleted voucher leaves one, and the serial box may fill it).
void checkSerials(Connection& book, Findings& findings)
{
    // Only SerialMissing leaves out opening vouchers. SerialTwice and SerialKey look at every
    // header whose serial is 1 or more, opening ones included.
    const QString opening = QString::number(vouchers::opening.type);
    readRule(book, findings, bookRule::SerialMissing,
             QStringLiteral("SELECT ach_brn, ach_typ, ach_num, ach_srl FROM QorAccTransHed WHERE ach_typ <> %1"
                            " AND (ach_srl IS NULL OR ach_srl < 1)")
                 .arg(opening),
             [&](const Record& row) {
                 findings.add(Keys()
                                  .voucher(row, "ach_brn", "ach_typ", "ach_num")
                                  .add("serial", "التسلسل", row.text(QStringLiteral("ach_srl")))
                                  .finding(bookRule::SerialMissing));
             });
    readRule(book, findings, bookRule::SerialTwice,
             QStringLiteral("SELECT ach_brn, ach_srl, COUNT(*) AS n FROM QorAccTransHed WHERE ach_srl >= 1"
                            " GROUP BY ach_brn, ach_srl HAVING COUNT(*) > 1"),
             [&](const Record& row) {
                 findings.add(Keys()
                                  .add("branch", "الفرع", row.text(QStringLiteral("ach_brn")))
                                  .add("serial", "التسلسل", row.text(QStringLiteral("ach_srl")))
                                  .add("vouchers", "السندات", row.text(QStringLiteral("n")))
                                  .finding(bookRule::SerialTwice));
             });
    readRule(book, findings, bookRule::SerialKey,
             QStringLiteral("SELECT ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey FROM QorAccTransHed"
                            " WHERE ach_srl >= 1"),
             [&](const Record& row) {
                 // The stored key is trimmed and compared with serialKey built from the row's
                 // branch and serial. A match adds nothing.
                 const QString stored = row.text(QStringLiteral("ach_srlkey")).trimmed();
                 if (stored == serialKey(row.text(QStringLiteral("ach_brn")), row.text(QStringLiteral("ach_srl"))))
                     return;
                 findings.add(Keys()
                                  .voucher(row, "ach_brn", "ach_typ", "ach_num")
                                  .add("serial", "التسلسل", row.text(QStringLiteral("ach_srl")))
                                  .add("serial key", "مفتاح التسلسل", stored)
                                  .finding(bookRule::SerialKey));
             });
}

// A day total's keys: its account (columns t_L1 ... t_L4), branch (brn) and day (dat).
Keys accountDay(const Record& row)
{
    // The selects of both total checks name their account columns t_L1 to t_L4 so that this one
    // key builder serves both.
    return Keys()
        .account(row, "t")
        .add("branch", "الفرع", row.text(QStringLiteral("brn")))
        .add("day", "اليوم", row.text(QStringLiteral("dat")).trimmed());
}

// The lines summed per account, branch and day beside the day totals: whatever differs, a row
// missing or a row too many included. A row emptied by deletes (nothing in it) is kept on
// purpose and agrees with no lines.
void checkDayTotals(Connection& book, Findings& findings)
{
    // Lines and day totals are stacked with UNION ALL, each side carrying zeros in the other's
    // columns, then summed per account, branch and day. A day total with no lines shows zero on
    // the lines side; lines with no day total show zero totals. For example, lines summing to
    // debits of 50000 against a stored 40000 are reported.
    const QString select =
        QStringLiteral(
            "SELECT L1 AS t_L1, L2 AS t_L2, L3 AS t_L3, L4 AS t_L4, brn, dat,"
            " CAST(SUM(ldr) AS BIGINT) AS ldr, CAST(SUM(lcr) AS BIGINT) AS lcr, CAST(SUM(lcount) AS BIGINT) AS lcount,"
            " CAST(SUM(tdr) AS BIGINT) AS tdr, CAST(SUM(tcr) AS BIGINT) AS tcr, CAST(SUM(tcount) AS BIGINT) AS tcount "
            "FROM ("
            "SELECT acd_L1 AS L1, acd_L2 AS L2, acd_L3 AS L3, acd_L4 AS L4, ach_brn AS brn, ach_dat AS dat,"
            " %1 AS ldr, %2 AS lcr, 1 AS lcount, 0 AS tdr, 0 AS tcr, 0 AS tcount FROM vwQorAccTransHedDet"
            " UNION ALL SELECT adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, 0, 0, 0, adb_dr, adb_cr, adb_lines"
            " FROM QorAccDayBal) sides GROUP BY L1, L2, L3, L4, brn, dat"
            " HAVING SUM(ldr) <> SUM(tdr) OR SUM(lcr) <> SUM(tcr) OR SUM(lcount) <> SUM(tcount)")
            .arg(tenThousandths(book, "acd_dr"), tenThousandths(book, "acd_cr"));
    readRule(book, findings, bookRule::DayTotals, select, [&](const Record& row) {
        findings.add(accountDay(row)
                         .amount("lines' debits", "مدين الأسطر", row.value(QStringLiteral("ldr")))
                         .amount("credits", "دائنها", row.value(QStringLiteral("lcr")))
                         .add("lines", "عددها", row.text(QStringLiteral("lcount")))
                         .amount("day total's debits", "مدين المجموع اليومي", row.value(QStringLiteral("tdr")))
                         .amount("credits", "دائنه", row.value(QStringLiteral("tcr")))
                         .add("lines", "عدد أسطره", row.text(QStringLiteral("tcount")))
                         .finding(bookRule::DayTotals));
    });
}

// Each day's running sums beside the days of its account and branch summed up to it, and its
// account and branch among the keys the reports seek from. A day of no account, branch or date
// keeps none (the reports read it as it is).
void checkRunningTotals(Connection& book, Findings& findings)
{
    // The window sums each account and branch's days in date order up to and including the current
    // date. Days of 10, 20 and 5 must carry running debits of 10, 30 and 35. A keyed count of 0
    // means the pair is missing from QorAccDayKeys.
    const QString select = QStringLiteral(
        "SELECT * FROM (SELECT d.adb_L1 AS t_L1, d.adb_L2 AS t_L2, d.adb_L3 AS t_L3, d.adb_L4 AS t_L4,"
        " d.adb_brn AS brn, d.adb_dat AS dat, d.adb_rdr AS rdr, d.adb_rcr AS rcr, d.adb_rlines AS rlines,"
        " CAST(SUM(d.adb_dr) OVER days AS BIGINT) AS sdr, CAST(SUM(d.adb_cr) OVER days AS BIGINT) AS scr,"
        " CAST(SUM(d.adb_lines) OVER days AS BIGINT) AS slines,"
        " (SELECT COUNT(*) FROM QorAccDayKeys k WHERE k.adk_L1 = d.adb_L1 AND k.adk_L2 = d.adb_L2"
        " AND k.adk_L3 = d.adb_L3 AND k.adk_L4 = d.adb_L4 AND k.adk_brn = d.adb_brn) AS keyed"
        " FROM QorAccDayBal d WHERE d.adb_L1 IS NOT NULL AND d.adb_L2 IS NOT NULL AND d.adb_L3 IS NOT NULL"
        " AND d.adb_L4 IS NOT NULL AND d.adb_brn IS NOT NULL AND d.adb_dat IS NOT NULL WINDOW days AS (PARTITION BY "
        "d.adb_L1, d.adb_L2, d.adb_L3, d.adb_L4, d.adb_brn"
        " ORDER BY d.adb_dat)) running WHERE rdr <> sdr OR rcr <> scr OR rlines <> slines OR keyed = 0");
    readRule(book, findings, bookRule::RunningTotals, select, [&](const Record& row) {
        findings.add(accountDay(row)
                         .amount("running debits", "المدين المتراكم", row.value(QStringLiteral("rdr")))
                         .amount("credits", "الدائن المتراكم", row.value(QStringLiteral("rcr")))
                         .add("lines", "عدد الأسطر المتراكم", row.text(QStringLiteral("rlines")))
                         .amount("days' debits", "مدين الأيام", row.value(QStringLiteral("sdr")))
                         .amount("credits", "دائنها", row.value(QStringLiteral("scr")))
                         .add("lines", "عدد أسطرها", row.text(QStringLiteral("slines")))
                         .add("listed", "مدرج", row.text(QStringLiteral("keyed")))
                         .finding(bookRule::RunningTotals));
    });
}

// The columns the schema keeps in 16 bits (the server's smallint): a book written without the
// schema's checks may hold more.
QStringList sixteenBitColumns()
{
    // Only QorAccTransDet columns marked sixteenBits in the schema are taken.
    QStringList columns;
    for (const BookTable& table : bookTables())
        if (table.name == QLatin1String("QorAccTransDet"))
            for (const BookColumn& column : table.columns)
                if (column.sixteenBits)
                    columns << column.name;
    return columns;
}

void checkSixteenBits(Connection& book, Findings& findings)
{
    const QStringList columns = sixteenBitColumns();
    QStringList outside;
    for (const QString& column : columns)
        outside << column + QStringLiteral(" NOT BETWEEN -32768 AND 32767");
    const QStringList keys{QStringLiteral("acd_brn"), QStringLiteral("acd_typ"), QStringLiteral("acd_num"),
                           QStringLiteral("acd_lne")};
    // The key columns come first, and flagged columns are added without repeating a key, so a key
    // that is also 16-bit is selected once.
    QStringList selected = keys;
    for (const QString& column : columns)
        if (!keys.contains(column))
            selected << column;
    const QString select = QStringLiteral("SELECT %1 FROM QorAccTransDet WHERE %2")
                               .arg(selected.join(QStringLiteral(", ")), outside.join(QStringLiteral(" OR ")));
    readRule(book, findings, bookRule::OutOfRange, select, [&](const Record& row) {
        Keys found;
        found.voucher(row, "acd_brn", "acd_typ", "acd_num").add("line", "السطر", row.text(QStringLiteral("acd_lne")));
        for (const QString& column : columns) {
            const qint64 value = row.value(column).toLongLong();
            // A NULL is skipped because toLongLong would read it as 0. One finding lists every
            // out-of-range column of its line.
            if (!row.value(column).isNull() && (value < -32768 || value > 32767))
                found.add("column", "العمود", column + QStringLiteral(" = ") + QString::number(value));
        }
        findings.add(found.finding(bookRule::OutOfRange));
    });
}

} // namespace

// Storage findings are gathered in their own collector with their own cap and listed ahead of the
// rule findings.
QList<BookFinding> checkBook(Connection& book)
{
    book.database(); // a book that cannot be reached at all is no finding but an error
    Findings findings;
    checkStorage(book, findings);
    return findings.all() + checkBookRules(book);
}

// The order of the calls does not decide the listing order, because all() sorts by ruleTexts. Each
// check reads on its own, so one failing select does not stop the others.
QList<BookFinding> checkBookRules(Connection& book)
{
    Findings findings;
    checkVoucherLines(book, findings);
    checkHeadersHaveLines(book, findings);
    checkPostings(book, findings);
    checkSerials(book, findings);
    checkSummaryFlags(book, findings);
    checkDayTotals(book, findings);
    checkRunningTotals(book, findings);
    checkSixteenBits(book, findings);
    return findings.all();
}

// A rule that is not in the table comes back as its own identifier, in either language.
QString bookRuleText(const QString& rule, bool arabic)
{
    const int order = ruleOrder(rule);
    if (order >= int(std::size(ruleTexts)))
        return rule;
    return arabic ? QString::fromUtf8(ruleTexts[order].arabic) : QLatin1String(ruleTexts[order].english);
}

// English only, for example "<rule> (<rule's English text>): branch 1, type 2, voucher 15".
QString findingLine(const BookFinding& finding)
{
    return QStringLiteral("%1 (%2): %3").arg(finding.rule, bookRuleText(finding.rule, false), finding.keys);
}

void repairDayTotals(Connection& book)
{
    // The commit is reached only when refillDayTotals returns without throwing.
    Transaction transaction(book);
    refillDayTotals(book);
    transaction.commit();
}
