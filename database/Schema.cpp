#include "Schema.h"

#include "SqlLiteral.h"
#include "Store.h"
#include "VoucherKinds.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace {

enum class Kind { Key, Text, Integer, Int16, Amount };

struct Column {
    const char* name;
    Kind kind;
    int width = 0;
};

// Text compares ignoring trailing blanks, as the windows' key literals expect; a text longer
// than its width and a 16-bit value out of range are refused by the database itself.
QString columnDefinition(const Column& column, const Dialect& dialect)
{
    using Type = Dialect::ColumnType;
    const QString name = QLatin1String(column.name);
    switch (column.kind) {
    case Kind::Key:
        return QStringLiteral("%1 %3 NOT NULL PRIMARY KEY CHECK (length(rtrim(%1)) <= %2)")
            .arg(name)
            .arg(column.width)
            .arg(dialect.columnType(Type::PaddedText));
    case Kind::Text:
        return QStringLiteral("%1 %3 CHECK (length(rtrim(%1)) <= %2)")
            .arg(name)
            .arg(column.width)
            .arg(dialect.columnType(Type::PaddedText));
    case Kind::Integer:
        return name + u' ' + dialect.columnType(Type::Whole);
    case Kind::Int16:
        return QStringLiteral("%1 %2 CHECK (%1 BETWEEN -32768 AND 32767)").arg(name, dialect.columnType(Type::Small));
    case Kind::Amount:
        return name + u' ' + dialect.columnType(Type::Amount);
    }
    return {};
}

struct Table {
    const char* name;
    std::vector<Column> columns;
    const char* extra = nullptr;  // a table constraint after the columns
    bool ownRowId = false;        // rows are addressed by a row id of their own (the voucher lines)
    const char* branch = nullptr; // the column naming a row's branch, where the table holds amounts
    bool emptyWhenNew = false;    // begins with no rows: an upgrade makes it for a book made before it
};

QString createTable(const Table& table, const Dialect& dialect)
{
    QStringList definitions;
    for (const Column& column : table.columns)
        definitions << columnDefinition(column, dialect);
    // Last, so that an insert listing values without their columns fills the same columns.
    if (table.ownRowId && !dialect.rowIdDefinition().isEmpty())
        definitions << dialect.rowIdDefinition();
    if (table.extra)
        definitions << QLatin1String(table.extra);
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)%3")
        .arg(QLatin1String(table.name), definitions.join(QStringLiteral(",\n  ")), dialect.tableOptions());
}

// The one declaration of every table: the statements that create them and the widths the
// windows limit their text fields and cells to both come from here.
const std::vector<Table>& declaredTables()
{
    static const std::vector<Table> declared{
        {"QorAccL1",
         {{"L1_key", Kind::Key, 4}, {"L1_num", Kind::Integer}, {"L1_arb", Kind::Text, 60}, {"L1_eng", Kind::Text, 60}}},
        {"QorAccL2",
         {{"L2_key", Kind::Key, 8},
          {"L2_L1", Kind::Integer},
          {"L2_num", Kind::Integer},
          {"L2_arb", Kind::Text, 60},
          {"L2_eng", Kind::Text, 60}}},
        {"QorAccL3",
         {{"L3_key", Kind::Key, 12},
          {"L3_L1", Kind::Integer},
          {"L3_L2", Kind::Integer},
          {"L3_num", Kind::Integer},
          {"L3_arb", Kind::Text, 60},
          {"L3_eng", Kind::Text, 60}}},
        {"QorAccL4",
         {{"L4_key", Kind::Key, 16},
          {"L4_L1", Kind::Integer},
          {"L4_L2", Kind::Integer},
          {"L4_L3", Kind::Integer},
          {"L4_num", Kind::Integer},
          {"L4_arb", Kind::Text, 80},
          {"L4_eng", Kind::Text, 80},
          {"L4_tel", Kind::Text, 20},
          {"L4_fax", Kind::Text, 20},
          {"L4_pobox", Kind::Text, 20},
          {"L4_zip", Kind::Text, 20},
          {"L4_city", Kind::Text, 50},
          {"L4_addr", Kind::Text, 200},
          {"L4_email", Kind::Text, 50},
          {"L4_prdlmt", Kind::Integer},
          {"L4_crlmt", Kind::Integer},
          {"L4_mob", Kind::Text, 22},
          {"L4_prsn", Kind::Text, 300}}},
        {"QorAccounts",
         {{"acc_key", Kind::Key, 16},
          {"acc_L1", Kind::Integer},
          {"acc_L2", Kind::Integer},
          {"acc_L3", Kind::Integer},
          {"acc_L4", Kind::Integer},
          {"acc_typ", Kind::Integer}}},
        {.name = "QorAccTransHed",
         .columns = {{"ach_key", Kind::Key, 14},
                     {"ach_brn", Kind::Integer},
                     {"ach_typ", Kind::Integer},
                     {"ach_num", Kind::Integer},
                     {"ach_srl", Kind::Integer},
                     {"ach_srlkey", Kind::Text, 13},
                     {"ach_dat", Kind::Text, 10},
                     {"ach_desnum", Kind::Integer},
                     {"ach_desarb", Kind::Text, 300},
                     {"ach_deseng", Kind::Text, 300},
                     {"ach_val", Kind::Amount},
                     {"ach_prsn", Kind::Text, 80},
                     {"ach_chqnum", Kind::Text, 80},
                     {"ach_chqdat", Kind::Text, 10},
                     {"ach_chqto", Kind::Text, 80},
                     {"ach_bnknum", Kind::Integer},
                     {"ach_castyp", Kind::Integer}},
         .branch = "ach_brn"},
        {.name = "QorAccTransDet",
         .columns = {{"acd_brn", Kind::Int16},
                     {"acd_typ", Kind::Int16},
                     {"acd_num", Kind::Int16},
                     {"acd_lne", Kind::Int16},
                     {"acd_L1", Kind::Int16},
                     {"acd_L2", Kind::Int16},
                     {"acd_L3", Kind::Int16},
                     {"acd_L4", Kind::Int16},
                     {"acd_dr", Kind::Amount},
                     {"acd_cr", Kind::Amount},
                     {"acd_note", Kind::Text, 255},
                     {"acd_notnum", Kind::Int16}},
         .ownRowId = true,
         .branch = "acd_brn"},
        {"QorAccVchrTypes",
         {{"vtp_num", Kind::Integer}, {"vtp_arb", Kind::Text, 50}, {"vtp_eng", Kind::Text, 50}},
         "PRIMARY KEY (vtp_num)"},
        {"QorBranches",
         {{"brn_key", Kind::Key, 4},
          {"brn_num", Kind::Integer},
          {"brn_arb", Kind::Text, 50},
          {"brn_eng", Kind::Text, 50}}},
        {"QorAccBanks",
         {{"bnk_key", Kind::Key, 4},
          {"bnk_num", Kind::Integer},
          {"bnk_arb", Kind::Text, 50},
          {"bnk_eng", Kind::Text, 50},
          {"bnk_acc", Kind::Text, 32},
          {"bnk_L1", Kind::Integer},
          {"bnk_L2", Kind::Integer},
          {"bnk_L3", Kind::Integer},
          {"bnk_L4", Kind::Integer}}},
        {"QorAccCashTypes",
         {{"cas_key", Kind::Key, 4},
          {"cas_num", Kind::Integer},
          {"cas_arb", Kind::Text, 50},
          {"cas_eng", Kind::Text, 50},
          {"cas_acc", Kind::Text, 32},
          {"cas_L1", Kind::Integer},
          {"cas_L2", Kind::Integer},
          {"cas_L3", Kind::Integer},
          {"cas_L4", Kind::Integer}}},
        {"QorAccDescr",
         {{"des_key", Kind::Key, 4},
          {"des_num", Kind::Integer},
          {"des_arb", Kind::Text, 255},
          {"des_eng", Kind::Text, 255}}},
        // The book's own settings, one row each (the date the books are closed up to ...).
        {.name = "QorBookSettings",
         .columns = {{"set_key", Kind::Key, 40}, {"set_val", Kind::Text, 100}},
         .emptyWhenNew = true},
        // The audit trail: one row per write of a voucher, an account or a master row, appended
        // in the write's own transaction (book/AuditTrail). Amounts in whole ten-thousandths;
        // 0 (before) and 1 (after) the write. Its rows keep their order by their own row id.
        {.name = "QorAudit",
         .columns = {{"aud_dat", Kind::Text, 10},
                     {"aud_tim", Kind::Text, 12},
                     {"aud_usr", Kind::Text, 64},
                     {"aud_prg", Kind::Text, 80},
                     {"aud_rec", Kind::Text, 10},
                     {"aud_act", Kind::Text, 10},
                     {"aud_tbl", Kind::Text, 20},
                     {"aud_key", Kind::Text, 20},
                     {"aud_brn", Kind::Integer},
                     {"aud_typ", Kind::Integer},
                     {"aud_num", Kind::Integer},
                     {"aud_srl0", Kind::Integer},
                     {"aud_srl1", Kind::Integer},
                     {"aud_ln0", Kind::Integer},
                     {"aud_ln1", Kind::Integer},
                     {"aud_dr0", Kind::Integer},
                     {"aud_cr0", Kind::Integer},
                     {"aud_dr1", Kind::Integer},
                     {"aud_cr1", Kind::Integer}},
         .ownRowId = true,
         .emptyWhenNew = true},
    };
    return declared;
}

QStringList tables(const Dialect& dialect)
{
    QStringList statements;
    for (const Table& table : declaredTables())
        statements << createTable(table, dialect);
    return statements;
}

// The columns of a declared table, listed for a view (which must not take a row id column).
QString columnList(const char* table, const char* alias)
{
    QStringList names;
    for (const Table& declared : declaredTables())
        if (qstrcmp(declared.name, table) == 0)
            for (const Column& column : declared.columns)
                names << QLatin1String(alias) + u'.' + QLatin1String(column.name);
    return names.join(QStringLiteral(", "));
}

// An index over `terms`, as the engine takes them.
// The nine account levels as the views spell them, from a table's four account columns
// (`prefix`_L1 to _L4): levels 1 and 2 worked out from L1, levels 7 to 9 constant.
QStringList nineLevels(const char* prefix)
{
    const QString column = QLatin1String(prefix) + QStringLiteral("_L%1");
    return {QStringLiteral("(%1 / 1000) * 1000").arg(column.arg(1)),
            QStringLiteral("(%1 / 100) * 100").arg(column.arg(1)),
            column.arg(1),
            column.arg(2),
            column.arg(3),
            column.arg(4),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

QString indexOver(const Dialect& dialect, const char* head, const QStringList& terms)
{
    return QLatin1String(head) + QStringLiteral(" (") + dialect.indexTerms(terms).join(QStringLiteral(", ")) + u')';
}

// Every column that a join, a look-up or a navigation step of the windows and reports uses.
QStringList indexes(const Dialect& dialect)
{
    return {
        QStringLiteral("CREATE INDEX ixL1Num ON QorAccL1 (L1_num)"),
        QStringLiteral("CREATE INDEX ixL2Parts ON QorAccL2 (L2_L1, L2_num)"),
        QStringLiteral("CREATE INDEX ixL3Parts ON QorAccL3 (L3_L1, L3_L2, L3_num)"),
        QStringLiteral("CREATE INDEX ixL4Parts ON QorAccL4 (L4_L1, L4_L2, L4_L3, L4_num)"),
        QStringLiteral("CREATE INDEX ixAccParts ON QorAccounts (acc_L1, acc_L2, acc_L3, acc_L4)"),
        // The account reports join each line to its header for the date alone: the join is
        // answered from this index without reading the header rows.
        QStringLiteral("CREATE INDEX ixHedNum ON QorAccTransHed (ach_brn, ach_typ, ach_num, ach_dat)"),
        // The voucher windows browse by serial key (journal) or key within a type, and count the
        // position up to the shown voucher: both counts are answered from these indexes alone.
        QStringLiteral("CREATE INDEX ixHedSrlKey ON QorAccTransHed (ach_srlkey, ach_typ)"),
        QStringLiteral("CREATE INDEX ixHedTypKey ON QorAccTransHed (ach_typ, ach_key)"),
        // Two copies saving at once must never share a serial; vouchers without one (opening) never clash.
        QStringLiteral("CREATE UNIQUE INDEX ixHedSrl ON QorAccTransHed (ach_brn, ach_srl)"),
        QStringLiteral("CREATE INDEX ixHedDat ON QorAccTransHed (ach_dat)"),
        QStringLiteral("CREATE INDEX ixHedBank ON QorAccTransHed (ach_bnknum)"),
        QStringLiteral("CREATE INDEX ixHedCash ON QorAccTransHed (ach_castyp)"),
        QStringLiteral("CREATE INDEX ixHedDescr ON QorAccTransHed (ach_desnum)"),
        QStringLiteral("CREATE INDEX ixDetVoucher ON QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne)"),
        // Covering: a report grouped by account (or by the level columns of the lines view, which
        // the second index spells as the view does) reads these indexes in order, never the
        // table row by row and never through a sort. The three noughts are the view's cost-centre
        // levels: the trial balance and profit and loss group by all nine levels, and a GROUP BY
        // follows an index only when every term of it is in the index.
        QStringLiteral("CREATE INDEX ixDetAccount ON QorAccTransDet (acd_L1, acd_L2, acd_L3, acd_L4, acd_brn, acd_typ, "
                       "acd_num, acd_dr, acd_cr)"),
        indexOver(dialect, "CREATE INDEX ixDetLevels ON QorAccTransDet",
                  nineLevels("acd") + QStringList{"acd_brn", "acd_typ", "acd_num", "acd_dr", "acd_cr"}),
        QStringLiteral("CREATE INDEX ixBranchNum ON QorBranches (brn_num)"),
        QStringLiteral("CREATE INDEX ixBankNum ON QorAccBanks (bnk_num)"),
        QStringLiteral("CREATE INDEX ixCashNum ON QorAccCashTypes (cas_num)"),
        QStringLiteral("CREATE INDEX ixDescrNum ON QorAccDescr (des_num)"),
    };
}

// The name of a level, empty when the account does not reach that level.
const char* const pathNames = R"(
  l1.L1_arb AS L1_arb, l1.L1_eng AS L1_eng,
  CASE WHEN a.acc_L2 = 0 THEN '' ELSE coalesce(l2.L2_arb, '') END AS L2_arb,
  CASE WHEN a.acc_L2 = 0 THEN '' ELSE coalesce(l2.L2_eng, '') END AS L2_eng,
  CASE WHEN a.acc_L3 = 0 THEN '' ELSE coalesce(l3.L3_arb, '') END AS L3_arb,
  CASE WHEN a.acc_L3 = 0 THEN '' ELSE coalesce(l3.L3_eng, '') END AS L3_eng,
  CASE WHEN a.acc_L4 = 0 THEN '' ELSE coalesce(l4.L4_arb, '') END AS L4_arb,
  CASE WHEN a.acc_L4 = 0 THEN '' ELSE coalesce(l4.L4_eng, '') END AS L4_eng)";

const char* const pathJoins = R"(
FROM QorAccounts a
  LEFT JOIN QorAccL1 l1 ON l1.L1_num = a.acc_L1
  LEFT JOIN QorAccL2 l2 ON l2.L2_L1 = a.acc_L1 AND l2.L2_num = a.acc_L2
  LEFT JOIN QorAccL3 l3 ON l3.L3_L1 = a.acc_L1 AND l3.L3_L2 = a.acc_L2 AND l3.L3_num = a.acc_L3
  LEFT JOIN QorAccL4 l4 ON l4.L4_L1 = a.acc_L1 AND l4.L4_L2 = a.acc_L2 AND l4.L4_L3 = a.acc_L3
                       AND l4.L4_num = a.acc_L4)";

QStringList views()
{
    const QString names = QLatin1String(pathNames);
    const QString joins = QLatin1String(pathJoins);
    return {
        QStringLiteral("CREATE VIEW vwQorAccTree AS SELECT a.acc_key AS acc_key,"
                       " (a.acc_L1 / 1000) * 1000 AS L1_L1, (a.acc_L1 / 100) * 100 AS L1_L2,"
                       " a.acc_L1 AS L1_num, a.acc_L2 AS L2_num, a.acc_L3 AS L3_num, a.acc_L4 AS L4_num,")
            + names + joins + QStringLiteral("\nORDER BY a.acc_key"),
        QStringLiteral("CREATE VIEW vwQorAccFullAcc AS SELECT a.acc_L1 AS acc_L1, a.acc_L2 AS acc_L2,"
                       " a.acc_L3 AS acc_L3, a.acc_L4 AS acc_L4, a.acc_typ AS acc_typ,"
                       " CASE WHEN a.acc_L4 <> 0 THEN l4.L4_arb WHEN a.acc_L3 <> 0 THEN l3.L3_arb"
                       "      WHEN a.acc_L2 <> 0 THEN l2.L2_arb ELSE l1.L1_arb END AS acc_arb,"
                       " CASE WHEN a.acc_L4 <> 0 THEN l4.L4_eng WHEN a.acc_L3 <> 0 THEN l3.L3_eng"
                       "      WHEN a.acc_L2 <> 0 THEN l2.L2_eng ELSE l1.L1_eng END AS acc_eng,")
            + names + QStringLiteral(", l1.L1_arb AS accL1_arb, l1.L1_eng AS accL1_eng") + joins,
        QStringLiteral("CREATE VIEW vwQorAccSearch AS SELECT"
                       " a.acc_L1 || '-' || a.acc_L2 || '-' || a.acc_L3 || '-' || a.acc_L4 AS acc_num,"
                       " f.acc_arb AS acc_arb, f.acc_eng AS acc_eng, a.acc_typ AS acc_typ"
                       " FROM QorAccounts a JOIN vwQorAccFullAcc f ON f.acc_L1 = a.acc_L1 AND f.acc_L2 = a.acc_L2"
                       " AND f.acc_L3 = a.acc_L3 AND f.acc_L4 = a.acc_L4 ORDER BY a.acc_key"),
        QStringLiteral("CREATE VIEW vwQorAccTransHedDet AS SELECT ") + columnList("QorAccTransHed", "h")
            + QStringLiteral(", ") + columnList("QorAccTransDet", "d")
            + QStringLiteral(", (d.acd_L1 / 1000) * 1000 AS acd_lvl1, (d.acd_L1 / 100) * 100 AS acd_lvl2,"
                             " 0 AS acd_C1, 0 AS acd_C2, 0 AS acd_C3"
                             " FROM QorAccTransHed h JOIN QorAccTransDet d"
                             " ON d.acd_brn = h.ach_brn AND d.acd_typ = h.ach_typ AND d.acd_num = h.ach_num"),
    };
}

struct NamedRow {
    int number;
    const char* arabic;
    const char* english;
};

const NamedRow levelOneAccounts[] = {
    {1000, "الأصول", "Assets"},      {2000, "الخصوم", "Liabilities"},  {3000, "الإيرادات", "Revenues"},
    {4000, "المصروفات", "Expenses"}, {5000, "حقوق الملكية", "Equity"},
};

QStringList fixedRows()
{
    QStringList statements;
    for (const NamedRow& account : levelOneAccounts) {
        const QString key = sql::pad(account.number, 4);
        statements << QStringLiteral("insert into QorAccL1 (L1_key, L1_num, L1_arb, L1_eng) values ('%1', %2, %3, %4)")
                          .arg(key, sql::integer(account.number), sql::text(QString::fromUtf8(account.arabic)),
                               sql::text(QString::fromUtf8(account.english)))
                   << QStringLiteral("insert into QorAccounts (acc_key, acc_L1, acc_L2, acc_L3, acc_L4, acc_typ)"
                                     " values ('%1', %2, 0, 0, 0, 1)")
                          .arg(key + QString(12, u'0'), sql::integer(account.number));
    }
    // The type rows go in by type code, whatever the order of the menu.
    std::array<const VoucherKind*, voucherKinds::all.size()> kinds = voucherKinds::all;
    std::ranges::sort(kinds, {}, &VoucherKind::type);
    for (const VoucherKind* kind : kinds) {
        statements << QStringLiteral("insert into QorAccVchrTypes (vtp_num, vtp_arb, vtp_eng) values (%1, %2, %3)")
                          .arg(sql::integer(kind->type), sql::text(QString::fromUtf8(kind->arabicName)),
                               sql::text(QString::fromUtf8(kind->englishName)));
    }
    return statements;
}

} // namespace

// A day total that keeps no running sums: nothing equals a null account, branch or date. The
// index of such days and the view over them spell it alike, so the view finds them through it.
namespace {

QString unkeyedDay()
{
    return QStringLiteral("adb_L1 IS NULL OR adb_L2 IS NULL OR adb_L3 IS NULL OR adb_L4 IS NULL OR adb_brn IS NULL"
                          " OR adb_dat IS NULL");
}

} // namespace

// The lines' amounts summed per account, branch and day, kept by the database itself on every
// write of a line or a header, so the account reports add up days instead of joining a million
// lines to their headers. A line counts while its header exists, exactly as in the lines view,
// whatever order a write takes. Amounts are whole ten-thousandths, so the sums are exact.
//
// Beside each day's own sums the row keeps the account's running sums in its branch through that
// day (adb_rdr, adb_rcr, adb_rlines), so that a balance as of any date is one seek to the last
// day on or before it, however many days the account was used. A write adds its change to its
// own day and every later day of the account; a day first used starts from the day before it.
// QorAccDayKeys lists each account and branch that has a day, for the reports to seek from.
QStringList dayTotals(const Dialect& dialect)
{
    const auto tenThousandths = [&](const QString& column) { return dialect.tenThousandths(column); };
    // What `lines` (a select of L1 ... L4, the two amounts and a line count) adds at `branch`
    // and `date`, signed by `sign`: to its own day, to the running sums from that day on, and to
    // the keys when the account is new in the branch.
    const auto add = [](const QString& lines, const char* branch, const char* date, const char* sign) {
        // By number, not in order (arg() would take the lowest placeholder left); no value holds a %.
        const auto statement = [&](const char* text) {
            return QString::fromLatin1(text)
                .replace(QLatin1String("%1"), lines)
                .replace(QLatin1String("%2"), QLatin1String(branch))
                .replace(QLatin1String("%3"), QLatin1String(date))
                .replace(QLatin1String("%4"), QLatin1String(sign));
        };
        const char* before = "COALESCE((SELECT p.%5 FROM QorAccDayBal p WHERE p.adb_L1 = changed.L1 AND"
                             " p.adb_L2 = changed.L2 AND p.adb_L3 = changed.L3 AND p.adb_L4 = changed.L4 AND"
                             " p.adb_brn = %2 AND p.adb_dat < %3 ORDER BY p.adb_dat DESC LIMIT 1), 0)";
        const QString runningBefore =
            QStringLiteral("%1, %2, %3")
                .arg(statement(before).replace(QLatin1String("%5"), QLatin1String("adb_rdr")),
                     statement(before).replace(QLatin1String("%5"), QLatin1String("adb_rcr")),
                     statement(before).replace(QLatin1String("%5"), QLatin1String("adb_rlines")));
        return statement("INSERT INTO QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr,"
                         " adb_cr, adb_lines, adb_rdr, adb_rcr, adb_rlines)"
                         " SELECT L1, L2, L3, L4, %2, %3, %4 * dr, %4 * cr, %4 * n, %5 FROM (%1) AS changed"
                         " WHERE true ON CONFLICT (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat) DO UPDATE SET"
                         " adb_dr = QorAccDayBal.adb_dr + excluded.adb_dr,"
                         " adb_cr = QorAccDayBal.adb_cr + excluded.adb_cr,"
                         " adb_lines = QorAccDayBal.adb_lines + excluded.adb_lines;")
                   .replace(QLatin1String("%5"), runningBefore)
               + statement("UPDATE QorAccDayBal SET adb_rdr = adb_rdr + %4 * changed.dr,"
                           " adb_rcr = adb_rcr + %4 * changed.cr, adb_rlines = adb_rlines + %4 * changed.n"
                           " FROM (%1) AS changed WHERE QorAccDayBal.adb_L1 = changed.L1"
                           " AND QorAccDayBal.adb_L2 = changed.L2 AND QorAccDayBal.adb_L3 = changed.L3"
                           " AND QorAccDayBal.adb_L4 = changed.L4 AND QorAccDayBal.adb_brn = %2"
                           " AND QorAccDayBal.adb_dat >= %3;")
               + statement("INSERT INTO QorAccDayKeys (adk_L1, adk_L2, adk_L3, adk_L4, adk_brn)"
                           " SELECT L1, L2, L3, L4, %2 FROM (%1) AS changed WHERE L1 IS NOT NULL AND L2 IS NOT NULL"
                           " AND L3 IS NOT NULL AND L4 IS NOT NULL AND %2 IS NOT NULL AND %3 IS NOT NULL"
                           " ON CONFLICT (adk_L1, adk_L2, adk_L3, adk_L4, adk_brn) DO NOTHING;");
    };
    // One line (NEW or OLD) under its header, when the header exists.
    const auto line = [&](const char* row) {
        const QString r = QLatin1String(row);
        return QStringLiteral("SELECT %1.acd_L1 AS L1, %1.acd_L2 AS L2, %1.acd_L3 AS L3, %1.acd_L4 AS L4, %2 AS dr, %3 "
                              "AS cr, 1 AS n,"
                              " h.ach_brn AS brn, h.ach_dat AS dat FROM QorAccTransHed h WHERE h.ach_brn = %1.acd_brn"
                              " AND h.ach_typ = %1.acd_typ AND h.ach_num = %1.acd_num")
            .arg(r, tenThousandths(r + QStringLiteral(".acd_dr")), tenThousandths(r + QStringLiteral(".acd_cr")));
    };
    // Every line of a header (NEW or OLD).
    const auto voucher = [&](const char* row) {
        return QStringLiteral(
                   "SELECT acd_L1 AS L1, acd_L2 AS L2, acd_L3 AS L3, acd_L4 AS L4, SUM(%2) AS dr, SUM(%3) AS cr,"
                   " COUNT(*) AS n FROM QorAccTransDet WHERE acd_brn = %1.ach_brn AND acd_typ = %1.ach_typ"
                   " AND acd_num = %1.ach_num GROUP BY acd_L1, acd_L2, acd_L3, acd_L4")
            .arg(QLatin1String(row), tenThousandths(QStringLiteral("acd_dr")),
                 tenThousandths(QStringLiteral("acd_cr")));
    };
    const auto trigger = [&](const char* name, const QString& event, const char* table, const QString& body) {
        return dialect.createTrigger(QLatin1String(name), event, QLatin1String(table), body);
    };
    const QString lineColumns =
        QStringLiteral("UPDATE OF acd_brn, acd_typ, acd_num, acd_L1, acd_L2, acd_L3, acd_L4, acd_dr, acd_cr");
    const QString whole = dialect.columnType(Dialect::ColumnType::Whole);
    const QString unkeyed = unkeyedDay();
    // The account's columns as the lines view names them, from a table whose columns start `prefix`.
    const auto accountColumns = [](const char* prefix) {
        return QStringLiteral("%1_brn AS ach_brn, %1_L1 AS acd_L1, %1_L2 AS acd_L2, %1_L3 AS acd_L3, %1_L4 AS acd_L4,"
                              " (%1_L1 / 1000) * 1000 AS acd_lvl1, (%1_L1 / 100) * 100 AS acd_lvl2, 0 AS acd_C1,"
                              " 0 AS acd_C2, 0 AS acd_C3")
            .arg(QLatin1String(prefix));
    };
    return QStringList{
               QStringLiteral("CREATE TABLE QorAccDayBal (adb_L1 %1, adb_L2 %1, adb_L3 %1, adb_L4 %1, adb_brn %1,"
                              " adb_dat %2, adb_dr %1 NOT NULL, adb_cr %1 NOT NULL, adb_lines %1 NOT NULL,"
                              " adb_rdr %1 NOT NULL, adb_rcr %1 NOT NULL, adb_rlines %1 NOT NULL)%3")
                   .arg(whole, dialect.columnType(Dialect::ColumnType::PaddedText), dialect.tableOptions()),
               QStringLiteral(
                   "CREATE UNIQUE INDEX ixDayBal ON QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat)"),
               // Covering, spelled as the view spells the nine levels: a report grouped by them reads
               // this index in order, never through a sort.
               indexOver(dialect, "CREATE INDEX ixDayBalLevels ON QorAccDayBal",
                         nineLevels("adb") + QStringList{"adb_brn", "adb_dat", "adb_dr", "adb_cr", "adb_lines"}),
               // Days of no account, branch or date have no running sums (nothing equals a null):
               // the reports read them one by one, through this index.
               QStringLiteral("CREATE INDEX ixDayBalUnkeyed ON QorAccDayBal (adb_dat) WHERE %1").arg(unkeyed),
               QStringLiteral("CREATE TABLE QorAccDayKeys (adk_L1 %1, adk_L2 %1, adk_L3 %1, adk_L4 %1, adk_brn %1)%2")
                   .arg(whole, dialect.tableOptions()),
               QStringLiteral(
                   "CREATE UNIQUE INDEX ixDayKeys ON QorAccDayKeys (adk_L1, adk_L2, adk_L3, adk_L4, adk_brn)")}
           + trigger("trDetAdded", QStringLiteral("INSERT"), "QorAccTransDet", add(line("NEW"), "brn", "dat", "1"))
           + trigger("trDetRemoved", QStringLiteral("DELETE"), "QorAccTransDet", add(line("OLD"), "brn", "dat", "-1"))
           + trigger("trDetChanged", lineColumns, "QorAccTransDet",
                     add(line("OLD"), "brn", "dat", "-1") + add(line("NEW"), "brn", "dat", "1"))
           + trigger("trHedAdded", QStringLiteral("INSERT"), "QorAccTransHed",
                     add(voucher("NEW"), "NEW.ach_brn", "NEW.ach_dat", "1"))
           + trigger("trHedRemoved", QStringLiteral("DELETE"), "QorAccTransHed",
                     add(voucher("OLD"), "OLD.ach_brn", "OLD.ach_dat", "-1"))
           + trigger("trHedChanged", QStringLiteral("UPDATE OF ach_brn, ach_typ, ach_num, ach_dat"), "QorAccTransHed",
                     add(voucher("OLD"), "OLD.ach_brn", "OLD.ach_dat", "-1")
                         + add(voucher("NEW"), "NEW.ach_brn", "NEW.ach_dat", "1"))
           + QStringList{
               // The day totals under the lines view's names; adb_lines counts the lines behind a row. A
               // day whose lines were all taken away keeps its row, empty, for the next line of that day.
               // The divisor is a double on every engine, so the amounts are (not an exact decimal type).
               QStringLiteral(
                   "CREATE VIEW vwQorAccDayTotals AS SELECT adb_brn AS ach_brn, adb_dat AS ach_dat, adb_L1 AS acd_L1,"
                   " adb_L2 AS acd_L2, adb_L3 AS acd_L3, adb_L4 AS acd_L4, (adb_L1 / 1000) * 1000 AS acd_lvl1,"
                   " (adb_L1 / 100) * 100 AS acd_lvl2, 0 AS acd_C1, 0 AS acd_C2, 0 AS acd_C3,"
                   " adb_dr / CAST(10000 AS DOUBLE PRECISION) AS acd_dr, adb_cr / CAST(10000 AS DOUBLE PRECISION)"
                   " AS acd_cr, adb_lines FROM QorAccDayBal WHERE adb_lines <> 0"),
               // The running sums under the same names, in whole ten-thousandths (a report takes the
               // difference of two before it divides), and the keys they are kept for.
               QStringLiteral("CREATE VIEW vwQorAccDayRunning AS SELECT %1, adb_dat AS ach_dat, adb_rdr AS acd_dr,"
                              " adb_rcr AS acd_cr, adb_rlines AS adb_lines FROM QorAccDayBal")
                   .arg(accountColumns("adb")),
               QStringLiteral("CREATE VIEW vwQorAccDayKeys AS SELECT %1 FROM QorAccDayKeys").arg(accountColumns("adk")),
               // The days that have no running sums, under the day totals' names, found through
               // their own index (its condition spelled alike).
               QStringLiteral("CREATE VIEW vwQorAccDayUnkeyed AS SELECT %1, adb_dat AS ach_dat,"
                              " adb_dr / CAST(10000 AS DOUBLE PRECISION) AS acd_dr, adb_cr / CAST(10000 AS DOUBLE"
                              " PRECISION) AS acd_cr, adb_lines FROM QorAccDayBal WHERE (%2) AND adb_lines <> 0")
                   .arg(accountColumns("adb"), unkeyed)};
}

// What keeps the audit trail as it was written: no statement may change or remove a row of it
// (a copy of the book inserts, which is allowed), its date index and the report's view, which
// shows the amounts as amounts and the voucher under the names the drill-down reads.
QStringList auditTrail(const Dialect& dialect)
{
    const QString message = QString::fromUtf8("The audit trail cannot be changed\rلا يمكن تغيير سجل التدقيق");
    const auto amount = [](const char* column) {
        return QStringLiteral("%1 / CAST(10000 AS DOUBLE PRECISION) AS %1").arg(QLatin1String(column));
    };
    return QStringList{QStringLiteral("CREATE INDEX ixAuditDat ON QorAudit (aud_dat, aud_brn)"),
                       QStringLiteral("CREATE VIEW vwQorAudit AS SELECT %1 AS aud_seq, aud_dat, aud_tim, aud_usr,"
                                      " aud_prg, aud_rec, aud_act, aud_tbl, aud_key, aud_brn AS ach_brn, aud_typ AS"
                                      " ach_typ, aud_num AS ach_num, aud_srl0, aud_srl1, aud_ln0, aud_ln1, %2, %3, %4,"
                                      " %5 FROM QorAudit")
                           .arg(dialect.rowIdColumn(), amount("aud_dr0"), amount("aud_cr0"), amount("aud_dr1"),
                                amount("aud_cr1"))}
           + dialect.createTrigger(QStringLiteral("trAuditNoUpdate"), QStringLiteral("UPDATE"),
                                   QStringLiteral("QorAudit"), dialect.refusal(message))
           + dialect.createTrigger(QStringLiteral("trAuditNoDelete"), QStringLiteral("DELETE"),
                                   QStringLiteral("QorAudit"), dialect.refusal(message));
}

QList<BookTable> bookTables()
{
    const auto holds = [](Kind kind) {
        switch (kind) {
        case Kind::Key:
        case Kind::Text:
            return BookColumn::Holds::Text;
        case Kind::Integer:
        case Kind::Int16:
            return BookColumn::Holds::Whole;
        case Kind::Amount:
            return BookColumn::Holds::Amount;
        }
        return BookColumn::Holds::Text;
    };
    QList<BookTable> tables;
    for (const Table& declared : declaredTables()) {
        BookTable table{.name = QLatin1String(declared.name),
                        .ownRowId = declared.ownRowId,
                        .branchColumn = QLatin1String(declared.branch)};
        for (const Column& column : declared.columns)
            table.columns.append({QLatin1String(column.name), holds(column.kind), column.kind == Kind::Int16});
        tables.append(table);
    }
    return tables;
}

int textColumnWidth(const QString& column)
{
    for (const Table& table : declaredTables())
        for (const Column& declared : table.columns)
            if ((declared.kind == Kind::Text || declared.kind == Kind::Key)
                && column.compare(QLatin1String(declared.name), Qt::CaseInsensitive) == 0)
                return declared.width;
    return 0;
}

QStringList schemaStatements(const Dialect& dialect)
{
    return tables(dialect) + indexes(dialect) + views() + dayTotals(dialect) + auditTrail(dialect);
}

void createDatabase(Connection& connection)
{
    const QStringList statements = schemaStatements(connection.dialect()) + fixedRows();
    if (!connection.inTransaction())
        return connection.execInTransaction(statements);
    for (const QString& statement : statements)
        connection.exec(statement);
}

QStringList fixedRowRemovals()
{
    QStringList levelOneKeys, accountKeys, types;
    for (const NamedRow& account : levelOneAccounts) {
        levelOneKeys << sql::text(sql::pad(account.number, 4));
        accountKeys << sql::text(sql::pad(account.number, 4) + QString(12, u'0'));
    }
    for (const VoucherKind* kind : voucherKinds::all)
        types << sql::integer(kind->type);
    const QString list = QStringLiteral(", ");
    return {QStringLiteral("delete from QorAccL1 where L1_key in (%1)").arg(levelOneKeys.join(list)),
            QStringLiteral("delete from QorAccounts where acc_key in (%1)").arg(accountKeys.join(list)),
            QStringLiteral("delete from QorAccVchrTypes where vtp_num in (%1)").arg(types.join(list))};
}

namespace {

// The day totals of the lines already in the book, summed from the lines view itself, with
// their running sums (a day of no date counts in none, as the triggers keep them), and the keys
// they are kept for; of the lines `linesCondition` (over the
// view's columns) picks, when one is given. The upgrade fills by parts of the accounts; whole
// accounts, so each part's totals and running sums stand alone.
QStringList fillDayTotals(const Dialect& dialect, const QString& linesCondition = {})
{
    const QString where = linesCondition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + linesCondition;
    return {QStringLiteral("INSERT INTO QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr, adb_cr,"
                           " adb_lines, adb_rdr, adb_rcr, adb_rlines)"
                           " SELECT L1, L2, L3, L4, brn, dat, dr, cr, n, SUM(%4dr END) OVER running,"
                           " SUM(%4cr END) OVER running, SUM(%4n END) OVER running FROM (SELECT acd_L1 AS L1, acd_L2 "
                           "AS L2, acd_L3 AS L3, acd_L4 AS L4,"
                           " ach_brn AS brn, ach_dat AS dat, SUM(%1) AS dr, SUM(%2) AS cr, COUNT(*) AS n"
                           " FROM vwQorAccTransHedDet%3"
                           " GROUP BY acd_L1, acd_L2, acd_L3, acd_L4, ach_brn, ach_dat) AS days"
                           " WINDOW running AS (PARTITION BY L1, L2, L3, L4, brn ORDER BY dat)")
                .arg(dialect.tenThousandths(QStringLiteral("acd_dr")), dialect.tenThousandths(QStringLiteral("acd_cr")),
                     where, QStringLiteral("CASE WHEN dat IS NULL THEN 0 ELSE ")),
            // The same condition over the day totals just made, read under the lines' names.
            QStringLiteral("INSERT INTO QorAccDayKeys (adk_L1, adk_L2, adk_L3, adk_L4, adk_brn)"
                           " SELECT DISTINCT acd_L1, acd_L2, acd_L3, acd_L4, ach_brn FROM (SELECT adb_L1 AS acd_L1,"
                           " adb_L2 AS acd_L2, adb_L3 AS acd_L3, adb_L4 AS acd_L4, adb_brn AS ach_brn"
                           " FROM QorAccDayBal WHERE NOT (%1)) AS days%2")
                .arg(unkeyedDay(), where)};
}

struct SchemaObject {
    QString type; // TABLE, INDEX, VIEW, TRIGGER, FUNCTION
    QString name;
    QString table; // of an index or a trigger
};

SchemaObject objectOf(const QString& statement)
{
    static const QRegularExpression created(
        QStringLiteral("^CREATE (?:OR REPLACE )?(?:UNIQUE )?(TABLE|INDEX|VIEW|TRIGGER|FUNCTION) (\\w+)"));
    static const QRegularExpression onTable(QStringLiteral(" ON (\\w+)"));
    const QRegularExpressionMatch match = created.match(statement);
    return {match.captured(1), match.captured(2), onTable.match(statement).captured(1)};
}

QStringList missingFrom(Connection& connection, const QStringList& statements)
{
    QStringList missing;
    for (const QString& statement : statements)
        if (!connection.holds(objectOf(statement).name))
            missing << statement;
    return missing;
}

QStringList tablesMadeEmpty(const Dialect& dialect, bool emptyWhenNew)
{
    QStringList statements;
    for (const Table& table : declaredTables())
        if (table.emptyWhenNew == emptyWhenNew)
            statements << createTable(table, dialect);
    return statements;
}

// A book made before the audit trail gets it, empty, with what keeps it unchanged; a part of it
// that is missing is made again, and nothing of it is ever dropped.
void addAuditTrail(Connection& connection, QStringList& problems)
{
    const Dialect& dialect = connection.dialect();
    QStringList statements;
    for (const Table& table : declaredTables())
        if (qstrcmp(table.name, "QorAudit") == 0)
            statements << createTable(table, dialect);
    statements += auditTrail(dialect);
    if (missingFrom(connection, statements).isEmpty())
        return;
    try {
        Transaction transaction(connection);
        for (const QString& statement : statements)
            if (!connection.holds(objectOf(statement).name))
                connection.exec(statement);
        transaction.commit();
    } catch (const StoreError& error) {
        problems << QStringLiteral("The audit trail could not be added to the book: %1").arg(error.text());
    }
}

// A table lost with its rows cannot be made again from anything else in the book.
void reportLostTables(Connection& connection, QStringList& problems)
{
    for (const QString& statement : missingFrom(connection, tablesMadeEmpty(connection.dialect(), false)))
        problems << QStringLiteral("The book has lost its table %1; restore the book from a copy.")
                        .arg(objectOf(statement).name);
}

// A table that starts empty (added since the book was made) is simply made.
void addMissingTables(Connection& connection, QStringList& problems)
{
    const QStringList added = tablesMadeEmpty(connection.dialect(), true);
    if (missingFrom(connection, added).isEmpty())
        return;
    try {
        Transaction transaction(connection);
        for (const QString& statement : missingFrom(connection, added))
            connection.exec(statement);
        transaction.commit();
    } catch (const StoreError& error) {
        problems << QStringLiteral("The tables added since the book was made could not be made: %1").arg(error.text());
    }
}

// Views hold nothing of their own: one that is missing is simply made again.
void restoreViews(Connection& connection, QStringList& problems)
{
    if (missingFrom(connection, views()).isEmpty())
        return;
    try {
        Transaction transaction(connection);
        for (const QString& statement : missingFrom(connection, views()))
            connection.exec(statement);
        transaction.commit();
    } catch (const StoreError& error) {
        problems << QStringLiteral("The views of the book could not be made again: %1").arg(error.text());
    }
}

// Each index on its own, so that one the rows break (two vouchers of a branch sharing a serial)
// leaves the others made. An index of a lost table waits for the table, whose loss is said.
void addMissingIndexes(Connection& connection, QStringList& problems)
{
    static const QRegularExpression indexedTable(QStringLiteral(" ON (\\w+)"));
    for (QString statement : missingFrom(connection, indexes(connection.dialect()))) {
        const QString name = objectOf(statement).name;
        if (!connection.holds(indexedTable.match(statement).captured(1)))
            continue;
        try {
            statement.replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "));
            connection.exec(statement);
        } catch (const StoreError& error) {
            problems << QStringLiteral("The index %1 could not be made: %2").arg(name, error.text());
        }
    }
}

// A part of the lines whose day totals are summed by one statement: whole first-level accounts
// (so every account's days are in one part), about a twentieth of the lines (so the progress
// moves evenly) but no more than a fraction of a second's work; lines without an account are a
// part of their own.
struct FillPart {
    QString linesCondition;
    qint64 lines = 0;
};

QList<FillPart> fillParts(Connection& connection)
{
    const Records accounts = connection.select(
        QStringLiteral("SELECT acd_L1, COUNT(*) AS n FROM QorAccTransDet GROUP BY acd_L1 ORDER BY acd_L1"));
    qint64 total = 0;
    for (const Record& row : accounts)
        total += row.value(1).toLongLong();
    const qint64 partLines = std::clamp<qint64>(total / 20, 1, 100000);
    QList<FillPart> parts;
    qint64 firstOfPart = 0;
    bool growing = false; // the last part is a range of accounts that may take more
    for (const Record& row : accounts) {
        const qint64 lines = row.value(1).toLongLong();
        if (row.value(0).isNull()) {
            parts.append({QStringLiteral("acd_L1 IS NULL"), lines});
            growing = false;
            continue;
        }
        const qint64 account = row.value(0).toLongLong();
        if (!growing || parts.last().lines >= partLines) {
            parts.append(FillPart{});
            firstOfPart = account;
            growing = true;
        }
        parts.last().linesCondition =
            QStringLiteral("acd_L1 BETWEEN %1 AND %2").arg(sql::integer(firstOfPart), sql::integer(account));
        parts.last().lines += lines;
    }
    return parts;
}

// Sums the day totals part by part in the transaction open on the connection, telling
// `progress` after each; false when it said to stop.
bool fillDayTotalsByParts(Connection& connection, const UpgradeProgress& progress)
{
    const QList<FillPart> parts = fillParts(connection);
    qint64 total = 0;
    for (const FillPart& part : parts)
        total += part.lines;
    qint64 done = 0;
    if (progress && !progress(done, total))
        return false;
    for (const FillPart& part : parts) {
        for (const QString& statement : fillDayTotals(connection.dialect(), part.linesCondition))
            connection.exec(statement);
        done += part.lines;
        if (progress && !progress(done, total))
            return false;
    }
    return true;
}

// The day totals are whole only with their table, indexes, triggers and view together: a book
// made before them lacks all, a damaged one some (a table dropped leaves triggers that refuse
// every save; a trigger dropped let writes pass uncounted). Either way what is left is dropped
// and everything made again, the totals summed from the lines themselves.
void rebuildDayTotals(Connection& connection, QStringList& problems, const UpgradeProgress& progress)
{
    const Dialect& dialect = connection.dialect();
    if (missingFrom(connection, dayTotals(dialect)).isEmpty())
        return;
    try {
        Transaction transaction(connection);
        const QStringList statements = dayTotals(dialect);
        for (auto it = statements.crbegin(); it != statements.crend(); ++it) {
            const SchemaObject object = objectOf(*it);
            if (connection.holds(object.name))
                connection.exec(dialect.dropStatement(object.type, object.name, object.table));
        }
        for (const QString& statement : statements)
            connection.exec(statement);
        if (!fillDayTotalsByParts(connection, progress))
            return; // stopped: the transaction rolls back, the book stays as it was
        transaction.commit();
    } catch (const StoreError& error) {
        problems
            << QStringLiteral("The day totals could not be made again from the voucher lines: %1").arg(error.text());
    }
}

} // namespace

void refillDayTotals(Connection& connection)
{
    connection.exec(QStringLiteral("DELETE FROM QorAccDayBal"));
    connection.exec(QStringLiteral("DELETE FROM QorAccDayKeys"));
    for (const QString& statement : fillDayTotals(connection.dialect()))
        connection.exec(statement);
}

QStringList upgradeDatabase(Connection& connection)
{
    return upgradeDatabase(connection, {});
}

QStringList upgradeDatabase(Connection& connection, const UpgradeProgress& progress)
{
    // A book opened for reading only is read as it stands: the reports read the lines when the
    // day totals are not whole.
    if (connection.isReadOnly())
        return {};
    // Only what is missing takes the write lock: a sound book opens without waiting for another
    // copy's save, and each step looks again under the lock, so two copies starting at once do
    // it once.
    QStringList problems;
    addAuditTrail(connection, problems);
    reportLostTables(connection, problems);
    addMissingTables(connection, problems);
    restoreViews(connection, problems);
    addMissingIndexes(connection, problems);
    rebuildDayTotals(connection, problems, progress);
    return problems;
}
