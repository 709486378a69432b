// The boxes a user really sees, on a real display: the two languages on two lines, the
// direction of the window that asked, and the answer of the button pressed.
#include "Messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// Waits for the next modal box, notes its text and direction, and presses `button`.
struct BoxReader {
    // The box's text as displayed, after carriage returns have become line feeds.
    QString text;
    // The caption on the pressed button, so the Arabic rows can check the translated captions.
    QString pressedCaption;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    // The box's `exec` blocks the caller until it closes, so the press has to be scheduled
    // beforehand. The timer fires inside the modal loop. If no QMessageBox is modal yet, it
    // re-arms itself for another 20 ms and keeps polling until one appears.
    void pressWhenShown(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(20, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                pressWhenShown(button);
                return;
            }
            text = box->text();
            // The box takes its direction from the window that asked for it; the tests compare
            // this value with that window.
            direction = box->layoutDirection();
            pressedCaption = box->button(button)->text();
            box->button(button)->click();
        });
    }
};

} // namespace

class TestRealBoxes : public QObject {
    Q_OBJECT
private slots:
    void informationShowsBothLanguagesOnTwoLines();
    void confirmationReturnsTheButtonPressed_data();
    void confirmationReturnsTheButtonPressed();
    void saveQuestionReturnsTheButtonPressed_data();
    void saveQuestionReturnsTheButtonPressed();
};

void TestRealBoxes::informationShowsBothLanguagesOnTwoLines()
{
    // Under the offscreen platform this test fails rather than skips.
    QVERIFY2(QGuiApplication::platformName() != QLatin1String("offscreen"), "needs a real display");
    QWidget arabicWindow;
    arabicWindow.setLayoutDirection(Qt::RightToLeft);
    BoxReader reader;
    // Armed before `information` is called, because `information` returns only after the box is
    // closed.
    reader.pressWhenShown(QMessageBox::Ok);
    messages().information(&arabicWindow, QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ"));
    QCOMPARE(reader.text, QString::fromUtf8("Branch Name Error \nاسم الفرع خطأ"));
    QCOMPARE(reader.direction, Qt::RightToLeft);
}

void TestRealBoxes::confirmationReturnsTheButtonPressed_data()
{
    // The button is stored as an int and cast back to StandardButton in the test function.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestRealBoxes::confirmationReturnsTheButtonPressed()
{
    QFETCH(int, button);
    QFETCH(bool, answer);
    QWidget window;
    BoxReader reader;
    reader.pressWhenShown(QMessageBox::StandardButton(button));
    // Yes gives true and No gives false. The row's text also passes through the carriage-return
    // conversion.
    QCOMPARE(messages().confirm(&window, QString::fromUtf8("Delete ? \rحذف ؟")), answer);
    QCOMPARE(reader.text, QString::fromUtf8("Delete ? \nحذف ؟"));
}

void TestRealBoxes::saveQuestionReturnsTheButtonPressed_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    // In a left-to-right window the captions are in English. The Arabic rows below expect the
    // three captions in Arabic for the same buttons.
    QTest::newRow("save") << int(QMessageBox::Save) << false << int(SaveAnswer::Save) << "Save";
    QTest::newRow("discard") << int(QMessageBox::Discard) << false << int(SaveAnswer::Discard) << "Discard";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << int(SaveAnswer::Cancel) << "Cancel";
    QTest::newRow("save, arabic window") << int(QMessageBox::Save) << true << int(SaveAnswer::Save)
                                         << QString::fromUtf8("حفظ");
    QTest::newRow("discard, arabic window")
        << int(QMessageBox::Discard) << true << int(SaveAnswer::Discard) << QString::fromUtf8("تجاهل");
    QTest::newRow("cancel, arabic window")
        << int(QMessageBox::Cancel) << true << int(SaveAnswer::Cancel) << QString::fromUtf8("إلغاء");
}

void TestRealBoxes::saveQuestionReturnsTheButtonPressed()
{
    QFETCH(int, button);
    QFETCH(bool, arabic);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QWidget window;
    // Each row runs once with each direction, so the caption change follows only from the window's
    // direction.
    window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    BoxReader reader;
    reader.pressWhenShown(QMessageBox::StandardButton(button));
    // The answer is compared as an int with the SaveAnswer stored in the row: Save, Discard or
    // Cancel, matching the button pressed.
    QCOMPARE(int(messages().askToSave(&window, QString::fromUtf8("Save changes? \rحفظ التغييرات؟"))), answer);
    QCOMPARE(reader.text, QString::fromUtf8("Save changes? \nحفظ التغييرات؟"));
    QCOMPARE(reader.pressedCaption, caption);
    // The box mirrors the direction of the window it was asked from, in both kinds of row.
    QCOMPARE(reader.direction, window.layoutDirection());
}

QTEST_MAIN(TestRealBoxes)
#include "tst_realboxes.moc"
