// The journal vouchers' attachments: paths made only of plain numbers, the "Attached"
// indicator, opening the PDF and the branch folder through the desktop, and what is said when
// the folder or the file is missing.
#include "AttachmentActions.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "VoucherAttachments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test gets a fresh temporary folder as the installation, along with recorders for message
// boxes and desktop opens; the tests check those recorders instead of real boxes or programs.
class TestVoucherAttachments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pathsHoldOnlyPlainNumbers_data();
    void pathsHoldOnlyPlainNumbers();
    void attachmentPresentThenDeleted();
    void openingAWrongNumberOpensNothing();
    void branchFolderWithoutTheRootFolder();
    void branchFolderIsMadeAndOpened();
    void drillFromAPrintedVoucher_data();
    void drillFromAPrintedVoucher();
    void desktopThatCannotOpenIsSaid_data();
    void desktopThatCannotOpenIsSaid();

private:
    // The trailing slash lets the expected paths be written as install() + "JVPic/2/57.pdf".
    QString install() const { return m_folder->path() + u'/'; }
    void attach(const QString& branch, const QString& serial) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<DesktopRecorder> m_desktop;
};

void TestVoucherAttachments::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<MessageRecorder>();
    m_desktop = std::make_unique<DesktopRecorder>();
}

void TestVoucherAttachments::cleanup()
{
    // Resetting m_folder destroys the QTemporaryDir, which removes the folder and every file
    // attach() made.
    m_desktop.reset();
    m_messages.reset();
    m_folder.reset();
}

// Makes JVPic/<branch>/<serial>.pdf under the installation, creating the folders as needed, and
// writes a PDF header so the file exists and is not empty.
void TestVoucherAttachments::attach(const QString& branch, const QString& serial) const
{
    QVERIFY(QDir().mkpath(install() + "JVPic/" + branch));
    QFile pdf(install() + "JVPic/" + branch + '/' + serial + ".pdf");
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
}

void TestVoucherAttachments::pathsHoldOnlyPlainNumbers_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("path"); // below the installation; empty: refused

    // Surrounding spaces are trimmed and leading zeros dropped, so " 2 " and "0002" both name
    // folder 2. Anything else that is not plain ASCII digits is refused, and so are an empty
    // serial and thirty nines.
    QTest::newRow("branch 2, serial 57") << "2"
                                         << "57"
                                         << "JVPic/2/57.pdf";
    QTest::newRow("texts as the fields show them") << " 2 "
                                                   << "57 "
                                                   << "JVPic/2/57.pdf";
    QTest::newRow("leading zeros name the same file") << "0002"
                                                      << "057"
                                                      << "JVPic/2/57.pdf";
    QTest::newRow("a folder above") << "../2"
                                    << "57"
                                    << "";
    QTest::newRow("a folder inside the serial") << "2"
                                                << "1/../57"
                                                << "";
    QTest::newRow("a negative serial") << "2"
                                       << "-57"
                                       << "";
    QTest::newRow("no serial (an opening voucher)") << "2"
                                                    << ""
                                                    << "";
    QTest::newRow("a number with a sign") << "+2"
                                          << "57"
                                          << "";
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢") << "57"
                                         << "";
    QTest::newRow("longer than any number") << "2" << QString(30, u'9') << "";
}

void TestVoucherAttachments::pathsHoldOnlyPlainNumbers()
{
    QFETCH(QString, branch);
    QFETCH(QString, serial);
    QFETCH(QString, path);
    const VoucherAttachments attachments(install());
    // A refused input must give a null QString, so the empty path column is turned into QString()
    // for the comparison.
    QCOMPARE(attachments.attachmentPath(branch, serial), path.isEmpty() ? QString() : install() + path);
}

void TestVoucherAttachments::attachmentPresentThenDeleted()
{
    const AttachmentActions attachments(install());
    QVERIFY(!attachments.attached("2", "57"));
    attach("2", "57");
    QVERIFY(attachments.attached("2", "57"));
    QVERIFY(!attachments.attached("2", "58"));

    // The present file reaches the desktop with its full path, and no box is shown.
    attachments.openAttachment(nullptr, "2", "57");
    QCOMPARE(m_desktop->opened(), QStringList{install() + "JVPic/2/57.pdf"});
    QVERIFY(m_messages->boxes().isEmpty());

    // The file is removed after the object was built, so this shows that attached() and
    // openAttachment look at the disk on every call.
    QVERIFY(QFile::remove(install() + "JVPic/2/57.pdf"));
    attachments.openAttachment(nullptr, "2", "57");
    // The size stays 1: the second open never reaches the desktop and says "No Attachment"
    // instead.
    QCOMPARE(m_desktop->opened().size(), 1);
    QCOMPARE(m_messages->texts(), QStringList{QString::fromUtf8("No Attachment\rلا توجد مرفقات")});
    QVERIFY(!attachments.attached("2", "57"));
}

void TestVoucherAttachments::openingAWrongNumberOpensNothing()
{
    attach("2", "57");
    const AttachmentActions attachments(install());
    // Each bad input gives one box and opens nothing. The messages come in call order: the branch
    // "2/../2", the serial "57.pdf", then the folder "..".
    attachments.openAttachment(nullptr, "2/../2", "57");
    attachments.openAttachment(nullptr, "2", "57.pdf");
    attachments.openBranchFolder(nullptr, "..");
    QVERIFY(m_desktop->opened().isEmpty());
    QCOMPARE(m_messages->texts(),
             (QStringList{VoucherAttachments::branchErrorMessage(), VoucherAttachments::serialErrorMessage(),
                          VoucherAttachments::branchErrorMessage()}));
}

void TestVoucherAttachments::branchFolderWithoutTheRootFolder()
{
    const AttachmentActions attachments(install());
    // Without the JVPic root folder, the message names the root's path and the root is not
    // created.
    attachments.openBranchFolder(nullptr, "3");
    QCOMPARE(m_messages->texts(),
             QStringList{"Folder not found \r" + install() + "JVPic\r" + QString::fromUtf8("لا توجد ملف")});
    QVERIFY(m_desktop->opened().isEmpty());
    QVERIFY(!QFileInfo::exists(install() + "JVPic"));
}

void TestVoucherAttachments::branchFolderIsMadeAndOpened()
{
    QVERIFY(QDir().mkpath(install() + "JVPic"));
    const AttachmentActions attachments(install());
    // " 3 " is trimmed, and folder 3 is made under the existing root and opened. The second call
    // finds it there and opens the same path again.
    attachments.openBranchFolder(nullptr, " 3 ");
    QVERIFY(QFileInfo(install() + "JVPic/3").isDir());
    attachments.openBranchFolder(nullptr, "3"); // already there: opened again, as it is
    QCOMPARE(m_desktop->opened(), (QStringList{install() + "JVPic/3", install() + "JVPic/3"}));
    QVERIFY(m_messages->boxes().isEmpty());
}

using DrillBoxes = AttachmentActions::DrillBoxes;
// Registers the enum as a metatype so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(AttachmentActions::DrillBoxes)

void TestVoucherAttachments::drillFromAPrintedVoucher_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<DrillBoxes>("boxes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("plainBox");

    // Field names are matched by position with the values list, and the branch and serial fields
    // may appear anywhere in it, as the first row shows.
    const QString branch = "{vwQorAccTransHedDet.ach_brn}";
    const QString serial = "{vwQorAccTransHedDet.ach_srl}";
    const QString other = "{vwQorAccTransHedDet.acd_note}";
    const QString noAttachment = VoucherAttachments::noAttachmentMessage();
    // The box kind follows the DrillBoxes mode, except that a missing branch folder, a missing
    // serial value or a missing branch field gives an Information box even when the mode is Plain.
    // SilentWhenFieldsMissing shows nothing at all.
    QTest::newRow("attached") << QStringList{other, branch, serial} << QStringList{"x", "2", "57"} << DrillBoxes::Plain
                              << true << "" << false;
    QTest::newRow("no such file") << QStringList{branch, serial} << QStringList{"2", "58"} << DrillBoxes::Plain << false
                                  << noAttachment << true;
    QTest::newRow("no such branch folder") << QStringList{branch, serial} << QStringList{"4", "57"}
                                           << DrillBoxes::Information << false << noAttachment << false;
    QTest::newRow("no serial: an opening voucher") << QStringList{branch, serial} << QStringList{"2", ""}
                                                   << DrillBoxes::Information << false << noAttachment << false;
    QTest::newRow("the branch field missing")
        << QStringList{other, serial} << QStringList{"x", "57"} << DrillBoxes::Information << false
        << "Branch not found in /t/QorAccJV.rpt" << false;
    QTest::newRow("the serial field missing")
        << QStringList{branch, other} << QStringList{"2", "x"} << DrillBoxes::Plain << false
        << "JV Serial not found in /t/QorAccJV.rpt" << true;
    QTest::newRow("missing fields, silently")
        << QStringList{other} << QStringList{"x"} << DrillBoxes::SilentWhenFieldsMissing << false << "" << false;
}

void TestVoucherAttachments::drillFromAPrintedVoucher()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(DrillBoxes, boxes);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    QFETCH(bool, plainBox);

    attach("2", "57");
    // The report path "/t/QorAccJV.rpt" appears only in the messages about missing fields.
    AttachmentActions(install()).openFromDrill(nullptr, names, values, "/t/QorAccJV.rpt", boxes);
    QCOMPARE(m_desktop->opened(), opens ? QStringList{install() + "JVPic/2/57.pdf"} : QStringList{});
    QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The kind of the first box is checked only in rows that expect a message.
    if (!message.isEmpty())
        QCOMPARE(m_messages->boxes().front().kind,
                 plainBox ? MessageRecorder::Kind::Plain : MessageRecorder::Kind::Information);
}

// The desktop has no program for a PDF or a folder: the user learns which path was not opened,
// in the box the caller speaks in.
void TestVoucherAttachments::desktopThatCannotOpenIsSaid_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plainBox");

    QTest::newRow("Attached") << "attachment"
                              << "JVPic/2/57.pdf" << false;
    QTest::newRow("Attached Files") << "folder"
                                    << "JVPic/2" << false;
    QTest::newRow("a voucher's preview") << "plain drill"
                                         << "JVPic/2/57.pdf" << true;
    QTest::newRow("a report's preview") << "drill"
                                        << "JVPic/2/57.pdf" << false;
}

void TestVoucherAttachments::desktopThatCannotOpenIsSaid()
{
    QFETCH(QString, how);
    QFETCH(QString, path);
    QFETCH(bool, plainBox);
    attach("2", "57");
    // The desktop recorder now reports failure, but it still records the attempt, so the path
    // appears in opened() before the cannot-open box.
    m_desktop->setSucceeds(false);
    const AttachmentActions attachments(install());
    const QStringList names{"{vwQorAccTransHedDet.ach_brn}", "{vwQorAccTransHedDet.ach_srl}"};
    // "attachment" and "folder" use the two direct actions; the two drill rows differ only in the
    // DrillBoxes mode, which decides whether the box is Plain or Information.
    if (how == "attachment")
        attachments.openAttachment(nullptr, "2", "57");
    else if (how == "folder")
        attachments.openBranchFolder(nullptr, "2");
    else
        attachments.openFromDrill(nullptr, names, {"2", "57"}, "/t/QorAccJV.rpt",
                                  how == "drill" ? DrillBoxes::Information : DrillBoxes::Plain);
    QCOMPARE(m_desktop->opened(), QStringList{install() + path});
    const QString said = "Cannot open \r" + install() + path + "\r" + QString::fromUtf8("تعذر الفتح");
    QCOMPARE(m_messages->texts(), QStringList{said});
    // The static builder gives the same text as the shown box, so the message wording is defined
    // in one place.
    QCOMPARE(VoucherAttachments::cannotOpenMessage(install() + path), said);
    QCOMPARE(m_messages->boxes().front().kind,
             plainBox ? MessageRecorder::Kind::Plain : MessageRecorder::Kind::Information);
}

QTEST_MAIN(TestVoucherAttachments)
#include "tst_voucherattachments.moc"
