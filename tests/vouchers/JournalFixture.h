#pragma once
// The journal window on a small book: two branches, a chart with summary and detail accounts,
// two descriptions; vouchers stored as a save would have stored them; keys typed as a user
// types them into the header and the grid.
#include "ChartFixture.h"
#include "LineGrid.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "UQorAccJV.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QToolButton>

namespace journal {

inline QString unbalanced()
{
    return QString::fromUtf8("Unbalance JV\rالقيد غير متوازن");
}

inline QString detailAccount()
{
    return QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
}

inline QString debitOrCredit()
{
    return QString::fromUtf8("Enter Debit or Credit Value \rيجب ادخال مدين او دائن");
}

// Branches 1 and 2; 1101, 1102, 2101 are detail accounts, 1000, 1100 and 2100 are not;
// 1103 has the detail account 1103-1 below it.
inline void seedBook(Connection& db)
{
    db.execInTransaction(
        {QString::fromUtf8("insert into QorBranches values ('0001', 1, 'الفرع الرئيسي ', 'Main Branch ')"),
         QString::fromUtf8("insert into QorBranches values ('0002', 2, 'فرع جدة ', 'Jeddah Branch ')"),
         QString::fromUtf8("insert into QorAccDescr values ('0001', 1, 'إيجار ', 'Rent ')"),
         QString::fromUtf8("insert into QorAccDescr values ('0002', 2, 'رواتب ', 'Salaries ')")});
    addAccount(db, parts(1100), "Current Assets", 1);
    addAccount(db, parts(1101), "Cash in Hand");
    addAccount(db, parts(1102), "Bank Account");
    addAccount(db, parts(1103), "Debtors", 1);
    addAccount(db, parts(1103, 1), "Ali Trading");
    addAccount(db, parts(2100), "Current Liabilities", 1);
    addAccount(db, parts(2101), "Suppliers");
}

// A balanced journal voucher of two lines of `amount`, with a serial.
inline void storeVoucher(Connection& db, int branch, int number, int serial, int type = 1,
                         const QString& amount = "100")
{
    const QString b = QString::number(branch), t = QString::number(type), n = QString::number(number);
    db.execInTransaction(
        {QStringLiteral(
             "insert into QorAccTransHed (ach_prsn, ach_chqdat, ach_chqto, ach_chqnum, ach_key, ach_srl, ach_brn,"
             " ach_typ, ach_num, ach_dat, ach_desnum, ach_desarb, ach_deseng, ach_val, ach_srlkey) values"
             " (' ', ' ', ' ', ' ', '%1', %2, %3, %4, %5, '2009/10/10 ', 0, 'قيد %5 ', 'Voucher %5 ', %6, '%7 ')")
             .arg(voucherKey(b, t, n), QString::number(serial), b, t, n, amount, serialKey(b, QString::number(serial))),
         QStringLiteral("insert into QorAccTransDet values (%1, %2, %3, 1, 1101, 0, 0, 0, %4, 0, 'one ', 0)")
             .arg(b, t, n, amount),
         QStringLiteral("insert into QorAccTransDet values (%1, %2, %3, 2, 2101, 0, 0, 0, 0, %4, 'two ', 0)")
             .arg(b, t, n, amount)});
}

// Keys: "<Enter>", "<Down>", "<Tab>", "<F6>", "<F7>", "<F8>", "<F9>", "<F12>", "<Ctrl+Enter>"; anything else is typed.
inline void drive(QWidget* window, const QStringList& script)
{
    static const QHash<QString, Qt::Key> keys{
        {"<Enter>", Qt::Key_Return}, {"<Down>", Qt::Key_Down}, {"<Tab>", Qt::Key_Tab}, {"<F6>", Qt::Key_F6},
        {"<F7>", Qt::Key_F7},        {"<F8>", Qt::Key_F8},     {"<F9>", Qt::Key_F9},   {"<F12>", Qt::Key_F12}};
    for (const QString& step : script) {
        if (keys.contains(step))
            press(window, keys.value(step));
        else if (step == QLatin1String("<Ctrl+Enter>"))
            press(window, Qt::Key_Return, Qt::ControlModifier);
        else
            for (const QChar c : step)
                typeText(focused(window), QString(c));
    }
}

// One grid line from its account column: the account's level-3 code, the debit, the credit,
// the note number and the note (empty: Enter passes the cell as it is), leaving the line at the end.
inline QStringList line(const QString& account, const QString& debit, const QString& credit,
                        const QString& noteNumber = {}, const QString& note = {})
{
    QStringList keys{account, "<Enter>", "<Enter>", "<Enter>", "<Enter>"};
    for (const QString& cell : {debit, credit, noteNumber, note}) {
        if (!cell.isEmpty())
            keys << cell;
        keys << "<Enter>";
    }
    return keys;
}

// The header of a new voucher typed from the branch field on, ending in the grid.
inline QStringList header(const QString& branch = "1", const QString& english = "Rent of October")
{
    return {branch,    "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", QString::fromUtf8("قيد الإيجار"),
            "<Enter>", english,   "<Enter>"};
}

inline qint64 count(Connection& db, const QString& statement)
{
    return db.scalar(statement).toLongLong();
}

// "line debit credit account note" of a stored voucher, in line order.
inline QStringList storedLines(Connection& db, int branch, int type, int number)
{
    QStringList rows;
    for (const Record& row :
         db.select(QStringLiteral("select acd_lne, acd_dr, acd_cr, acd_L1, acd_note from QorAccTransDet"
                                  " where acd_brn = %1 and acd_typ = %2 and acd_num = %3 order by acd_lne")
                       .arg(branch)
                       .arg(type)
                       .arg(number)))
        rows << QStringList{row.text("acd_lne"), row.text("acd_dr"), row.text("acd_cr"), row.text("acd_L1"),
                            row.text("acd_note")}
                    .join(u'|');
    return rows;
}

inline QVariant cell(const TFQorAccJV* window, int row, const char* column)
{
    return window->lines->value(row, QLatin1String(column));
}

} // namespace journal
