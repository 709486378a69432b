// Screenshots of a cash receipt and of an opening voucher, in English and in Arabic, for
// looking at the layout and the right-to-left text:
//     voucher_screenshots OUTPUT_FOLDER      (under Xvfb: xvfb-run -a -s "-screen 0 1400x900x24")
#include "JournalFixture.h"

#include "Globals.h"
#include "UQorAccCashRV.h"
#include "UQorAccOpnVchr.h"

#include <QApplication>
#include <QDir>

namespace {

// This stores one cash type, a cash receipt and an opening voucher. The receipt is type 2, number
// 4, with 3500.5 on 1101 against 2000 and 1500.5, and the opening voucher carries 25000 on each
// side. The detail rows begin with their voucher's branch, type and number.
void storeSamples(Connection& db)
{
    // All eight inserts run in one transaction.
    db.execInTransaction(
        {QString::fromUtf8(
             "insert into QorAccCashTypes values ('0001', 1, 'الصندوق الرئيسي ', 'Main Cash ', ' ', 1101, 0, 0, 0)"),
         QString::fromUtf8(
             "insert into QorAccTransHed (ach_chqnum, ach_chqdat, ach_chqto, ach_key, ach_srl, ach_brn, ach_num,"
             " ach_dat, ach_desnum, ach_desarb, ach_deseng, ach_castyp, ach_val, ach_srlkey, ach_prsn, ach_typ)"
             " values (' ', ' ', ' ', '00010002000004', 9, 1, 4, '2026/01/12 ', 0, 'تحصيل من عميل ',"
             " 'Collected from a customer ', 1, 3500.5, '0001000000009 ', 'شركة علي للتجارة ', 2)"),
         QString::fromUtf8("insert into QorAccTransDet values (1, 2, 4, 1, 1101, 0, 0, 0, 3500.5, 0, 'تحصيل ', 0)"),
         QString::fromUtf8(
             "insert into QorAccTransDet values (1, 2, 4, 2, 1103, 1, 0, 0, 0, 2000, 'دفعة على الحساب ', 0)"),
         QString::fromUtf8(
             "insert into QorAccTransDet values (1, 2, 4, 3, 2101, 0, 0, 0, 0, 1500.5, 'Invoice 1042 ', 0)"),
         QString::fromUtf8(
             "insert into QorAccTransHed (ach_desarb, ach_deseng, ach_prsn, ach_chqdat, ach_chqto, ach_chqnum,"
             " ach_key, ach_brn, ach_typ, ach_num, ach_dat, ach_val) values"
             " (' ', ' ', ' ', ' ', ' ', ' ', '00010000000001', 1, 0, 1, '1900/01/01 ', 25000)"),
         QString::fromUtf8("insert into QorAccTransDet values (1, 0, 1, 1, 1101, 0, 0, 0, 25000, 0, ' ', 0)"),
         QString::fromUtf8("insert into QorAccTransDet values (1, 0, 1, 2, 2101, 0, 0, 0, 0, 25000, ' ', 0)")});
}

// Each screenshot gets a fresh fixture, so each window opens on its own seeded book plus the
// samples.
template <typename Window> void shoot(const QString& folder, const QString& name, bool arabic)
{
    WindowFixture fixture;
    journal::seedBook(fixture.db());
    storeSamples(fixture.db());
    // The language is set before the window is opened.
    LanguageFlag = arabic ? ArabicLanguage : EnglishLanguage;
    auto* window = fixture.open<Window>();
    // The focus is put on a cell, and the pending events are processed so the focus and the
    // painting are in place when the window is grabbed.
    window->DBGrid1->focusCell(0, 1);
    QApplication::processEvents();
    // For example, the name "opening" with arabic set writes opening-arabic.png into the folder.
    const QString file = QDir(folder).filePath(name + (arabic ? "-arabic.png" : "-english.png"));
    window->grab().save(file);
    // This logs the file written and every message the fixture collected, joined by " / ".
    qInfo("%s %s", qPrintable(file), qPrintable(fixture.messages().texts().join(" / ")));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Without an argument, the screenshots go to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // The English pair is shot first, then the Arabic pair, for four files in all.
    for (const bool arabic : {false, true}) {
        shoot<TFQorAccCashRV>(folder, "cash-receipt", arabic);
        shoot<TFQorAccOpnVchr>(folder, "opening", arabic);
    }
    return 0;
}
