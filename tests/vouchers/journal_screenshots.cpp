// Screenshots of the journal window showing a stored voucher with lines, in English and in
// Arabic, for looking at the layout and the right-to-left text:
//     journal_screenshots OUTPUT_FOLDER      (under Xvfb: xvfb-run -a -s "-screen 0 1400x900x24")
#include "JournalFixture.h"

#include "Globals.h"

#include <QApplication>
#include <QDir>

namespace {

void storeSampleVoucher(Connection& db)
{
    db.execInTransaction(
        {QString::fromUtf8(
             "insert into QorAccTransHed (ach_prsn, ach_chqdat, ach_chqto, ach_chqnum, ach_key, ach_srl,"
             " ach_brn, ach_typ, ach_num, ach_dat, ach_desnum, ach_desarb, ach_deseng, ach_val, ach_srlkey)"
             " values (' ', ' ', ' ', ' ', '00010001000007', 12, 1, 1, 7, '2009/10/10 ', 1,"
             " 'إيجار شهر أكتوبر ', 'Rent of October ', 3500.5, '0001000000012 ')"),
         QString::fromUtf8(
             "insert into QorAccTransDet values (1, 1, 7, 1, 1101, 0, 0, 0, 1500.25, 0, 'إيجار المكتب ', 1)"),
         QString::fromUtf8(
             "insert into QorAccTransDet values (1, 1, 7, 2, 1103, 1, 0, 0, 2000, 0, 'دفعة على الحساب ', 0)"),
         QString::fromUtf8(
             "insert into QorAccTransDet values (1, 1, 7, 3, 2101, 0, 0, 0, 0, 3500.5, 'Paid by cheque 1042 ', 0)")});
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (const bool arabic : {false, true}) {
        // A new fixture for each language, so each picture starts from its own installation and
        // the previous window is closed when the loop turns.
        WindowFixture fixture;
        journal::seedBook(fixture.db());
        storeSampleVoucher(fixture.db());
        // Set after the fixture is built, because its constructor sets English, and before the
        // window opens, so it is laid out in this language.
        LanguageFlag = arabic ? ArabicLanguage : EnglishLanguage;
        auto* window = fixture.open<TFQorAccJV>();
        window->DBGrid1->focusCell(1, 2);
        // Lets the shown window and the focused cell paint before grab() copies it.
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(arabic ? "journal-arabic.png" : "journal-english.png");
        window->grab().save(file);
        // Prints the picture's path with any message texts the window would have shown, joined by
        // " / ".
        qInfo("%s %s", qPrintable(file), qPrintable(fixture.messages().texts().join(" / ")));
    }
    return 0;
}
