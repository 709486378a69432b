/*
 * Inserts the hand-worked vouchers of the comment below in one transaction: six headers, each
 * followed by its detail lines. A header lambda and a line lambda turn compact arguments into
 * insert statements. Every voucher balances, debit against credit. The 2017 sale is dated outside
 * every 2016 figure.
 */
#pragma once
// A few vouchers on the demo chart whose report figures were worked out by hand.
//
// Customer 1103-0-0-1, statement from 2016/03/01 to 2016/12/31:
//   brought forward  1,500.00 (opening) + 2,250.50 (sale)                 = 3,750.50
//   2016/03/05  receipt    credit 1,000.00                    balance     2,750.50
//   2016/03/20  sale       debit    300.25                    balance     3,050.75
//   2016/04/15  return     credit    50.00                    balance     3,000.75
//   period debit 300.25, credit 1,050.00; closing balance 3,000.75 (debit); the 2017 sale is
//   after the period.
// Journal vouchers of 2016: 3,500.00 + 2,250.50 + 1,000.00 + 300.25 + 50.00 = 7,100.75 each
// side; branch 1: 6,800.50 (opening 3,500.00, journal 2,300.50, cash receipt 1,000.00),
// branch 2: 300.25.
#include "Store.h"

inline void addHandWorkedVouchers(Connection& db)
{
    const auto header = [](int branch, int type, int number, int serial, const char* date, const char* english,
                           const char* arabic) {
        // The key is branch (4 digits), type (4 digits) and number (6 digits), zero-padded; branch
        // 1, type 0, number 1 gives '00010000000001'. The single-value args fill %1 to %7, and the
        // last three-argument arg fills %8, %9 and %10 in order. Stored texts get a trailing
        // blank.
        return QStringLiteral(
                   "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_deseng,"
                   " ach_desarb, ach_val) values ('%1%2%3', %4, %5, %6, %7, '%8 ', '%9 ', '%10 ', 0)")
            .arg(branch, 4, 10, QLatin1Char('0'))
            .arg(type, 4, 10, QLatin1Char('0'))
            .arg(number, 6, 10, QLatin1Char('0'))
            .arg(branch)
            .arg(type)
            .arg(number)
            .arg(serial)
            .arg(QLatin1String(date), QLatin1String(english), QString::fromUtf8(arabic));
    };
    const auto line = [](int branch, int type, int number, int line, const char* account, const char* debit,
                         const char* credit, const char* note) {
        // An account arrives as "L1-L2-L3-L4", such as "1103-0-0-1". It must have four parts,
        // because at(3) is read without a check.
        const QStringList parts = QString::fromLatin1(account).split(u'-');
        // The amounts are inserted exactly as written, such as "2250.5". An empty note becomes '
        // '.
        return QStringLiteral("insert into QorAccTransDet values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, '%11 ', 0)")
            .arg(branch)
            .arg(type)
            .arg(number)
            .arg(line)
            .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3), QLatin1String(debit), QLatin1String(credit),
                 QLatin1String(note));
    };
    // Every statement runs in one transaction together.
    db.execInTransaction({
        header(1, 0, 1, 1, "2016/01/01", "Opening balances", "أرصدة افتتاحية"),
        line(1, 0, 1, 1, "1101-1-0-0", "2000", "0", "Cash on hand"),
        line(1, 0, 1, 2, "1103-0-0-1", "1500", "0", "Balance due"),
        line(1, 0, 1, 3, "2201-0-0-0", "0", "3500", "Loan balance"),
        header(1, 1, 1, 2, "2016/02/10", "Credit sale to Al Noor", "بيع آجل للنور"),
        line(1, 1, 1, 1, "1103-0-0-1", "2250.5", "0", "Invoice 101"),
        line(1, 1, 1, 2, "3101-1-0-0", "0", "2250.5", "Invoice 101"),
        header(1, 2, 1, 3, "2016/03/05", "Collection from Al Noor", "تحصيل من النور"),
        line(1, 2, 1, 1, "1101-1-0-0", "1000", "0", ""),
        line(1, 2, 1, 2, "1103-0-0-1", "0", "1000", ""),
        header(2, 1, 1, 1, "2016/03/20", "Sale on account, Jeddah", "بيع آجل جدة"),
        line(2, 1, 1, 1, "1103-0-0-1", "300.25", "0", "Invoice J-7"),
        line(2, 1, 1, 2, "3101-2-0-0", "0", "300.25", "Invoice J-7"),
        header(1, 1, 2, 4, "2016/04/15", "Goods returned by Al Noor", "مردودات من النور"),
        line(1, 1, 2, 1, "3101-1-0-0", "50", "0", "Return R-3"),
        line(1, 1, 2, 2, "1103-0-0-1", "0", "50", "Return R-3"),
        header(1, 1, 3, 5, "2017/01/10", "Sale of the next year", "بيع العام التالي"),
        line(1, 1, 3, 1, "1103-0-0-1", "999", "0", "Invoice 140"),
        line(1, 1, 3, 2, "3101-1-0-0", "0", "999", "Invoice 140"),
    });
}
