// The message service and the standard error box for database errors nobody handled.
#include "EngineInspection.h"
#include "MessageRecorder.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UZNPDataModule.h"

#include <QPushButton>
#include <QtTest>

namespace {
// A button whose click runs a statement that fails, the way a window's handler would.
class FailingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Counts every release that reached the handler, so the test can tell that both clicks were
    // delivered even though the statement inside each one fails.
    int clicks = 0;

protected:
    // The failing statement runs before the base class handles the release. The test expects one
    // error box for each click and this count to reach 2, so the failure ends that click only and
    // leaves the button taking further clicks.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ++clicks;
        // No book has a table of this name, so the statement fails on either engine. The test
        // looks for the phrase `engine::words` picks for this connection.
        ZNPDataModule->ADOConnectionGen1.exec(QStringLiteral("delete from NoSuchTable"));
        QPushButton::mouseReleaseEvent(event);
    }
};
} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void carriageReturnBreaksTheLine_data();
    void carriageReturnBreaksTheLine();
    void guardedActionShowsTheEngineText();
    void errorInAnEventHandlerEndsOnlyTheClick();
    void recorderAnswersFromItsScript();
};

// Rows: a lone carriage return becomes a line feed between the two languages. "a\r\nb" becomes
// "a\nb", one line break rather than two. Text without a carriage return comes back unchanged.
void TestMessages::carriageReturnBreaksTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two languages") << QString::fromUtf8("Delete ? \rحذف ؟") << QString::fromUtf8("Delete ? \nحذف ؟");
    QTest::newRow("windows line end") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("english only") << QStringLiteral("Account Number is not Correct")
                                  << QStringLiteral("Account Number is not Correct");
}

void TestMessages::carriageReturnBreaksTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(boxText(text), shown);
}

// The insert puts the text 'one' where the engine wants a number, so it fails. Control leaves the
// lambda before `after` is set, and `guarded` shows exactly one Error box. That box carries the
// engine's own words, whichever of the two engines the installation uses.
void TestMessages::guardedActionShowsTheEngineText()
{
    TestInstallation installation;
    installation.startUp();
    MessageRecorder recorder;
    bool after = false;
    guarded(nullptr, [&] {
        ZNPDataModule->ADOConnectionGen1.exec(
            QStringLiteral("insert into QorBranches values ('0001', 'one', 'a ', 'b ')"));
        after = true;
    });
    // Still false: the failed `exec` ended the guarded action before its second statement.
    QVERIFY(!after);
    QCOMPARE(recorder.boxes().size(), 1);
    QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY2(recorder.lastText().contains(engine::words(ZNPDataModule->ADOConnectionGen1,
                                                        "cannot store TEXT value in INTEGER column",
                                                        "invalid input syntax for type bigint")),
             qPrintable(recorder.lastText()));
}

void TestMessages::errorInAnEventHandlerEndsOnlyTheClick()
{
    TestInstallation installation;
    installation.startUp();
    MessageRecorder recorder;
    FailingButton button(QStringLiteral("Save"));
    button.show();
    // Two clicks in a row: the error box from the first click must not stop the second from
    // reaching the handler, so two boxes are recorded.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.clicks, 2);
    QCOMPARE(recorder.boxes().size(), 2);
    QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY2(recorder.lastText().contains(engine::words(ZNPDataModule->ADOConnectionGen1, "no such table",
                                                        "relation \"nosuchtable\" does not exist")),
             qPrintable(recorder.lastText()));
}

void TestMessages::recorderAnswersFromItsScript()
{
    MessageRecorder recorder;
    // The script holds two answers, `false` then `true`, used in the order the questions are
    // asked.
    recorder.answer({false, true});
    QVERIFY(!messages().confirm(nullptr, QStringLiteral("Delete ? \r")));
    QVERIFY(messages().confirm(nullptr, QStringLiteral("Edit ? \r")));
    // The script is used up here, and the question still gets a yes.
    QVERIFY(messages().confirm(nullptr, QStringLiteral("again")));
    // All three confirmations are recorded, including the one answered after the script ran out.
    QCOMPARE(recorder.texts().size(), 3);
    // The three-way question keeps its own script.
    recorder.answerSave({SaveAnswer::Cancel, SaveAnswer::Save});
    // The save question draws from its own script, not from the `answer` list above: Cancel first,
    // then Save.
    QCOMPARE(messages().askToSave(nullptr, QStringLiteral("Save changes? \r")), SaveAnswer::Cancel);
    QCOMPARE(messages().askToSave(nullptr, QStringLiteral("Save changes? \r")), SaveAnswer::Save);
    // With that script used up, the save question answers Discard.
    QCOMPARE(messages().askToSave(nullptr, QStringLiteral("Save changes? \r")), SaveAnswer::Discard);
    QCOMPARE(recorder.boxes().last().kind, MessageRecorder::Kind::SaveQuestion);
}

int main(int argc, char** argv)
{
    // The program's own application object is built by hand instead of through QTEST_MAIN, so the
    // tests run under it.
    QorApplication app(argc, argv);
    TestMessages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_messages.moc"
