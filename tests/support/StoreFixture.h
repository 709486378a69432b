#pragma once
// Lines and accounts for the voucher tests: a line set filled as a grid would fill it, and an
// account check that refuses what a chart would refuse.
#include "BookInstallation.h"
#include "LinePreparation.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "StatementRecorder.h"
#include "Store.h"
#include "VoucherStore.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace fixture {

// A line as typed: account level 3 code, debit and credit texts (empty: never typed), note.
struct TypedLine {
    int account = 1101;
    QString debit{};
    QString credit{};
    QVariant note{};
    QVariant noteNumber{};
};

inline int addLine(RowSet& lines, const TypedLine& typed)
{
    const int row = lines.appendRow();
    lines.setValue(row, QStringLiteral("acd_L1"), typed.account);
    if (!typed.debit.isEmpty())
        lines.setValue(row, QStringLiteral("acd_dr"), typed.debit);
    if (!typed.credit.isEmpty())
        lines.setValue(row, QStringLiteral("acd_cr"), typed.credit);
    if (!typed.note.isNull())
        lines.setValue(row, QStringLiteral("acd_note"), typed.note);
    if (!typed.noteNumber.isNull())
        lines.setValue(row, QStringLiteral("acd_notnum"), typed.noteNumber);
    return row;
}

inline QString detailAccountMessage()
{
    return QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
}

// Level-1 codes are summary accounts; everything else counts as a detail account here.
inline LineCheck checkAccount(const AccountParts& account, int)
{
    if (account.L1() % 1000 == 0)
        return LineCheck::fail(detailAccountMessage(), QStringLiteral("acd_L4"));
    return LineCheck::pass();
}

// ---- vouchers in a store

inline std::unique_ptr<Connection> openConnection(const BookInstallation& installation, const QString& name)
{
    auto connection = std::make_unique<Connection>(name);
    connection->setConnectionText(installation.connectionText());
    return connection;
}

// A header as another program would have left it, its serial with the serial's key as a save
// writes them; a serial of -1 leaves both columns empty.
inline void storeHeader(Connection& db, int branch, int type, int number, int serial)
{
    const QString noSerial = QStringLiteral("null");
    db.exec(QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey)"
                           " values (%1, %2, %3, %4, %5, %6)")
                .arg(sql::bareText(voucherKey(QString::number(branch), QString::number(type), QString::number(number))))
                .arg(branch)
                .arg(type)
                .arg(number)
                .arg(serial < 0 ? noSerial : sql::integer(serial))
                .arg(serial < 0 ? noSerial : sql::text(serialKey(QString::number(branch), QString::number(serial)))));
}

// Every row of a table, in the order of `order`.
inline QStringList rowsOf(Connection& db, const QString& table, const QString& order)
{
    QStringList rows;
    for (const Record& record :
         db.select(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + order)) {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values << record.value(i).toString();
        rows << values.join(u'|');
    }
    return rows;
}

inline QStringList everything(Connection& db)
{
    // Only the lines have a row id on every engine: the headers come by their key.
    return rowsOf(db, "QorAccTransHed", "ach_key") + rowsOf(db, "QorAccTransDet", db.dialect().rowIdColumn());
}

// "line debit credit L1" of each stored line of a voucher, in line order.
inline QStringList storedLines(Connection& db, const VoucherId& id)
{
    QStringList lines;
    for (const Record& row :
         db.select(QStringLiteral("select acd_lne, acd_dr, acd_cr, acd_L1 from QorAccTransDet where "
                                  "acd_brn = %1 and acd_typ = %2 and acd_num = %3 order by acd_lne")
                       .arg(id.branch, id.type, id.number)))
        lines << QStringList{row.text("acd_lne"), row.text("acd_dr"), row.text("acd_cr"), row.text("acd_L1")}.join(
            u' ');
    return lines;
}

inline Amount money(const QString& text)
{
    return Amount::parse(text, QLocale::c()).amount();
}

// The journal window's fields in its order.
inline VoucherDraft journalDraft(const QString& number, const QString& serial, const QString& total,
                                 const QString& arabic = QString::fromUtf8("قيد الإيجار"),
                                 const QString& english = QStringLiteral("Rent of October"))
{
    VoucherDraft draft;
    draft.id = {"1", "1", number};
    draft.serial = serial;
    draft.description = english;
    draft.fields = {HeaderField::number("ach_srl", serial, 4),        HeaderField::number("ach_brn", "1", 1),
                    HeaderField::number("ach_typ", "1", 2),           HeaderField::number("ach_num", number, 3),
                    HeaderField::day("ach_dat", QDate(2009, 10, 10)), HeaderField::number("ach_desnum", "0"),
                    HeaderField::words("ach_desarb", arabic),         HeaderField::words("ach_deseng", english),
                    HeaderField::money("ach_val", money(total)),      HeaderField::words("ach_srlkey", "")};
    return draft;
}

// A cash or cheque window's fields; the serial has no tag there, so an edit writes it as shown.
inline VoucherDraft cashDraft(const VoucherDeclaration& declaration, const QString& number, const QString& amount,
                              const QString& shownSerial = {})
{
    VoucherDraft draft;
    const QString type = QString::number(declaration.type);
    draft.id = {"1", type, number};
    draft.amount = money(amount);
    draft.counterAccount = AccountParts{{1201, 1, 0, 0}};
    draft.description = "Cash";
    draft.descriptionNumber = "0";
    draft.fields = {HeaderField::number("ach_srl", shownSerial), HeaderField::number("ach_brn", "1", 1),
                    HeaderField::number("ach_num", number, 3),   HeaderField::day("ach_dat", QDate(2010, 1, 2)),
                    HeaderField::number("ach_desnum", "0"),      HeaderField::words("ach_desarb", "x"),
                    HeaderField::words("ach_deseng", "Cash"),    HeaderField::money("ach_val", draft.amount),
                    HeaderField::words("ach_srlkey", ""),        HeaderField::words("ach_prsn", "O'Neil"),
                    HeaderField::number("ach_typ", type, 2)};
    return draft;
}

inline std::unique_ptr<RowSet> linesOf(const VoucherStore& store, const QList<TypedLine>& typed)
{
    std::unique_ptr<RowSet> lines(store.newLineSet());
    store.loadNoLines(*lines);
    for (const TypedLine& line : typed)
        fixture::addLine(*lines, line);
    return lines;
}

inline const QList<TypedLine> balanced150{{.account = 1101, .debit = "150"}, {.account = 1102, .credit = "150"}};

inline const VoucherDeclaration& declarationNamed(const QString& name)
{
    if (name == "cashReceipt")
        return vouchers::cashReceipt;
    if (name == "chequeReceipt")
        return vouchers::chequeReceipt;
    if (name == "cashPayment")
        return vouchers::cashPayment;
    if (name == "chequeIssue")
        return vouchers::chequeIssue;
    return vouchers::journal;
}

// A fresh installation, the voucher window's own connection and a store on it.
class StoreFixture {
public:
    StoreFixture()
        : m_installation(std::make_unique<BookInstallation>()),
          m_window(openConnection(*m_installation, QStringLiteral("voucher-window")))
    {}
    ~StoreFixture() { StatementRecorder::stop(); }

    BookInstallation& installation() { return *m_installation; }
    Connection& db() { return m_installation->db(); } // for looking at what is stored
    Connection& window() { return *m_window; }
    VoucherStore& storeFor(const VoucherDeclaration& declaration)
    {
        m_store = std::make_unique<VoucherStore>(*m_window, declaration);
        m_store->setAccountCheck(checkAccount);
        return *m_store;
    }

private:
    std::unique_ptr<BookInstallation> m_installation;
    std::unique_ptr<Connection> m_window;
    std::unique_ptr<VoucherStore> m_store;
};

} // namespace fixture
