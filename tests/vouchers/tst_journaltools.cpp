// The journal window's printing, serial change and attachments driven by keys and buttons:
// F10 on the shown voucher and on a search result, "Cange JV Serial" and the voucher's new
// place, "Attached" and "Attached Files".
#include "DesktopRecorder.h"
#include "Globals.h"
#include "JournalFixture.h"
#include "ReportRecorder.h"
#include "UQorAccSrlBox.h"
#include "VoucherAttachments.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace journal;

// Each test gets a fresh fixture with ten branch-1 vouchers (numbers and serials 1 to 10) and
// branch 2's number 25 with serial 1, plus recorders that catch report requests and desktop calls
// instead of acting on them.
class TestJournalTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printsTheShownVoucher_data();
    void printsTheShownVoucher();
    void printsASearchResult();
    void printsOnlyTheCriteriaOfTheLastSearch();
    void previewClickOpensTheAttachment();
    void serialChangeMovesTheVoucher();
    void cancelledSerialChangeChangesNothing();
    void serialBoxTakesTheWindowsLanguage();
    void serialButtonOnlyWithAStoredVoucher();
    void attachmentPresentThenDeleted();
    void attachedFilesWithoutTheRootFolder();
    void attachedFilesMakesTheBranchFolder();
    void attachPdfCopiesThePickedFile_data();
    void attachPdfCopiesThePickedFile();
    void attachPdfNeedsAStoredVoucher_data();
    void attachPdfNeedsAStoredVoucher();
    void attachedThatCannotBeOpenedIsSaid();

private:
    TFQorAccJV* openWindow();
    Connection& db() { return m_fixture->db(); }
    QStringList boxes() { return m_fixture->messages().texts(); }
    void showSerial(const QString& serial);
    TFQorAccSrlBox* openSerialBox();
    // Writes InstallDir/JVPic/<branch>/<serial>.pdf holding only a PDF header line, making any
    // missing folders first.
    void attach(const QString& branch, const QString& serial);
    void searchBranchOneForAbc();

    std::unique_ptr<WindowFixture> m_fixture;
    // Holds every report request the window made, in order, through requests.
    std::unique_ptr<ReportRecorder> m_reports;
    // Records opened paths and file dialogs; setPickedFile sets what the dialog returns and
    // setSucceeds(false) makes opening fail.
    std::unique_ptr<DesktopRecorder> m_desktop;
    TFQorAccJV* m_window = nullptr;
};

// Branch 1's vouchers whose English description holds "abc": voucher 4 alone.
void TestJournalTools::searchBranchOneForAbc()
{
    // Only voucher 4 then holds "abc", and the row changes before the window opens, so the search
    // finds exactly one voucher.
    db().exec("update QorAccTransHed set ach_deseng = 'abc rent ' where ach_num = 4");
    openWindow();
    press(m_window, Qt::Key_F1, Qt::ControlModifier);
    retype(m_window->Edit1, "1");
    retype(m_window->Edit9, "abc");
    press(m_window, Qt::Key_F2, Qt::ControlModifier);
}

void TestJournalTools::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_reports = std::make_unique<ReportRecorder>();
    m_desktop = std::make_unique<DesktopRecorder>();
    seedBook(db());
    // Branch 1: numbers and serials 1 to 10; branch 2: number 25 with serial 1.
    for (int number = 1; number <= 10; ++number)
        storeVoucher(db(), 1, number, number);
    // Branch 2's voucher is the newest by serial key, so the window opens on it.
    storeVoucher(db(), 2, 25, 1);
}

void TestJournalTools::cleanup()
{
    // m_window is cleared first, so it never points past the fixture that opened the window.
    m_window = nullptr;
    m_fixture.reset();
    m_desktop.reset();
    m_reports.reset();
}

TFQorAccJV* TestJournalTools::openWindow()
{
    m_window = m_fixture->open<TFQorAccJV>();
    return m_window;
}

// The go-to by serial of branch 1.
void TestJournalTools::showSerial(const QString& serial)
{
    // The branch goes in first, then the serial, and Return jumps there; the check confirms the
    // serial field still reads what was typed.
    retype(m_window->Edit1, "1");
    retype(m_window->EditSrl, serial);
    press(m_window, Qt::Key_Return);
    QCOMPARE(m_window->EditSrl->text(), serial);
}

TFQorAccSrlBox* TestJournalTools::openSerialBox()
{
    QTest::mouseClick(m_window->RoundButton1, Qt::LeftButton);
    TFQorAccSrlBox* box = m_window->serialBox();
    // A window that does not become active only gets a warning; the box is returned anyway, and
    // the test's later checks on it report the failure.
    if (!QTest::qWaitForWindowActive(box))
        qWarning("serial box not active");
    return box;
}

void TestJournalTools::attach(const QString& branch, const QString& serial)
{
    QVERIFY(QDir().mkpath(InstallDir + "JVPic/" + branch));
    QFile pdf(InstallDir + "JVPic/" + branch + '/' + serial + ".pdf");
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
}

void TestJournalTools::printsTheShownVoucher_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("English") << false;
    QTest::newRow("Arabic") << true;
}

void TestJournalTools::printsTheShownVoucher()
{
    QFETCH(bool, arabic);
    openWindow();
    // Number 25 of branch 2 is the voucher F10 prints here.
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("25")); // the newest by serial key
    // F12 switches the window to Arabic, which picks the Arabic report folder.
    if (arabic)
        press(m_window, Qt::Key_F12);
    press(m_window, Qt::Key_F10);

    QCOMPARE(boxes(), QStringList());
    QCOMPARE(m_reports->requests.size(), 1);
    const ReportRequest& run = m_reports->requests.front();
    // The shown voucher is selected by branch, type and number: 2, 1 and 25.
    QCOMPARE(run.formula, QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_typ} = 1 and"
                                         " {vwQorAccTransHedDet.ach_num} = 25"));
    QCOMPARE(run.templatePath, (arabic ? RepsA1Dir : RepsE1Dir) + QStringLiteral("QorAccJV.rpt"));
    QVERIFY(run.drillDown);
    // The global SelectionFormula holds the same text as the request.
    QCOMPARE(SelectionFormula, run.formula);
}

// A second search leaves the first one's description empty: the print selects by the branch only.
void TestJournalTools::printsOnlyTheCriteriaOfTheLastSearch()
{
    searchBranchOneForAbc();
    QCOMPARE(m_window->total(), 1);

    // Entering search again leaves Edit9 empty, so only the branch is typed this time and ten
    // vouchers match.
    press(m_window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(m_window->Edit9->text(), QString());
    retype(m_window->Edit1, "1");
    press(m_window, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(m_window->total(), 10);
    press(m_window, Qt::Key_F10);

    QCOMPARE(boxes(), QStringList());
    QCOMPARE(m_reports->requests.size(), 1);
    // The formula carries only the branch, without the first search's "abc".
    QCOMPARE(m_reports->requests.front().formula, QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 1"));
}

// A detail click in the printed voucher's preview opens the clicked voucher's PDF; what is
// missing is said in a plain box.
void TestJournalTools::previewClickOpensTheAttachment()
{
    attach("1", "3");
    openWindow();
    press(m_window, Qt::Key_F10);
    QCOMPARE(m_reports->requests.size(), 1);
    // The callback the report's preview calls when a detail is clicked.
    const auto click = m_reports->requests.front().detailClicked;
    QVERIFY(click);
    const QString brn = "{vwQorAccTransHedDet.ach_brn}", srl = "{vwQorAccTransHedDet.ach_srl}";
    const QString path = RepsE1Dir + "QorAccJV.rpt";
    // With both the branch and serial fields clicked, the matching PDF under JVPic is opened.
    click({brn, srl}, {"1", "3"}, path);
    QCOMPARE(m_desktop->opened(), QStringList{InstallDir + "JVPic/1/3.pdf"});

    // Serial 4 has no file, and a click without the serial field names the report path; neither
    // opens anything.
    click({brn, srl}, {"1", "4"}, path);
    click({brn}, {"1"}, path);
    QCOMPARE(m_fixture->messages().boxes().size(), 2);
    // The first of the two boxes is a plain one.
    QCOMPARE(m_fixture->messages().boxes().at(0).kind, MessageRecorder::Kind::Plain);
    QCOMPARE(boxes(), (QStringList{VoucherAttachments::noAttachmentMessage(), "JV Serial not found in " + path}));
    QCOMPARE(m_desktop->opened().size(), 1);
}

void TestJournalTools::printsASearchResult()
{
    searchBranchOneForAbc();
    QCOMPARE(m_window->total(), 1);
    // Retyped after the search: the print still selects what the search found.
    retype(m_window->Edit9, "other");
    press(m_window, Qt::Key_F10);

    QCOMPARE(m_reports->requests.size(), 1);
    // In the report formula the text criterion becomes like '*abc*', where the count statement
    // uses '%abc%'.
    QCOMPARE(m_reports->requests.front().formula,
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 1 and {vwQorAccTransHedDet.ach_deseng} like '*abc*'"));

    // Once the search is left, F10 prints the shown voucher again: branch 2's number 25.
    press(m_window, Qt::Key_F3, Qt::ControlModifier);
    press(m_window, Qt::Key_F10);
    QCOMPARE(m_reports->requests.size(), 2);
    QCOMPARE(m_reports->requests.back().formula,
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_typ} = 1 and"
                            " {vwQorAccTransHedDet.ach_num} = 25"));
}

// 3 becomes 11: the voucher is shown after serial 10, at the end of branch 1.
void TestJournalTools::serialChangeMovesTheVoucher()
{
    openWindow();
    showSerial("3");
    // Serials 1 to 10 make serial 3 the third position.
    QCOMPARE(m_window->position(), 3);
    QVERIFY(m_window->RoundButton1->isVisible());
    TFQorAccSrlBox* box = openSerialBox();
    typeText(box->focusWidget(), "11");
    // The first Return accepts the typed serial without any message; the second presses OK and
    // closes the box.
    press(box, Qt::Key_Return);
    QCOMPARE(boxes(), QStringList());
    press(box, Qt::Key_Return); // on OK
    QVERIFY(!box->isVisible());

    // Trimmed, since the stored text may carry padding.
    QCOMPARE(
        db().scalar("select ach_srlkey from QorAccTransHed where ach_num = 3 and ach_brn = 1").toString().trimmed(),
        QStringLiteral("0001000000011"));
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("3"));
    QCOMPARE(m_window->EditSrl->text(), QStringLiteral("11"));
    // Branch 1 now holds serials 1, 2 and 4 to 11: ten vouchers, with the moved one last at
    // position 10, followed by branch 2's 25 as the eleventh.
    QCOMPARE(m_window->position(), 10);
    QCOMPARE(m_window->total(), 11);
    // F3 reaches serial 10; two F4 presses then pass voucher 3 at serial 11 and end on 25.
    press(m_window, Qt::Key_F3);
    QCOMPARE(m_window->EditSrl->text(), QStringLiteral("10"));
    press(m_window, Qt::Key_F4);
    press(m_window, Qt::Key_F4);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("25"));
}

void TestJournalTools::cancelledSerialChangeChangesNothing()
{
    openWindow();
    showSerial("3");
    TFQorAccSrlBox* box = openSerialBox();
    typeText(box->focusWidget(), "11");
    // The cancel button is found by its object name "BitCancel".
    QTest::mouseClick(box->findChild<QPushButton*>("BitCancel"), Qt::LeftButton);
    QVERIFY(!box->isVisible());
    // The stored serial, the shown serial and the position all stay at 3.
    QCOMPARE(db().scalar("select ach_srl from QorAccTransHed where ach_num = 3 and ach_brn = 1").toInt(), 3);
    QCOMPARE(m_window->EditSrl->text(), QStringLiteral("3"));
    QCOMPARE(m_window->position(), 3);
}

void TestJournalTools::serialBoxTakesTheWindowsLanguage()
{
    openWindow();
    // F12 makes the window Arabic; the serial box opened afterwards follows it with right-to-left
    // layout and an Arabic title.
    press(m_window, Qt::Key_F12);
    QCOMPARE(m_window->RoundButton1->text().trimmed(), QString::fromUtf8("تعديل رقم التسلسل"));
    TFQorAccSrlBox* box = openSerialBox();
    QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(box->windowTitle(), QString::fromUtf8("تعديل"));
    press(box, Qt::Key_Escape);
    QVERIFY(!box->isVisible());

    // A second F12 returns the window to English, and the next box follows it back.
    press(m_window, Qt::Key_F12);
    box = openSerialBox();
    QCOMPARE(box->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(box->windowTitle(), QStringLiteral("Change"));
    press(box, Qt::Key_Escape);
}

void TestJournalTools::serialButtonOnlyWithAStoredVoucher()
{
    openWindow();
    QVERIFY(m_window->RoundButton1->isVisible());
    QVERIFY(m_window->BitBtn6->isEnabled());
    // F6 starts a new voucher, which hides the serial button and disables BitBtn6.
    press(m_window, Qt::Key_F6);
    QVERIFY(!m_window->RoundButton1->isVisible());
    QVERIFY(!m_window->BitBtn6->isEnabled());
    press(m_window, Qt::Key_F6); // back on the newest
    QVERIFY(m_window->RoundButton1->isVisible());
    // Search mode hides and disables them in the same way.
    press(m_window, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!m_window->RoundButton1->isVisible());
    QVERIFY(!m_window->BitBtn6->isEnabled());
}

void TestJournalTools::attachmentPresentThenDeleted()
{
    attach("1", "3");
    openWindow();
    // The window opens on branch 2's voucher, which has no file.
    QVERIFY(!m_window->RoundButton2->isVisible()); // branch 2's voucher has none
    showSerial("3");
    QVERIFY(m_window->RoundButton2->isVisible());
    QTest::mouseClick(m_window->RoundButton2, Qt::LeftButton);
    QCOMPARE(m_desktop->opened(), QStringList{InstallDir + "JVPic/1/3.pdf"});
    QCOMPARE(boxes(), QStringList());

    // Serial 4 has no file, so the button hides; going back to 3 shows it again.
    press(m_window, Qt::Key_F4);
    QVERIFY(!m_window->RoundButton2->isVisible());
    press(m_window, Qt::Key_F3);
    QVERIFY(m_window->RoundButton2->isVisible());
    // The file is removed while the button is still shown, so the click itself has to find it
    // missing.
    QVERIFY(QFile::remove(InstallDir + "JVPic/1/3.pdf"));
    QTest::mouseClick(m_window->RoundButton2, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{VoucherAttachments::noAttachmentMessage()});
    // Still one opened path: only the first click opened anything.
    QCOMPARE(m_desktop->opened().size(), 1);
}

// The installation made the root folder; a user removed it since.
void TestJournalTools::attachedFilesWithoutTheRootFolder()
{
    QVERIFY(QDir(InstallDir + "JVPic").removeRecursively());
    openWindow();
    QTest::mouseClick(m_window->BitBtn6, Qt::LeftButton);
    // The box names the missing root folder, and the click does not create it again.
    QCOMPARE(boxes(), QStringList{VoucherAttachments::folderNotFoundMessage(InstallDir + "JVPic")});
    QVERIFY(!QDir(InstallDir + "JVPic").exists());
    QVERIFY(m_desktop->opened().isEmpty());
}

void TestJournalTools::attachedFilesMakesTheBranchFolder()
{
    // The root folder exists and branch 2's folder does not, until BitBtn6 is clicked on branch
    // 2's shown voucher.
    QVERIFY(QDir(InstallDir + "JVPic").exists());
    QVERIFY(!QDir(InstallDir + "JVPic/2").exists());
    openWindow();
    QTest::mouseClick(m_window->BitBtn6, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList());
    QVERIFY(QDir(InstallDir + "JVPic/2").exists());
    // The branch folder itself is opened, not a file in it.
    QCOMPARE(m_desktop->opened(), QStringList{InstallDir + "JVPic/2"});
}

void TestJournalTools::attachPdfCopiesThePickedFile_data()
{
    QTest::addColumn<bool>("attachedBefore");
    QTest::addColumn<QByteArray>("picked");     // the picked file's contents; empty: the dialog is cancelled
    QTest::addColumn<bool>("replace");          // the answer to the question, when asked
    QTest::addColumn<QByteArray>("attachment"); // JVPic/1/3.pdf afterwards; empty: none
    QTest::addColumn<QString>("said");          // "replace", "not a PDF" or nothing

    const QByteArray mine = "%PDF-1.7 mine\n";
    const QByteArray before = "%PDF-1.4\n";
    QTest::newRow("a first attachment") << false << mine << true << mine << "";
    QTest::newRow("replacing, Yes") << true << mine << true << mine << "replace";
    QTest::newRow("replacing, No") << true << mine << false << before << "replace";
    QTest::newRow("the dialog cancelled") << false << QByteArray() << true << QByteArray() << "";
    // The picked file still ends in .pdf, so it is refused for its contents, and the earlier
    // attachment stays.
    QTest::newRow("not a PDF") << true << QByteArray("plain words") << true << before << "not a PDF";
}

// Ctrl+F7 on the shown voucher (branch 1, serial 3) copies the picked file to its attachment,
// which "Attached" then opens.
void TestJournalTools::attachPdfCopiesThePickedFile()
{
    QFETCH(bool, attachedBefore);
    QFETCH(QByteArray, picked);
    QFETCH(bool, replace);
    QFETCH(QByteArray, attachment);
    QFETCH(QString, said);
    // QTemporaryDir removes the picked file when the test ends; its name contains a space.
    QTemporaryDir elsewhere;
    const QString pickedPath = elsewhere.path() + "/scan 1.pdf";
    if (!picked.isEmpty()) {
        QFile file(pickedPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picked);
    }
    // An empty path makes the recorded file dialog return nothing, as if it were cancelled.
    m_desktop->setPickedFile(picked.isEmpty() ? QString() : pickedPath);
    if (attachedBefore)
        attach("1", "3");
    // The queued answer is used only if the replace question is asked.
    m_fixture->messages().answer({replace});
    openWindow();
    showSerial("3");
    QVERIFY(m_window->BitAttach->isEnabled());
    press(m_window, Qt::Key_F7, Qt::ControlModifier);

    const QString path = InstallDir + "JVPic/1/3.pdf";
    // The dialog is recorded as its caption and filter joined by "|".
    QCOMPARE(m_desktop->dialogs(), QStringList{VoucherAttachments::pickCaption() + "|PDF (*.pdf *.PDF)"});
    const QStringList expected = said == "replace"     ? QStringList{VoucherAttachments::replaceQuestion(path)}
                                 : said == "not a PDF" ? QStringList{VoucherAttachments::notPdfMessage(pickedPath)}
                                                       : QStringList();
    QCOMPARE(boxes(), expected);
    QFile stored(path);
    QCOMPARE(stored.exists(), !attachment.isEmpty());
    if (!attachment.isEmpty()) {
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), attachment);
    }
    // The "Attached" button is shown exactly when an attachment file exists afterwards.
    QCOMPARE(m_window->RoundButton2->isVisible(), !attachment.isEmpty());
    if (!attachment.isEmpty()) {
        QTest::mouseClick(m_window->RoundButton2, Qt::LeftButton);
        QCOMPARE(m_desktop->opened(), QStringList{path});
    }
}

void TestJournalTools::attachPdfNeedsAStoredVoucher_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("a new voucher being typed") << "F6";
    QTest::newRow("search") << "Ctrl+F1";
}

void TestJournalTools::attachPdfNeedsAStoredVoucher()
{
    QFETCH(QString, mode);
    // The dialog would return a file, so an empty dialog list shows it was never opened.
    m_desktop->setPickedFile(InstallDir + "JVPic/elsewhere.pdf");
    openWindow();
    if (mode == "F6")
        press(m_window, Qt::Key_F6);
    else
        press(m_window, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!m_window->BitAttach->isEnabled());
    // The key still reaches the window while BitAttach is disabled, and answers with a box.
    press(m_window, Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(boxes(), QStringList{TFQorAccJV::noVoucherShownMessage()});
    QVERIFY(m_desktop->dialogs().isEmpty());
    // The shown voucher is branch 2's, and no folder is made for it.
    QVERIFY(!QDir(InstallDir + "JVPic/2").exists());
}

// The desktop has nothing that opens a PDF: "Attached" says so, with the file.
void TestJournalTools::attachedThatCannotBeOpenedIsSaid()
{
    attach("1", "3");
    // Opening through the desktop now fails, so the click ends in a box naming the file.
    m_desktop->setSucceeds(false);
    openWindow();
    showSerial("3");
    QTest::mouseClick(m_window->RoundButton2, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{VoucherAttachments::cannotOpenMessage(InstallDir + "JVPic/1/3.pdf")});
}

QTEST_MAIN(TestJournalTools)
#include "tst_journaltools.moc"
