// The first start's dialog: an installation set up from what was typed, with the installer of
// `--install`; a refusal keeps the dialog and the typing; F12 flips its language.
#include "FirstStart.h"
#include "Installation.h"
#include "MessageRecorder.h"
#include "SettingsStore.h"
#include "Store.h"
#include "TestInstallation.h"
#include "WindowDriver.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

namespace {

// A dialog shown and taking keys, its user's configuration folder a fresh one.
struct DialogFixture {
    // Members are built in declaration order: the temporary home, then the configuration folder
    // inside it, then the recorder and the dialog, so the dialog starts with a fresh
    // configuration.
    QTemporaryDir home;
    ConfigHome config{home.filePath(QStringLiteral("config"))};
    // The tests read the dialog's message boxes from this recorder.
    MessageRecorder messages;
    TFQorFirstStart dialog;

    DialogFixture()
    {
        dialog.show();
        // Key clicks need the dialog to be active; if it is not, a warning is logged and the
        // fixture does not fail.
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("dialog not active");
    }
    // The folder name contains a space and sits inside the temporary home.
    QString folder() const { return home.filePath(QStringLiteral("My Books")); }
};

// Opens the installed book at folder/Data/QorimTrial.mdb and counts its branches: 3 with the
// sample company, 0 for an empty book.
qint64 branchesIn(const QString& folder)
{
    Connection book(QStringLiteral("first-start-check"));
    book.setConnectionText(QStringLiteral("Data Source=") + folder + QStringLiteral("/Data/QorimTrial.mdb"));
    return book.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong();
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void createInstallsWhatWasTyped_data();
    void createInstallsWhatWasTyped();
    void aRefusedFolderKeepsTheDialogAndTheTyping();
    void anEmptyFolderIsAskedForAndEscapeInstallsNothing();
    void f12FlipsTheLanguage();
};

// The company column holds the name the setting keeps: both names joined as "English - Arabic",
// one name on its own, or demoCompanyName() when no name is typed.
void TestFirstStart::createInstallsWhatWasTyped_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("company"); // the name the setting keeps for the reports
    QTest::addColumn<qint64>("branches");
    QTest::newRow("both names, sample company") << "Acme Trading" << QString::fromUtf8("شركة أكمي") << true
                                                << QString::fromUtf8("Acme Trading - شركة أكمي") << qint64(3);
    QTest::newRow("English name, empty book") << "Acme Trading" << QString() << false << "Acme Trading" << qint64(0);
    QTest::newRow("Arabic name, empty book")
        << QString() << QString::fromUtf8("شركة أكمي") << false << QString::fromUtf8("شركة أكمي") << qint64(0);
    QTest::newRow("no names, sample company") << QString() << QString() << true << demoCompanyName() << qint64(3);
}

void TestFirstStart::createInstallsWhatWasTyped()
{
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QFETCH(bool, sample);
    // Each row gets a fresh fixture, so no installation or setting carries over from another row.
    DialogFixture f;
    // The dialog opens with ~/QorAccounts as the folder and the sample company ticked.
    QCOMPARE(f.dialog.FolderEdit->text(), QDir::homePath() + QStringLiteral("/QorAccounts"));
    QVERIFY(f.dialog.SampleCompany->isChecked());
    retype(f.dialog.FolderEdit, f.folder());
    retype(f.dialog.EnglishNameEdit, english);
    retype(f.dialog.ArabicNameEdit, arabic);
    // Space on the focused check box unticks it, which leaves an empty book.
    if (!sample) {
        f.dialog.SampleCompany->setFocus();
        press(&f.dialog, Qt::Key_Space);
    }
    f.dialog.ArabicNameEdit->setFocus();
    // Return in a name field accepts the dialog, as the result check shows.
    QTest::keyClick(f.dialog.ArabicNameEdit, Qt::Key_Return);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!f.dialog.isVisible());
    QVERIFY2(f.messages.boxes().isEmpty(), qPrintable(f.messages.texts().join(u'\n')));
    // installDir keeps the folder with a trailing '/'.
    QCOMPARE(settings::installDir(), f.folder() + u'/');
    // QTEST compares with this row's "company" and "branches" columns, which are not fetched
    // above.
    QTEST(settings::companyName(), "company");
    QTEST(branchesIn(f.folder()), "branches");
    // The installed folder holds the report files as well as the book.
    QVERIFY(QFileInfo(f.folder() + QStringLiteral("/RepsE1/QorAccChart.rpt")).isFile());
}

// A file at the book's name that is no book of ours: the installer's refusal in the error box.
void TestFirstStart::aRefusedFolderKeepsTheDialogAndTheTyping()
{
    DialogFixture f;
    // A zero-byte file sits where the book would go; the installer must refuse it rather than use
    // it.
    QVERIFY(QDir().mkpath(f.folder() + QStringLiteral("/Data")));
    QFile empty(f.folder() + QStringLiteral("/Data/QorimTrial.mdb"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    retype(f.dialog.FolderEdit, f.folder());
    retype(f.dialog.EnglishNameEdit, QStringLiteral("Acme Trading"));
    QTest::keyClick(f.dialog.EnglishNameEdit, Qt::Key_Return);
    // Exactly one box appears, an error, and it carries the installer's reason.
    QCOMPARE(f.messages.boxes().size(), 1);
    QCOMPARE(f.messages.boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY2(f.messages.lastText().contains(QStringLiteral("is empty, not a Qor Accounts database")),
             qPrintable(f.messages.lastText()));
    // After the refusal the dialog stays open with both fields as typed, and no installation is
    // recorded.
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.dialog.FolderEdit->text(), f.folder());
    QCOMPARE(f.dialog.EnglishNameEdit->text(), QStringLiteral("Acme Trading"));
    QVERIFY(!settings::installationExists());
}

void TestFirstStart::anEmptyFolderIsAskedForAndEscapeInstallsNothing()
{
    DialogFixture f;
    // Three spaces count as no folder at all.
    retype(f.dialog.FolderEdit, QStringLiteral("   "));
    QTest::keyClick(f.dialog.FolderEdit, Qt::Key_Return);
    // The prompt carries both languages, joined by '\r'.
    QCOMPARE(f.messages.texts(),
             QStringList{QString::fromUtf8("Choose a folder for the installation\rاختر مجلداً للتركيب")});
    QVERIFY(f.dialog.isVisible());
    // Focus goes back to the folder field so it can be retyped.
    QVERIFY(f.dialog.FolderEdit->hasFocus());
    // Escape rejects the dialog, and nothing is installed.
    QTest::keyClick(f.dialog.FolderEdit, Qt::Key_Escape);
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(!settings::installationExists());
}

void TestFirstStart::f12FlipsTheLanguage()
{
    DialogFixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Set up Qor Accounts"));
    QCOMPARE(f.dialog.CreateButton->text(), QStringLiteral("Create"));
    // F12 switches the dialog to Arabic: the title, the layout direction and the button texts all
    // change.
    press(&f.dialog, Qt::Key_F12);
    QCOMPARE(f.dialog.windowTitle(), QString::fromUtf8("تركيب برنامج قوريم للمحاسبة"));
    QCOMPARE(f.dialog.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(f.dialog.CreateButton->text(), QString::fromUtf8("تركيب"));
    QCOMPARE(f.dialog.CancelButton->text(), QString::fromUtf8("إلغاء"));
    // A second F12 switches back to English and left-to-right.
    press(&f.dialog, Qt::Key_F12);
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Set up Qor Accounts"));
    QCOMPARE(f.dialog.layoutDirection(), Qt::LeftToRight);
    // Only the first 22 characters of the check box label are compared.
    QCOMPARE(f.dialog.SampleCompany->text().left(22), QStringLiteral("Add the sample company"));
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
