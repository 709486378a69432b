#include "DataGenerator.h"

#include "SqlLiteral.h"
#include "Store.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace {

// 200 posting accounts over the four first-level groups, some with deeper parts.
void accountOf(int index, int parts[4])
{
    static const int firstParts[] = {1101, 1102, 1103, 1201, 2101, 2102, 3101, 3102, 4101, 4102};
    parts[0] = firstParts[index % 10];
    parts[1] = (index / 10) % 5;
    parts[2] = (index / 50) % 2;
    parts[3] = (index / 100) % 2;
}

} // namespace

void generateVoucherLines(Connection& connection, int lines)
{
    connection.begin();
    QSqlQuery header(connection.database());
    header.prepare(QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
                                  " ach_desnum, ach_desarb, ach_deseng, ach_val, ach_prsn, ach_chqnum, ach_chqdat, ach_chqto,"
                                  " ach_bnknum, ach_castyp) values (?, ?, ?, ?, ?, ?, ?, 0, ' ', ' ', ?, ' ', ' ', ' ', ' ', 0, 0)"));
    QSqlQuery line(connection.database());
    line.prepare(QStringLiteral("insert into QorAccTransDet values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    const QDate start(2016, 1, 1);
    const int days = int(start.daysTo(QDate(2019, 12, 31))) + 1;
    int written = 0;
    for (int voucher = 0; written < lines; ++voucher) {
        // Three branches and six voucher types keep each voucher number within 16 bits.
        const int branch = voucher % 3 + 1;
        const int type = (voucher / 3) % 6;
        const int number = voucher / 18 + 1;
        const double amount = (voucher % 977) * 1.25 + 10;
        header.addBindValue(sql::pad(branch, 4) + sql::pad(type, 4) + sql::pad(number, 6));
        header.addBindValue(branch);
        header.addBindValue(type);
        header.addBindValue(number);
        header.addBindValue(voucher / 3 + 1);
        header.addBindValue(sql::pad(branch, 4) + sql::pad(voucher / 3 + 1, 9) + u' ');
        // Dates rise with the voucher numbers, over four years.
        header.addBindValue(start.addDays(qint64(voucher) * days / (lines / 2 + 1)).toString(QStringLiteral("yyyy/MM/dd ")));
        header.addBindValue(amount);
        header.exec();
        for (int side = 0; side < 2 && written < lines; ++side, ++written) {
            int account[4];
            accountOf((voucher * 7 + side * 3) % 200, account);
            line.addBindValue(branch);
            line.addBindValue(type);
            line.addBindValue(number);
            line.addBindValue(side + 1);
            for (int part : account)
                line.addBindValue(part);
            line.addBindValue(side == 0 ? amount : 0.0);
            line.addBindValue(side == 0 ? 0.0 : amount);
            line.addBindValue(QStringLiteral("line %1 ").arg(written));
            line.exec();
        }
    }
    connection.commit();
}
