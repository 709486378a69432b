// The account routines over a small chart: parsing, names along the path, and which
// accounts may be posted to.
#include "AccountMessages.h"
#include "ChartFixture.h"
#include "MessageRecorder.h"
#include "TestInstallation.h"
#include "UZNPDataModule.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QtTest>

// Registers AccountParts with Qt's meta-type system so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(AccountParts)

class TestAccountRoutines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void parsesFullNumbers_data();
    void parsesFullNumbers();
    void namesThePath();
    void postingNeedsADetailAccount_data();
    void postingNeedsADetailAccount();
    void levelThreeStopsBeingPostableWithAChild();
    void partByPartNamesTheFailingLevel_data();
    void partByPartNamesTheFailingLevel();
    void mastersUseTheEnglishOnlyWording();
    void checkStopsAtTheGivenPart_data();
    void checkStopsAtTheGivenPart();

private:
    // Created anew in init and destroyed in cleanup, so each test function gets its own fixture
    // and its own message recorder, and no boxes carry over from an earlier test.
    std::unique_ptr<WindowFixture> m_fixture;
};

// Builds the small chart all tests here share: 1101 has a level-4 child 1101-3, which has a
// level-6 child 1101-3-0-7; 1103 has a level-6 child directly; 1102 has no children. The trailing
// 1 is passed only for the accounts given children here.
void TestAccountRoutines::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    Connection& db = m_fixture->installation().db();
    // 1100 is the level-2 account; the routines always treat it as a summary, with or without
    // children.
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    addAccount(db, parts(1101, 3), QStringLiteral("Vault"), 1);
    addAccount(db, parts(1101, 3, 0, 7), QStringLiteral("Box 7"));
    addAccount(db, parts(1102), QStringLiteral("Banks"));
    addAccount(db, parts(1103), QStringLiteral("Customers"), 1);
    addAccount(db, parts(1103, 0, 0, 2), QStringLiteral("O'Neil"));
}

void TestAccountRoutines::cleanup()
{
    m_fixture.reset();
}

// Each row gives the typed text, the expected Parse status as an int, and the parts expected back;
// parts(0) stands for the empty result that every rejected row expects.
void TestAccountRoutines::parsesFullNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<AccountParts>("expected");
    QTest::newRow("level 3") << "1101" << int(accounts::Parse::Ok) << parts(1101);
    QTest::newRow("two parts") << "1101-3" << int(accounts::Parse::Ok) << parts(1101, 3);
    QTest::newRow("leading zeros") << "1101-0003-0-0007" << int(accounts::Parse::Ok) << parts(1101, 3, 0, 7);
    // Blanks around the number are trimmed before parsing, so this row gives the same parts as
    // "1101-3-0-7".
    QTest::newRow("blanks around") << "  1101-3-0-7 " << int(accounts::Parse::Ok) << parts(1101, 3, 0, 7);
    QTest::newRow("empty") << "   " << int(accounts::Parse::Empty) << parts(0);
    QTest::newRow("letter") << "1101-x" << int(accounts::Parse::NotNumeric) << parts(0);
    // An empty part between two dashes is rejected as non-numeric, while an empty part after the
    // last dash (the next two rows) is dropped and the rest is accepted.
    QTest::newRow("empty part") << "3101--2" << int(accounts::Parse::NotNumeric) << parts(0);
    QTest::newRow("nothing after the last dash") << "1104-" << int(accounts::Parse::Ok) << parts(1104);
    QTest::newRow("nothing after the second dash") << "1101-3-" << int(accounts::Parse::Ok) << parts(1101, 3);
    // Five parts are one more than an account holds, and the result is NotNumeric rather than a
    // separate status.
    QTest::newRow("extra part") << "1-2-3-4-5" << int(accounts::Parse::NotNumeric) << parts(0);
    QTest::newRow("quote") << "1101'" << int(accounts::Parse::NotNumeric) << parts(0);
}

// Feeds the parse result through showAccountResult with a pre-filled label, so the test sees both
// the status and what the user would be shown.
void TestAccountRoutines::parsesFullNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QFETCH(AccountParts, expected);
    // Starts with text so the NotNumeric branch can prove that showAccountResult clears the label
    // instead of leaving the old name.
    QLabel label(QStringLiteral("old name"));
    const accounts::ParseResult parsed = accounts::parse(typed);
    // The null parent still lets the recorder capture any box, which the checks below depend on.
    showAccountResult(nullptr, parsed, &label);
    QCOMPARE(int(parsed.status), result);
    QCOMPARE(parsed.parts, expected);
    if (result == int(accounts::Parse::NotNumeric)) {
        // Only NotNumeric raises a box, and it carries the single bilingual "non numeric" text as
        // a plain box rather than an error box.
        QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("non numeric - غير رقمي")});
        QCOMPARE(m_fixture->messages().boxes().first().kind, MessageRecorder::Kind::Plain);
        QVERIFY(label.text().isEmpty());
    } else {
        // Ok and Empty both pass silently; an all-blank entry is not reported to the user.
        QVERIFY(m_fixture->messages().boxes().isEmpty());
    }
}

// pathName joins the names from level 3 downward with dashes, skipping the level-2 account:
// 1101-3-0-7 gives "Cash", "Vault", then "Box 7" (there is no level-5 account, so that part adds
// nothing).
void TestAccountRoutines::namesThePath()
{
    Connection& db = m_fixture->installation().db();
    accounts::PathResult label = accounts::pathName(db, parts(1101, 3, 0, 7), false);
    QVERIFY(label.found);
    QCOMPARE(label.names, QStringLiteral("Cash-Vault-Box 7"));
    // With the flag set, each name in the path gets the "ح " prefix: "Customers" becomes "ح
    // Customers", and the level-6 "O'Neil" follows with its own prefix.
    label = accounts::pathName(db, parts(1103, 0, 0, 2), true);
    QVERIFY(label.found);
    QCOMPARE(label.names, QString::fromUtf8("ح Customers-ح O'Neil"));
    // 1101-4 has no row in the chart, so found is false.
    QVERIFY(!accounts::pathName(db, parts(1101, 4), false).found);
    QCOMPARE(accounts::levelCodeName(db, 1100, false), QStringLiteral("Current"));
    // fullNumber keeps zero parts between non-zero ones, so the level-5 zero still appears.
    QCOMPARE(parts(1101, 3, 0, 7).fullNumber(), QStringLiteral("1101-3-0-7"));
}

// An empty message means checkPosting accepts the account; any other row expects exactly that
// text, with English and Arabic separated by a carriage return.
void TestAccountRoutines::postingNeedsADetailAccount_data()
{
    QTest::addColumn<AccountParts>("account");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString detail = QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
    // 1000 is not added by init but is still reported as a summary rather than as an unknown
    // account, so the check finds it in the chart.
    QTest::newRow("level 1") << parts(1000) << detail;
    QTest::newRow("level 2 always") << parts(1100) << detail;
    QTest::newRow("level 3 with children") << parts(1101) << detail;
    QTest::newRow("level 3 without children") << parts(1102) << QString();
    QTest::newRow("level 4 with a level-6 child") << parts(1101, 3) << detail;
    QTest::newRow("level 6 under level 4") << parts(1101, 3, 0, 7) << QString();
    // A level-6 account is postable whether its parent is at level 4 or directly at level 3.
    QTest::newRow("level 6 under level 3") << parts(1103, 0, 0, 2) << QString();
    // An account absent from the chart gets the "not correct" wording, not the detail-account one.
    QTest::newRow("no such account") << parts(1104)
                                     << QString::fromUtf8("Account Number is not Correct\rرقم الحساب خطا");
}

// showAccountResult returns true exactly when the result was accepted, and it shows at most one
// box: the check's own message, or nothing.
void TestAccountRoutines::postingNeedsADetailAccount()
{
    QFETCH(AccountParts, account);
    QFETCH(QString, message);
    QCOMPARE(showAccountResult(nullptr, accounts::checkPosting(m_fixture->installation().db(), account)),
             message.isEmpty());
    QCOMPARE(m_fixture->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// 1102 is postable at first; after a child is added it is refused, so the posting check looks at
// the children present at the time of the call rather than at anything recorded when 1102 was
// added.
void TestAccountRoutines::levelThreeStopsBeingPostableWithAChild()
{
    QVERIFY(accounts::checkPosting(m_fixture->installation().db(), parts(1102)).ok);
    addAccount(m_fixture->installation().db(), parts(1102, 1), QStringLiteral("National"));
    QVERIFY(!accounts::checkPosting(m_fixture->installation().db(), parts(1102)).ok);
}

// The number in each error counts the parts of the typed line, not chart levels. 1199 fails at
// part 1, 1101-9 at part 2, 1101-0-5-0 at part 3 (there is no level-4 account 1101-0), and
// 1101-3-0-8 at part 4.
void TestAccountRoutines::partByPartNamesTheFailingLevel_data()
{
    QTest::addColumn<AccountParts>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("level 1") << parts(1199) << QString::fromUtf8("Account Level 1 Error \rمستوى 1 خطا");
    QTest::newRow("level 2") << parts(1101, 9) << QString::fromUtf8("Account Level 2 Error \rمستوى 2 خطا");
    QTest::newRow("level 5 without level 4")
        << parts(1101, 0, 5, 0) << QString::fromUtf8("Account Level 3 Error \rمستوى 3 خطا");
    QTest::newRow("level 6") << parts(1101, 3, 0, 8) << QString::fromUtf8("Account Level 4 Error \rمستوى 4 خطا");
    // When every part exists, checkPartByPart still applies the posting rule, so the summary
    // 1101-3 gets the detail-account message.
    QTest::newRow("summary") << parts(1101, 3) << QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
    QTest::newRow("good") << parts(1101, 3, 0, 7) << QString();
}

void TestAccountRoutines::partByPartNamesTheFailingLevel()
{
    QFETCH(AccountParts, line);
    QFETCH(QString, message);
    QCOMPARE(showAccountResult(nullptr, accounts::checkPartByPart(m_fixture->installation().db(), line)),
             message.isEmpty());
    QCOMPARE(m_fixture->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// The EnglishOnly wording drops the Arabic half of the message, for pathName as for checkPosting;
// 1199 exists in neither case.
void TestAccountRoutines::mastersUseTheEnglishOnlyWording()
{
    QLabel label(QStringLiteral("old"));
    Connection& db = m_fixture->installation().db();
    QVERIFY(!showAccountResult(nullptr, accounts::pathName(db, parts(1199), false, accounts::Wording::EnglishOnly),
                               &label));
    QCOMPARE(m_fixture->messages().lastText(), QStringLiteral("Account Number is not Correct"));
    // A failed name lookup still clears the label, just as a failed parse does.
    QVERIFY(label.text().isEmpty());
    QVERIFY(!showAccountResult(nullptr, accounts::checkPosting(db, parts(1199), accounts::Wording::EnglishOnly)));
    QCOMPARE(m_fixture->messages().lastText(), QStringLiteral("Account Number is not Correct"));
}

// upToPart 1 to 4 calls checkParts and checks only parts 1 through that number; 0 calls
// checkPartByPart, which checks every part and then the posting rule. stoppedAt is the number of
// the failing part, 0 when accepted.
void TestAccountRoutines::checkStopsAtTheGivenPart_data()
{
    QTest::addColumn<AccountParts>("line");
    QTest::addColumn<int>("upToPart");  // 0: every part, then the posting check
    QTest::addColumn<int>("stoppedAt"); // 0: accepted
    QTest::addColumn<QString>("message");
    const QString level = QStringLiteral("Account Level %1 Error \r");
    QTest::newRow("part 1 missing") << parts(1199) << 1 << 1 << level.arg(1) + QString::fromUtf8("مستوى 1 خطا");
    // 1101-9 passes when only part 1 is checked, because the bad second part is never read.
    QTest::newRow("part 2 not looked at") << parts(1101, 9) << 1 << 0 << QString();
    QTest::newRow("part 2 missing") << parts(1101, 9) << 2 << 2 << level.arg(2) + QString::fromUtf8("مستوى 2 خطا");
    QTest::newRow("part 3 not looked at") << parts(1101, 0, 5) << 2 << 0 << QString();
    QTest::newRow("part 3 missing") << parts(1101, 0, 5) << 3 << 3 << level.arg(3) + QString::fromUtf8("مستوى 3 خطا");
    QTest::newRow("part 4 not looked at") << parts(1101, 3, 0, 8) << 3 << 0 << QString();
    QTest::newRow("part 4 missing") << parts(1101, 3, 0, 8) << 4 << 4
                                    << level.arg(4) + QString::fromUtf8("مستوى 4 خطا");
    // Checking all four parts of 1101-3 succeeds because checkParts does not apply the posting
    // rule.
    QTest::newRow("a summary account exists") << parts(1101, 3) << 4 << 0 << QString();
    // The posting rule's refusal is reported as stoppedAt 4, the same number as a missing fourth
    // part.
    QTest::newRow("a summary account is not posted to")
        << parts(1101, 3) << 0 << 4 << QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
    // A missing part is reported before the posting rule is reached.
    QTest::newRow("a missing part before the posting check")
        << parts(1101, 9) << 0 << 2 << level.arg(2) + QString::fromUtf8("مستوى 2 خطا");
    QTest::newRow("a detail account") << parts(1101, 3, 0, 7) << 0 << 0 << QString();
}

// The check routines only return their message; the test compares it with QTEST and expects no
// box, because showing it is left to the caller.
void TestAccountRoutines::checkStopsAtTheGivenPart()
{
    QFETCH(AccountParts, line);
    QFETCH(int, upToPart);
    QFETCH(int, stoppedAt);
    Connection& db = m_fixture->installation().db();
    const accounts::CheckResult result =
        upToPart == 0 ? accounts::checkPartByPart(db, line) : accounts::checkParts(db, line, upToPart);
    QCOMPARE(result.ok, stoppedAt == 0);
    QCOMPARE(result.stoppedAt, stoppedAt);
    QTEST(result.message, "message");
    QVERIFY(m_fixture->messages().boxes().isEmpty()); // the window shows it, not the routine
}

QTEST_MAIN(TestAccountRoutines)
#include "tst_accountroutines.moc"
