// The attachment rules without a window: what each action finds or does, the path it is
// about and the message a window would show, with the desktop answered by the test.
#include "VoucherAttachments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Registering the enum lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(AttachmentOutcome)

class TestAttachmentRules : public QObject {
    Q_OBJECT
private slots:
    void init();
    void outcomes_data();
    void outcomes();
    void attachCopiesOnlyAPdf_data();
    void attachCopiesOnlyAPdf();

private:
    // The trailing slash lets callers append "JVPic/..." directly, and it is the text that %1 in
    // the expected messages is replaced with.
    QString install() const { return m_folder->path() + u'/'; }
    void writeFile(const QString& path, const QByteArray& content) const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAttachmentRules::init()
{
    // QTest calls init before every data row, so each row gets a new empty folder and the previous
    // one is removed with its files.
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestAttachmentRules::writeFile(const QString& path, const QByteArray& content) const
{
    // Parent folders are made first, so a path such as JVPic/2/57.pdf can be written into a folder
    // that does not exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestAttachmentRules::outcomes_data()
{
    QTest::addColumn<QString>("action"); // find, open, folder, drill
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("desktopOpens");
    QTest::addColumn<AttachmentOutcome>("outcome");
    QTest::addColumn<QString>("opened");  // below the installation; empty: nothing was opened
    QTest::addColumn<QString>("message"); // %1: the installation folder

    using O = AttachmentOutcome;
    const QString missing = VoucherAttachments::noAttachmentMessage();
    // English and Arabic are separated by carriage returns, and %1 is filled with the installation
    // folder when the message is compared.
    const QString cannotOpen = QString::fromUtf8("Cannot open \r%1JVPic/2/57.pdf\rتعذر الفتح");
    // JVPic/2/57.pdf is the only file written, so branch 2 with serial 57 is found and nothing is
    // opened or said.
    QTest::newRow("found") << "find"
                           << "2"
                           << "57" << true << O::Found << ""
                           << "";
    QTest::newRow("missing") << "find"
                             << "2"
                             << "58" << true << O::Missing << "" << missing;
    // A branch that is not a number is refused before any path is built from it.
    QTest::newRow("a branch that is no number")
        << "find"
        << "../2"
        << "57" << true << O::BranchError << "" << VoucherAttachments::branchErrorMessage();
    QTest::newRow("no serial") << "find"
                               << "2"
                               << "" << true << O::SerialError << "" << VoucherAttachments::serialErrorMessage();
    QTest::newRow("opened") << "open"
                            << "2"
                            << "57" << true << O::Opened << "JVPic/2/57.pdf"
                            << "";
    // When the desktop answers false, the path has still been handed to it, and the outcome
    // becomes CouldNotOpen with a message naming the file.
    QTest::newRow("could not open") << "open"
                                    << "2"
                                    << "57" << false << O::CouldNotOpen << "JVPic/2/57.pdf" << cannotOpen;
    QTest::newRow("nothing to open") << "open"
                                     << "2"
                                     << "58" << true << O::Missing << "" << missing;
    // The folder of branch 3 is handed to the desktop, although the test never creates it, and the
    // serial is not used.
    QTest::newRow("the branch folder") << "folder"
                                       << "3"
                                       << "" << true << O::Opened << "JVPic/3"
                                       << "";
    QTest::newRow("a drill that opens") << "drill"
                                        << "2"
                                        << "57" << true << O::Opened << "JVPic/2/57.pdf"
                                        << "";
    QTest::newRow("a drill that could not open") << "drill"
                                                 << "2"
                                                 << "57" << false << O::CouldNotOpen << "JVPic/2/57.pdf" << cannotOpen;
    // A drill row with no serial opens nothing and reports the same Missing message as a find.
    QTest::newRow("a drill to an opening voucher") << "drill"
                                                   << "2"
                                                   << "" << true << O::Missing << "" << missing;
}

void TestAttachmentRules::outcomes()
{
    QFETCH(QString, action);
    QFETCH(QString, branch);
    QFETCH(QString, serial);
    QFETCH(bool, desktopOpens);
    QFETCH(AttachmentOutcome, outcome);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    writeFile(install() + "JVPic/2/57.pdf", "%PDF-1.4\n");
    QStringList openedPaths;
    // This stands in for the desktop: it records every path it is asked to open and answers with
    // the row's desktopOpens.
    const OpenOnDesktop open = [&](const QString& path) {
        openedPaths << path;
        return desktopOpens;
    };
    const VoucherAttachments rules(install());
    // These are the drill's field names, paired in order with the values {branch, serial}.
    const QStringList names{"{vwQorAccTransHedDet.ach_brn}", "{vwQorAccTransHedDet.ach_srl}"};
    const AttachmentResult result = action == "find"   ? rules.find(branch, serial)
                                    : action == "open" ? rules.openAttachment(branch, serial, open)
                                    : action == "folder"
                                        ? rules.openBranchFolder(branch, open)
                                        : rules.openFromDrill(names, {branch, serial}, "/t/JV.rpt", open);
    QCOMPARE(result.outcome, outcome);
    // At most one path may be opened, and none at all when the row expects nothing.
    QCOMPARE(openedPaths, opened.isEmpty() ? QStringList() : QStringList{install() + opened});
    QCOMPARE(result.message, message.contains("%1") ? message.arg(install()) : message);
    // done() must be true only for Found and Opened, and this holds for every row.
    QCOMPARE(result.done(), outcome == AttachmentOutcome::Found || outcome == AttachmentOutcome::Opened);
}

void TestAttachmentRules::attachCopiesOnlyAPdf_data()
{
    // This column says whether JVPic exists before the attach.
    QTest::addColumn<bool>("rootFolder");
    QTest::addColumn<QByteArray>("picked"); // the picked file's content; empty: nothing picked
    QTest::addColumn<bool>("attachedBefore");
    QTest::addColumn<bool>("replace"); // the answer to the question
    QTest::addColumn<AttachmentOutcome>("outcome");
    QTest::addColumn<QByteArray>("stored"); // JVPic/2/57.pdf afterwards; empty: none

    using O = AttachmentOutcome;
    // The two contents differ, so the stored file shows whether the picked file replaced the old
    // one.
    const QByteArray mine = "%PDF-1.7 mine", old = "%PDF-1.4 old";
    // Only JVPic is created in this row, so attachFile itself must make the branch folder JVPic/2.
    QTest::newRow("attached") << true << mine << false << true << O::Attached << mine;
    QTest::newRow("replaced") << true << mine << true << true << O::Attached << mine;
    // When the answer to the question is no, the outcome is Cancelled and the old file stays as it
    // was.
    QTest::newRow("kept") << true << mine << true << false << O::Cancelled << old;
    QTest::newRow("nothing picked") << true << QByteArray() << false << true << O::Cancelled << QByteArray();
    // The picked file is named picked.pdf, but its content does not start with a PDF header, so it
    // is refused and nothing is stored.
    QTest::newRow("not a PDF") << true << QByteArray("a shopping list") << false << true << O::NotPdf << QByteArray();
    // Without JVPic the attach fails even though the picked file is a valid PDF.
    QTest::newRow("no JVPic folder") << false << mine << false << true << O::FolderNotFound << QByteArray();
}

void TestAttachmentRules::attachCopiesOnlyAPdf()
{
    QFETCH(bool, rootFolder);
    QFETCH(QByteArray, picked);
    QFETCH(bool, attachedBefore);
    QFETCH(bool, replace);
    QFETCH(AttachmentOutcome, outcome);
    QFETCH(QByteArray, stored);

    const QString target = install() + "JVPic/2/57.pdf";
    if (rootFolder)
        QVERIFY(QDir().mkpath(install() + "JVPic"));
    if (attachedBefore)
        writeFile(target, "%PDF-1.4 old");
    const QString pickedPath = install() + "picked.pdf";
    if (!picked.isEmpty())
        writeFile(pickedPath, picked);
    QStringList asked;
    // The picker returns an empty string to mean nothing was picked, and the second callback is
    // the replace question, given the target path.
    const AttachmentResult result = VoucherAttachments(install()).attachFile(
        "2", "57", [&] { return picked.isEmpty() ? QString() : pickedPath; },
        [&](const QString& path) {
            asked << path;
            return replace;
        });
    QCOMPARE(result.outcome, outcome);
    // The question is asked exactly once, with the target, only when a file was already attached.
    QCOMPARE(asked, attachedBefore ? QStringList{target} : QStringList());
    QFile file(target);
    QCOMPARE(file.exists(), !stored.isEmpty());
    // The file opens only when it exists, and then its content must be the expected one.
    if (file.open(QIODevice::ReadOnly))
        QCOMPARE(file.readAll(), stored);
    // Only NotPdf and FolderNotFound carry a message, and every other outcome expects an empty
    // one.
    const QString said = outcome == AttachmentOutcome::NotPdf ? VoucherAttachments::notPdfMessage(pickedPath)
                         : outcome == AttachmentOutcome::FolderNotFound
                             ? VoucherAttachments::folderNotFoundMessage(install() + "JVPic")
                             : QString();
    QCOMPARE(result.message, said);
}

QTEST_GUILESS_MAIN(TestAttachmentRules)
#include "tst_attachmentrules.moc"
