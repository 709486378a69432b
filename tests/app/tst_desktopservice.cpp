// The desktop service: a recorder takes its place in tests, and a headless run starts nothing.
#include "DesktopRecorder.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDesktopService : public QObject {
    Q_OBJECT
private slots:
    void recorderStandsInWhileItLives();
    void headlessRunOpensNothing();
};

void TestDesktopService::recorderStandsInWhileItLives()
{
    DesktopService* real = &desktop();
    {
        DesktopRecorder recorder;
        recorder.setSucceeds(false);
        QVERIFY(!desktop().open(QStringLiteral("/data/JVPic/1/7.pdf")));
        QCOMPARE(recorder.opened(), QStringList{QStringLiteral("/data/JVPic/1/7.pdf")});
    }
    QCOMPARE(&desktop(), real);
}

void TestDesktopService::headlessRunOpensNothing()
{
    QTemporaryDir folder;
    QVERIFY(!desktop().open(folder.path()));
}

QTEST_MAIN(TestDesktopService)
#include "tst_desktopservice.moc"
