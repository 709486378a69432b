// Where the keys of the chart window go: Enter from field to field, and the tree keeping the
// focus after every move so that Up and Down keep walking it.
#include "ChartFixture.h"
#include "ChartTree.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "TestInstallation.h"
#include "UQorAccChart.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QTreeWidget>
#include <QtTest>

// Tests for where key presses take focus and selection in the chart window.
class TestChartFocus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterSkipsHiddenFields_data();
    void enterSkipsHiddenFields();
    void downWalksTheWholeTree();
    void treeKeepsTheFocusAfterAMove_data();
    void treeKeepsTheFocusAfterAMove();

private:
    TFQorAccChart* openWindow();
    // The global :: qualifier is needed because this member hides the free function of the same
    // name.
    void clickNode(const QString& beginning)
    {
        QVERIFY2(::clickNode(m_window->TreeView1, beginning), qPrintable(beginning));
    }

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorAccChart* m_window = nullptr;
};

void TestChartFocus::init()
{
    // Besides these ten accounts, the tree shows nodes from the installation such as 1000, 2000
    // and 5000 Equity, 15 nodes in all.
    m_fixture = std::make_unique<WindowFixture>();
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    // 1101-1 to 1101-1-1-1 form a chain through levels 4, 5 and 6, so the walk also passes through
    // nested children.
    addAccount(db, parts(1101, 1), QStringLiteral("Box"), 1);
    addAccount(db, parts(1101, 1, 1), QStringLiteral("Drawer"), 1);
    addAccount(db, parts(1101, 1, 1, 1), QStringLiteral("Envelope"));
    addAccount(db, parts(1102), QStringLiteral("Banks"));
    addAccount(db, parts(1103), QStringLiteral("Customers"));
    addAccount(db, parts(4100), QStringLiteral("Sales"), 1);
    addAccount(db, parts(4101), QStringLiteral("Local sales"));
    addAccount(db, parts(4102), QStringLiteral("Exports"));
    LanguageFlag = EnglishLanguage;
}

void TestChartFocus::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
}

TFQorAccChart* TestChartFocus::openWindow()
{
    m_window = m_fixture->open<TFQorAccChart>();
    return m_window;
}

// Each row clicks the parent node and inserts below it with F6, so clicking 1000 makes the new
// account level 2; Return in numberEdit must land in next.
void TestChartFocus::enterSkipsHiddenFields_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("numberEdit");
    QTest::addColumn<QString>("next");
    // Page 2 keeps its four-digit code in a hidden field right after the two-digit entry.
    QTest::newRow("level 2") << "1000"
                             << "Edit34"
                             << "Edit35";
    QTest::newRow("level 3") << "1100"
                             << "Edit1"
                             << "Edit2";
    QTest::newRow("level 4") << "1102"
                             << "Edit5"
                             << "Edit6";
}

void TestChartFocus::enterSkipsHiddenFields()
{
    QFETCH(QString, node);
    QFETCH(QString, numberEdit);
    TFQorAccChart* window = openWindow();
    clickNode(node);
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    auto* edit = window->findChild<QLineEdit*>(numberEdit);
    edit->setFocus();
    press(window, Qt::Key_Return);
    // Return on the number field must not raise a validation box, for example for an empty field.
    QCOMPARE(m_fixture->messages().texts(), QStringList());
    QVERIFY(window->focusWidget());
    QTEST(window->focusWidget()->objectName(), "next");
}

void TestChartFocus::downWalksTheWholeTree()
{
    TFQorAccChart* window = openWindow();
    QTreeWidget* tree = window->TreeView1;
    // QTreeWidgetItemIterator yields every item in pre-order, children before the next sibling,
    // whether expanded or not; Down is expected to visit that same sequence.
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    QCOMPARE(nodes.size(), 15);
    tree->setFocus();
    for (int i = 1; i < nodes.size(); ++i) {
        press(window, Qt::Key_Down);
        QCOMPARE(tree->currentItem()->text(0), nodes.at(i)->text(0));
        // The tree must still hold focus after each move, or the next Down would go to another
        // widget.
        QVERIFY2(tree->hasFocus(), qPrintable(nodes.at(i)->text(0)));
    }
    QCOMPARE(window->Edit32->text(), QStringLiteral("Equity"));
    // Down on the last node leaves the selection where it is.
    press(window, Qt::Key_Down); // the last node stays
    QCOMPARE(tree->currentItem(), nodes.last());
    for (int i = nodes.size() - 2; i >= 0; --i) {
        press(window, Qt::Key_Up);
        QCOMPARE(tree->currentItem()->text(0), nodes.at(i)->text(0));
    }
    // Typed into the tree, a code finds its node; Down goes on from there.
    tree->keyboardSearch(QStringLiteral("4101"));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("4101  Local sales"));
    press(window, Qt::Key_Down);
    // From 4101, the first Down reaches 4102 and the second reaches the level-1 node 5000.
    press(window, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("5000  Equity"));
    QCOMPARE(window->level(), 1);
}

void TestChartFocus::treeKeepsTheFocusAfterAMove_data()
{
    // start is clicked first; move is an F-key, a number typed into Edit1 and confirmed with
    // Return, or empty for the click alone; shown is the code Edit1 must then hold, and below is
    // how the node that Down reaches begins.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("move"); // a key, a typed number, or a delete
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("below"); // the node Down reaches afterwards
    QTest::newRow("click on the last of a level") << "1103"
                                                  << ""
                                                  << "1103"
                                                  << "2000";
    // F2 to F5 move among all level-3 accounts across the chart, not only among siblings: from
    // 1103, F2 shows 1101, and Down then enters its child "0001  Box".
    QTest::newRow("F2 first") << "1103"
                              << "F2"
                              << "1101"
                              << "0001  Box";
    QTest::newRow("F3 previous") << "1102"
                                 << "F3"
                                 << "1101"
                                 << "0001  Box";
    QTest::newRow("F4 next") << "1101"
                             << "F4"
                             << "1102"
                             << "1103";
    // F5 from 1101 goes to 4102, the last level-3 account, even though it sits under another
    // parent.
    QTest::newRow("F5 last") << "1101"
                             << "F5"
                             << "4102"
                             << "5000";
    // 4109 does not exist, so the window shows the last account of that level, 4102.
    QTest::newRow("typed number past the end") << "1101"
                                               << "4109"
                                               << "4102"
                                               << "5000";
    QTest::newRow("typed number inside") << "1103"
                                         << "1102"
                                         << "1102"
                                         << "1103";
    // Deleting 1102, which has no children, shows the next sibling 1103.
    QTest::newRow("delete") << "1102"
                            << "F9"
                            << "1103"
                            << "2000";
}

void TestChartFocus::treeKeepsTheFocusAfterAMove()
{
    QFETCH(QString, start);
    QFETCH(QString, move);
    QFETCH(QString, shown);
    QFETCH(QString, below);
    TFQorAccChart* window = openWindow();
    clickNode(start);
    const QHash<QString, Qt::Key> keys{
        {"F2", Qt::Key_F2}, {"F3", Qt::Key_F3}, {"F4", Qt::Key_F4}, {"F5", Qt::Key_F5}, {"F9", Qt::Key_F9}};
    if (keys.contains(move)) {
        press(window, keys.value(move));
    } else if (!move.isEmpty()) {
        retype(window->Edit1, move);
        press(window, Qt::Key_Return);
    }
    // Whatever the move, the tree must get the focus back, so that the Down below is handled by
    // the tree.
    QCOMPARE(window->Edit1->text(), shown);
    QVERIFY(window->TreeView1->hasFocus());
    // Node texts begin with the code, so the current node must be the one Edit1 shows.
    QVERIFY(window->TreeView1->currentItem()->text(0).startsWith(shown));
    press(window, Qt::Key_Down);
    QVERIFY2(window->TreeView1->currentItem()->text(0).startsWith(below),
             qPrintable(window->TreeView1->currentItem()->text(0)));
}

QTEST_MAIN(TestChartFocus)
#include "tst_chartfocus.moc"
