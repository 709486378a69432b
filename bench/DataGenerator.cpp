/*
 * Fills benchmark books with generated vouchers. generateBook spreads ten-line vouchers over five
 * branches on the accounts it is given. createSparseBook starts from the demo chart and adds its
 * own chart of 2,000 detail accounts, the branch cash boxes and any missing branches. It then
 * drops the day totals and the voucher indexes, writes the vouchers, and lets upgradeDatabase
 * build again what was dropped. Both paths insert through VoucherWriter's two prepared statements
 * inside one transaction, and their amounts, accounts and dates come only from counters and a
 * fixed seed, so the same inputs give the same book each time.
 */
#include "DataGenerator.h"

#include "AccountParts.h"
#include "BookInstaller.h"
#include "Dialect.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QStringList>

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <set>

// Only rows whose acc_typ is 0, ordered by acc_key, so the modulo picks in generateBook land on
// the same accounts each run.
std::vector<BookAccount> detailAccounts(Connection& db)
{
    std::vector<BookAccount> accounts;
    for (const Record& row :
         db.select(QStringLiteral("select acc_L1, acc_L2, acc_L3, acc_L4 from QorAccounts where acc_typ = 0"
                                  " order by acc_key")))
        accounts.push_back({row.value(QStringLiteral("acc_L1")).toInt(), row.value(QStringLiteral("acc_L2")).toInt(),
                            row.value(QStringLiteral("acc_L3")).toInt(), row.value(QStringLiteral("acc_L4")).toInt()});
    return accounts;
}

namespace {

// Every generated line has one of debit and credit at zero, except where sparseVoucherLines adds
// 0.25 to a credited line.
struct GeneratedLine {
    BookAccount account;
    double debit = 0, credit = 0;
};

// Vouchers inserted as the voucher windows store them, through two prepared statements.
class VoucherWriter {
public:
    // Both statements are prepared once and bound again for each voucher. The values are bound by
    // position, so the order of addBindValue calls must follow the columns listed.
    explicit VoucherWriter(Connection& db) : m_header(db.database()), m_line(db.database())
    {
        m_header.prepare(QStringLiteral(
            "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
            " ach_desnum, ach_desarb, ach_deseng, ach_val, ach_prsn, ach_chqnum, ach_chqdat, ach_chqto,"
            " ach_bnknum, ach_castyp) values (?, ?, ?, ?, ?, ?, ?, 0, 'قيد ', 'Entry ', ?, ' ', ' ', ' ', ' ', 0, 0)"));
        m_line.prepare(QStringLiteral("insert into QorAccTransDet values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'line ', 0)"));
    }

    void write(int branch, int type, int number, int serial, const QDate& date, const std::vector<GeneratedLine>& lines)
    {
        // The header's ach_val is the sum of the debits, which in a balanced voucher equals the
        // credits.
        double total = 0;
        for (const GeneratedLine& line : lines)
            total += line.debit;
        // The header key joins the padded branch, type and number; ach_srlkey joins the padded
        // branch and serial with a trailing space.
        m_header.addBindValue(sql::pad(branch, 4) + sql::pad(type, 4) + sql::pad(number, 6));
        m_header.addBindValue(branch);
        m_header.addBindValue(type);
        m_header.addBindValue(number);
        m_header.addBindValue(serial);
        m_header.addBindValue(sql::pad(branch, 4) + sql::pad(serial, 9) + u' ');
        m_header.addBindValue(date.toString(QStringLiteral("yyyy/MM/dd ")));
        m_header.addBindValue(total);
        run(m_header);
        // Line numbers start again at 1 for each voucher.
        int lineNumber = 0;
        for (const GeneratedLine& line : lines) {
            m_line.addBindValue(branch);
            m_line.addBindValue(type);
            m_line.addBindValue(number);
            m_line.addBindValue(++lineNumber);
            // The four account parts follow the line number, then the debit and credit: ten bound
            // values for the ten placeholders.
            for (int part : line.account)
                m_line.addBindValue(part);
            m_line.addBindValue(line.debit);
            m_line.addBindValue(line.credit);
            run(m_line);
        }
    }

private:
    static void run(QSqlQuery& query)
    {
        // A failed insert throws StoreError carrying the driver's message.
        if (!query.exec())
            throw StoreError(query.lastError().text());
    }

    QSqlQuery m_header, m_line;
};

} // namespace

// Each voucher debits five accounts and credits five others the same amounts.
void generateBook(Connection& db, const std::vector<BookAccount>& accounts, int vouchers, const QDate& start, int days)
{
    constexpr int Branches = 5;
    constexpr int LinesPerVoucher = 10;
    Transaction transaction(db);
    VoucherWriter writer(db);
    // Serials are indexed by branch 1 to 5, and numbers by branch and type 1 to 5; index 0 of each
    // is never used.
    int serials[Branches + 1] = {};
    int numbers[Branches + 1][6] = {};
    std::vector<GeneratedLine> lines(LinesPerVoucher);
    for (int voucher = 0; voucher < vouchers; ++voucher) {
        // For example, voucher 7 falls on branch 3 with type 7 / 5 % 5 + 1 = 2 and amount 7 * 1.25
        // + 10 = 18.75.
        const int branch = voucher % Branches + 1;
        const int type = voucher / Branches % 5 + 1;
        const double amount = (voucher % 977) * 1.25 + 10;
        for (int n = 1; n <= LinesPerVoucher; ++n)
            lines[n - 1] = {accounts[(voucher * 7 + n * 13) % accounts.size()], n % 2 ? amount : 0.0,
                            n % 2 ? 0.0 : amount};
        // The day offset is voucher * days / vouchers, spread evenly: with 100,000 vouchers over
        // 1461 days, voucher 50,000 falls on day 730. The product is taken in 64 bits so large
        // counts do not overflow.
        writer.write(branch, type, ++numbers[branch][type], ++serials[branch],
                     start.addDays(qint64(voucher) * days / vouchers), lines);
    }
    transaction.commit();
}

// Detail lines go before headers, both in one transaction, leaving the chart and other tables as
// they were.
void removeVouchers(Connection& connection)
{
    connection.execInTransaction(
        {QStringLiteral("delete from QorAccTransDet"), QStringLiteral("delete from QorAccTransHed")});
}

// Opening the file for writing makes it, or truncates it to empty, before the connection opens it
// and createDatabase lays out the tables.
void createEmptyBook(Connection& connection, const QString& file)
{
    QFile(file).open(QIODevice::WriteOnly);
    connection.setConnectionText(QStringLiteral("Data Source=") + file);
    createDatabase(connection);
}

// The demo company's chart and masters stay; only its vouchers are removed.
void createDemoChartBook(Connection& connection, const QString& file)
{
    createEmptyBook(connection, file);
    addDemoBook(connection);
    removeVouchers(connection);
}

// ---------------------------------------------------------------- the sparse books

namespace {

// Level-3 codes under the demo chart's level-2 accounts, two under each.
constexpr int sparseCodes[] = {1150, 1151, 1250, 1251, 2150, 2151, 2250, 2251, 3150, 3151,
                               3250, 3251, 4150, 4151, 4250, 4251, 4350, 4351, 5150, 5151};
// 20 codes with 5 × 4 × 5 leaves under each give 2,000 detail accounts.
constexpr int LevelFours = 5, LevelFives = 4, LevelSixes = 5;

// Ordered by code, then levels four, five and six, as the chart statements write them.
std::vector<BookAccount> sparseDetailAccounts()
{
    std::vector<BookAccount> accounts;
    for (int code : sparseCodes)
        for (int four = 1; four <= LevelFours; ++four)
            for (int five = 1; five <= LevelFives; ++five)
                for (int six = 1; six <= LevelSixes; ++six)
                    accounts.push_back({code, four, five, six});
    return accounts;
}

// The chart's rows as the chart window writes them: a level row and an index row each, every
// account with children marked summary.
QStringList sparseChartStatements(int branches)
{
    // Each code writes its own row, then each parent before its children. Rows at levels three,
    // four and five are marked summary, and the level-six leaves are not.
    QStringList statements;
    const auto add = [&statements](const AccountParts& parts, bool summary, const QString& english) {
        statements << accountRowStatements(parts, QString::fromUtf8("حساب ") + parts.fullNumber(), english, summary);
    };
    const auto named = [](const AccountParts& parts) { return QStringLiteral("Account ") + parts.fullNumber(); };
    for (int code : sparseCodes) {
        add({{code, 0, 0, 0}}, true, named({{code, 0, 0, 0}}));
        for (int four = 1; four <= LevelFours; ++four) {
            add({{code, four, 0, 0}}, true, named({{code, four, 0, 0}}));
            for (int five = 1; five <= LevelFives; ++five) {
                add({{code, four, five, 0}}, true, named({{code, four, five, 0}}));
                for (int six = 1; six <= LevelSixes; ++six)
                    add({{code, four, five, six}}, false, named({{code, four, five, six}}));
            }
        }
    }
    // Branch 0's cash account {1101, 3, 1, 0} gives the two parent rows {1101, 3, 0, 0} and {1101,
    // 3, 1, 0}; branch b gets the leaf {1101, 3, 1, b}.
    const BookAccount cash = branchCashAccount(0);
    add({{cash[0], cash[1], 0, 0}}, true, QStringLiteral("Branch Cash Boxes"));
    add({{cash[0], cash[1], cash[2], 0}}, true, QStringLiteral("Cash Boxes"));
    for (int branch = 1; branch <= branches; ++branch) {
        const BookAccount box = branchCashAccount(branch);
        add({{box[0], box[1], box[2], box[3]}}, false, QStringLiteral("Cash Box of Branch %1").arg(branch));
    }
    return statements;
}

// The branches already there are read first, so only the numbers from 1 to `branches` that are
// missing get a row.
QStringList missingBranchStatements(Connection& db, int branches)
{
    std::set<int> present;
    for (const Record& row : db.select(QStringLiteral("select brn_num from QorBranches")))
        present.insert(row.value(QStringLiteral("brn_num")).toInt());
    QStringList statements;
    for (int branch = 1; branch <= branches; ++branch)
        if (!present.contains(branch))
            statements << QStringLiteral(
                              "insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values (%1, %2, %3, %4)")
                              .arg(sql::text(sql::pad(branch, 4)), sql::integer(branch),
                                   sql::text(QString::fromUtf8("فرع %1").arg(branch)),
                                   sql::text(QStringLiteral("Branch %1").arg(branch)));
    return statements;
}

// The day totals are summed once from every line at the end (upgradeDatabase makes them whole
// again) rather than row by row by the triggers as each line goes in; the vouchers' indexes are
// made again at the end too (upgradeDatabase makes every missing index), sorted once instead of
// growing a row at a time far beyond the engine's cache.
void dropDayTotalsAndIndexes(Connection& db)
{
    struct Object {
        const char *type, *name, *table;
    };
    // Indexes go first, then triggers, the view and last the table.
    static const Object objects[] = {{"INDEX", "ixHedNum", "QorAccTransHed"},
                                     {"INDEX", "ixHedSrlKey", "QorAccTransHed"},
                                     {"INDEX", "ixHedTypKey", "QorAccTransHed"},
                                     {"INDEX", "ixHedSrl", "QorAccTransHed"},
                                     {"INDEX", "ixHedDat", "QorAccTransHed"},
                                     {"INDEX", "ixDetVoucher", "QorAccTransDet"},
                                     {"INDEX", "ixDetAccount", "QorAccTransDet"},
                                     {"INDEX", "ixDetLevels", "QorAccTransDet"},
                                     {"TRIGGER", "trDetAdded", "QorAccTransDet"},
                                     {"TRIGGER", "trDetRemoved", "QorAccTransDet"},
                                     {"TRIGGER", "trDetChanged", "QorAccTransDet"},
                                     {"TRIGGER", "trHedAdded", "QorAccTransHed"},
                                     {"TRIGGER", "trHedRemoved", "QorAccTransHed"},
                                     {"TRIGGER", "trHedChanged", "QorAccTransHed"},
                                     {"VIEW", "vwQorAccDayTotals", ""},
                                     {"TABLE", "QorAccDayBal", ""}};
    // Only objects the book holds are dropped, all in one transaction, so a book lacking some of
    // them is handled as well.
    Transaction transaction(db);
    for (const Object& object : objects)
        if (db.holds(QLatin1String(object.name)))
            db.exec(db.dialect().dropStatement(QLatin1String(object.type), QLatin1String(object.name),
                                               QLatin1String(object.table)));
    transaction.commit();
}

// A fixed sequence, the same book every time.
class Sequence {
public:
    // Each call advances the state by a fixed step and mixes it. The state always starts at 2015,
    // so every run draws the same numbers.
    quint64 next()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    quint64 m_state = 2015;
};

// Ten lines: the first balances the others, on the branch's cash box when `cash`; the other
// lines fall on detail accounts drawn at random, the second on the first's account, and on
// every other voucher the fourth on the third's.
void sparseVoucherLines(std::vector<GeneratedLine>& lines, const std::vector<BookAccount>& accounts, Sequence& random,
                        const BookAccount* cash, bool secondPair)
{
    double balance = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const bool repeat = n == 2 || (n == 4 && secondPair);
        const BookAccount& account = repeat ? lines[n - 1].account : accounts[random.next() % accounts.size()];
        const double amount = double(random.next() % 4000 + 1) * 0.25;
        const bool debit = random.next() % 2 == 0;
        lines[n] = {account, debit ? amount : 0.0, debit ? 0.0 : amount};
        balance += debit ? amount : -amount;
    }
    if (balance == 0) { // a first line of nothing would be no posting
        lines[1].debit += 0.25;
        balance = 0.25;
    }
    // A positive balance (debits above credits) is credited on the first line, and a negative one
    // debited. For example, lines with 30 in debits and 20 in credits give a first-line credit of
    // 10.
    lines[0] = {cash ? *cash : accounts[random.next() % accounts.size()], balance < 0 ? -balance : 0.0,
                balance > 0 ? balance : 0.0};
}

// Each branch's vouchers in serial order over the ten years, types 1 to 5 in turn and each
// type numbered from 1; branch after branch on each day, as the books of a day come in.
void writeSparseVouchers(Connection& db, int branches, qint64 lineCount)
{
    constexpr int LinesPerVoucher = 10, Types = 5;
    const QDate first(2015, 1, 1);
    // 2015-01-01 through 2024-12-31 is 3653 days: ten years of 365 plus the three leap days.
    const qint64 days = first.daysTo(QDate(2024, 12, 31)) + 1;
    // For example, 1,000,000 lines in 5 branches give 20,000 vouchers a branch; the result is at
    // least 1.
    const qint64 perBranch = std::max<qint64>(1, lineCount / LinesPerVoucher / branches);
    // Numbers reach k / Types + 1, so each type needs at most perBranch / 5 + 1 numbers: ten
    // million lines in 40 branches give 25,000 vouchers and 5,001 numbers.
    if (perBranch / Types + 1 > 32767)
        throw StoreError(QStringLiteral("Too many vouchers a branch for 16-bit voucher numbers"));
    const qint64 cashVouchers = std::min<qint64>(CashLinesPerBranch, perBranch);
    const std::vector<BookAccount> accounts = sparseDetailAccounts();
    std::vector<BookAccount> cashBoxes;
    for (int branch = 0; branch <= branches; ++branch)
        cashBoxes.push_back(branchCashAccount(branch));
    Sequence random;
    std::vector<GeneratedLine> lines(LinesPerVoucher);
    Transaction transaction(db);
    VoucherWriter writer(db);
    for (qint64 k = 0; k < perBranch; ++k) {
        // Every branch's voucher k falls on day k * days / perBranch: with 20,000 vouchers, k =
        // 10,000 is day 1826.
        const QDate date = first.addDays(k * days / perBranch);
        // This is true on exactly cashVouchers values of k, spread evenly. For example, with 2
        // over 4 vouchers it holds for k = 1 and k = 3.
        const bool cash = (k + 1) * cashVouchers / perBranch > k * cashVouchers / perBranch;
        for (int branch = 1; branch <= branches; ++branch) {
            // The branch loop is inside the voucher loop, so a day's vouchers go in branch after
            // branch. Odd k repeat the third line's account on the fourth.
            sparseVoucherLines(lines, accounts, random, cash ? &cashBoxes[branch] : nullptr, k % 2 == 1);
            // For example, k = 7 gives type 3, number 2 and serial 8, the same in every branch.
            writer.write(branch, int(k % Types) + 1, int(k / Types) + 1, int(k) + 1, date, lines);
        }
    }
    transaction.commit();
}

} // namespace

BookAccount branchCashAccount(int branch)
{
    return {1101, 3, 1, branch};
}

void createSparseBook(Connection& db, const QString& file, int branches, qint64 lines)
{
    // The chart and missing branches are written before the drops and the vouchers.
    // upgradeDatabase then builds the day totals and indexes again, and any problem it reports
    // throws before statistics are measured.
    createDemoChartBook(db, file);
    db.execInTransaction(sparseChartStatements(branches) + missingBranchStatements(db, branches));
    dropDayTotalsAndIndexes(db);
    writeSparseVouchers(db, branches, lines);
    if (const QStringList problems = upgradeDatabase(db); !problems.isEmpty())
        throw StoreError(problems.join(u'\n'));
    QSqlDatabase database = db.database();
    db.dialect().measureStatistics(database);
}
