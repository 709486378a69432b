#include "DataGenerator.h"

#include "BookInstaller.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QStringList>

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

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

// Each voucher debits five accounts and credits five others the same amounts.
void generateBook(Connection& db, const std::vector<BookAccount>& accounts, int vouchers, const QDate& start, int days)
{
    constexpr int Branches = 5;
    constexpr int LinesPerVoucher = 10;
    Transaction transaction(db);
    QSqlQuery header(db.database());
    header.prepare(QStringLiteral(
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
        " ach_desnum, ach_desarb, ach_deseng, ach_val, ach_prsn, ach_chqnum, ach_chqdat, ach_chqto,"
        " ach_bnknum, ach_castyp) values (?, ?, ?, ?, ?, ?, ?, 0, 'قيد ', 'Entry ', ?, ' ', ' ', ' ', ' ', 0, 0)"));
    QSqlQuery line(db.database());
    line.prepare(QStringLiteral("insert into QorAccTransDet values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'line ', 0)"));
    int serials[Branches + 1] = {};
    int numbers[Branches + 1][6] = {};
    for (int voucher = 0; voucher < vouchers; ++voucher) {
        const int branch = voucher % Branches + 1;
        const int type = voucher / Branches % 5 + 1;
        const int number = ++numbers[branch][type];
        const int serial = ++serials[branch];
        const double amount = (voucher % 977) * 1.25 + 10;
        header.addBindValue(sql::pad(branch, 4) + sql::pad(type, 4) + sql::pad(number, 6));
        header.addBindValue(branch);
        header.addBindValue(type);
        header.addBindValue(number);
        header.addBindValue(serial);
        header.addBindValue(sql::pad(branch, 4) + sql::pad(serial, 9) + u' ');
        header.addBindValue(start.addDays(qint64(voucher) * days / vouchers).toString(QStringLiteral("yyyy/MM/dd ")));
        header.addBindValue(amount * LinesPerVoucher / 2);
        header.exec();
        for (int n = 1; n <= LinesPerVoucher; ++n) {
            const BookAccount& account = accounts[(voucher * 7 + n * 13) % accounts.size()];
            line.addBindValue(branch);
            line.addBindValue(type);
            line.addBindValue(number);
            line.addBindValue(n);
            for (int part : account)
                line.addBindValue(part);
            line.addBindValue(n % 2 ? amount : 0.0);
            line.addBindValue(n % 2 ? 0.0 : amount);
            line.exec();
        }
    }
    transaction.commit();
}

void removeVouchers(Connection& connection)
{
    connection.execInTransaction(
        {QStringLiteral("delete from QorAccTransDet"), QStringLiteral("delete from QorAccTransHed")});
}

void createDemoChartBook(Connection& connection, const QString& file)
{
    QFile(file).open(QIODevice::WriteOnly);
    connection.setConnectionText(QStringLiteral("Data Source=") + file);
    createDatabase(connection);
    addDemoBook(connection);
    removeVouchers(connection);
}
