// A book the user may only read (a copy kept for an auditor, a book on a read-only share): the
// journal browses it and the trial balance runs on it, every key that would write says so before
// anything is typed, and the file is left exactly as it was, with nothing written beside it.
#include "Globals.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "UQorAccJV.h"
#include "UQorAccRepTrailBal.h"
#include "UZNPDataModule.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Takes the write permissions off a file or folder for the life of the object.
class MarkedReadOnly {
public:
    explicit MarkedReadOnly(const QString& path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(
            path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    }
    ~MarkedReadOnly() { QFile::setPermissions(m_path, m_permissions); }

private:
    QString m_path;
    QFile::Permissions m_permissions;
};

QByteArray contentsHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestReadOnlyBook : public QObject {
    Q_OBJECT
private slots:
    void aReadOnlyBookIsReadAndNeverWritten_data();
    void aReadOnlyBookIsReadAndNeverWritten();
};

void TestReadOnlyBook::aReadOnlyBookIsReadAndNeverWritten_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("the file marked read-only") << false;
    QTest::newRow("the folder marked read-only") << true;
}

void TestReadOnlyBook::aReadOnlyBookIsReadAndNeverWritten()
{
    QFETCH(bool, wholeFolder);
    if (BookInstallation::onServer())
        QSKIP("A book on a server is no file or folder to mark read-only: the server's grants say who may write");
    WindowFixture fixture(TestInstallation::Demo);
    const QString book = fixture.installation().databaseFile();
    const QString folder = QFileInfo(book).absolutePath();
    fixture.db().close();
    ZNPDataModule->setConnectionText(ConnectionText); // closed: the book is opened afresh
    const QByteArray before = contentsHash(book);
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);
    MarkedReadOnly readOnly(wholeFolder ? folder : book);
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    installReportEngine();

    auto* journal = fixture.open<TFQorAccJV>();
    const int last = journal->StaticTot->text().toInt();
    QVERIFY(last > 1);
    QCOMPARE(journal->StaticCur->text().toInt(), last);
    press(journal, Qt::Key_F3);
    QCOMPARE(journal->StaticCur->text().toInt(), last - 1);
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_F8, Qt::Key_F9}) {
        fixture.messages().clear();
        press(journal, key);
        QCOMPARE(fixture.messages().texts(), QStringList{RecordWindow::readOnlyBookMessage()});
        QCOMPARE(journal->mode(), RecordWindow::browseMode());
    }
    QCOMPARE(journal->StaticCur->text().toInt(), last - 1);
    fixture.messages().clear();

    auto* trialBalance = fixture.open<TFQorAccRepTrailBal>();
    retype(trialBalance->Edit1, QStringLiteral("2000/01/01"));
    retype(trialBalance->Edit2, QStringLiteral("2099/12/31"));
    QTest::mouseClick(trialBalance->BitPrn, Qt::LeftButton);
    QCOMPARE(fixture.messages().texts(), QStringList());
    auto* engine = trialBalance->findChild<ReportEngine*>(QStringLiteral("Crpe1"));
    QVERIFY(engine && engine->document() && engine->document()->pageCount() > 0);
    // Open for reading only: no log or lock files beside the book, and the store refuses a write.
    QCOMPARE(QDir(folder).entryList(QDir::Files), filesBefore);
    QVERIFY_THROWS_EXCEPTION(
        StoreError, ZNPDataModule->ADOConnectionGen1.exec(QStringLiteral("update QorBranches set brn_eng = 'x '")));

    fixture.closeWindow();
    ZNPDataModule->setConnectionText(ConnectionText);
    QCOMPARE(contentsHash(book), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files), filesBefore);
}

QTEST_MAIN(TestReadOnlyBook)
#include "tst_readonlybook.moc"
