#include "DataGenerator.h"

#include "SqlLiteral.h"
#include "Store.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

void generateVoucherLines(Connection& connection, int lines)
{
    static const int accounts[][4] = {{1101, 1, 0, 0}, {1103, 0, 0, 1}, {3101, 1, 0, 0}, {4102, 0, 0, 0}, {4101, 2, 2, 1}};
    connection.begin();
    QSqlQuery header(connection.database());
    header.prepare(QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
                                  " ach_desnum, ach_desarb, ach_deseng, ach_val, ach_prsn, ach_chqnum, ach_chqdat, ach_chqto,"
                                  " ach_bnknum, ach_castyp) values (?, ?, 1, ?, ?, ?, ?, 0, ' ', ' ', ?, ' ', ' ', ' ', ' ', 0, 0)"));
    QSqlQuery line(connection.database());
    line.prepare(QStringLiteral("insert into QorAccTransDet values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    const QDate start(2016, 1, 1);
    int written = 0;
    for (int voucher = 1; written < lines; ++voucher) {
        const int branch = voucher % 3 + 1;
        const int number = voucher / 3 + 1;   // within the branch, below 32768 for 100k lines
        const double amount = (voucher % 977) * 1.25 + 10;
        header.addBindValue(sql::pad(branch, 4) + sql::pad(1, 4) + sql::pad(number, 6));
        header.addBindValue(branch);
        header.addBindValue(number);
        header.addBindValue(number);
        header.addBindValue(sql::pad(branch, 4) + sql::pad(number, 9) + u' ');
        header.addBindValue(start.addDays(voucher % 365).toString(QStringLiteral("yyyy/MM/dd ")));
        header.addBindValue(amount);
        header.exec();
        for (int side = 0; side < 2 && written < lines; ++side, ++written) {
            const int* account = accounts[(voucher + side * 2) % 5];
            line.addBindValue(branch);
            line.addBindValue(number);
            line.addBindValue(side + 1);
            for (int part = 0; part < 4; ++part)
                line.addBindValue(account[part]);
            line.addBindValue(side == 0 ? amount : 0.0);
            line.addBindValue(side == 0 ? 0.0 : amount);
            line.addBindValue(QStringLiteral("line %1 "));
            line.exec();
        }
    }
    connection.commit();
}
