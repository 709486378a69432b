// Dates: shown in the user's format with a four-digit year, stored as yyyy/MM/dd.
#include "Dates.h"
#include "Globals.h"

#include <QtTest>

class TestDates : public QObject {
    Q_OBJECT
private slots:
    void regionalFormatKeepsTheCentury_data();
    void regionalFormatKeepsTheCentury();
    void sqlTextRoundTrips();
    void displayRoundTripsInTheSavedFormat_data();
    void displayRoundTripsInTheSavedFormat();
};

void TestDates::regionalFormatKeepsTheCentury_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("US") << "en_US";
    QTest::newRow("UK") << "en_GB";
    QTest::newRow("Saudi Arabia") << "ar_SA";
    QTest::newRow("Germany") << "de_DE";
}

void TestDates::regionalFormatKeepsTheCentury()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    const QString format = dates::regionalShortFormat();
    QVERIFY2(format.contains(QStringLiteral("yyyy")), qPrintable(format));
    QVERIFY(!format.contains(QStringLiteral("yyyyy")));
    QCOMPARE(QLocale().toDate(QLocale().toString(QDate(2009, 1, 8), format), format), QDate(2009, 1, 8));
}

void TestDates::sqlTextRoundTrips()
{
    QCOMPARE(dates::toSqlText(QDate(2009, 1, 8)), QStringLiteral("2009/01/08"));
    QCOMPARE(dates::fromSqlText(QStringLiteral("2009/01/08 ")), QDate(2009, 1, 8));
    QVERIFY(!dates::fromSqlText(QStringLiteral(" ")).isValid());
    QVERIFY(!dates::fromSqlText(QStringLiteral("2009/13/08")).isValid());
    QCOMPARE(dates::toSqlText(QDate()), QString());
}

void TestDates::displayRoundTripsInTheSavedFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day first") << "dd/MM/yyyy" << "08/01/2009" << QDate(2009, 1, 8);
    QTest::newRow("month first") << "M/d/yyyy" << "1/8/2009" << QDate(2009, 1, 8);
    QTest::newRow("two-digit year typed stays in this century") << "dd/MM/yyyy" << "08/01/09" << QDate(2009, 1, 8);
    QTest::newRow("not a date") << "dd/MM/yyyy" << "hello" << QDate();
    QTest::newRow("empty") << "dd/MM/yyyy" << "" << QDate();
}

void TestDates::displayRoundTripsInTheSavedFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    SavedDateFormat = format;
    QCOMPARE(dates::fromDisplay(typed), date);
    if (date.isValid())
        QCOMPARE(dates::fromDisplay(dates::toDisplay(date)), date);
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
