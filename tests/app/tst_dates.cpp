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
    void typedAsTheLocaleTypesIt_data();
    void typedAsTheLocaleTypesIt();
};

// Each row names one locale; the test below makes it the default before it reads the regional
// short format.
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
    // The default locale is process-wide, so every later QLocale() in this row uses this row's
    // locale, including the one regionalShortFormat reads.
    QLocale::setDefault(QLocale(locale));
    const QString format = dates::regionalShortFormat();
    // On failure the message prints the format that was produced, so the locale's pattern can be
    // seen.
    QVERIFY2(format.contains(QStringLiteral("yyyy")), qPrintable(format));
    // contains("yyyy") would also pass a run of five y's, so this check rejects any year field
    // wider than four letters.
    QVERIFY(!format.contains(QStringLiteral("yyyyy")));
    // 8 January 2009 is printed and parsed back in the same format, so the format must read what
    // it writes.
    QCOMPARE(QLocale().toDate(QLocale().toString(QDate(2009, 1, 8), format), format), QDate(2009, 1, 8));
}

void TestDates::sqlTextRoundTrips()
{
    // Month and day are zero-padded: 1 and 8 become "01" and "08".
    QCOMPARE(dates::toSqlText(QDate(2009, 1, 8)), QStringLiteral("2009/01/08"));
    // A trailing space still reads as the date.
    QCOMPARE(dates::fromSqlText(QStringLiteral("2009/01/08 ")), QDate(2009, 1, 8));
    // Blank text gives an invalid date, and so does an out-of-range part such as month 13.
    QVERIFY(!dates::fromSqlText(QStringLiteral(" ")).isValid());
    QVERIFY(!dates::fromSqlText(QStringLiteral("2009/13/08")).isValid());
    // An invalid date is written as an empty string.
    QCOMPARE(dates::toSqlText(QDate()), QString());
}

// Each row pairs a saved format with typed text and the date it must read as; an invalid QDate
// means the text is refused.
void TestDates::displayRoundTripsInTheSavedFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day first") << "dd/MM/yyyy"
                               << "08/01/2009" << QDate(2009, 1, 8);
    QTest::newRow("month first") << "M/d/yyyy"
                                 << "1/8/2009" << QDate(2009, 1, 8);
    // "09" typed against a yyyy field must read as 2009, not as year 9 or 1909.
    QTest::newRow("two-digit year typed stays in this century") << "dd/MM/yyyy"
                                                                << "08/01/09" << QDate(2009, 1, 8);
    QTest::newRow("not a date") << "dd/MM/yyyy"
                                << "hello" << QDate();
    QTest::newRow("empty") << "dd/MM/yyyy"
                           << "" << QDate();
}

void TestDates::displayRoundTripsInTheSavedFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    // SavedDateFormat is the global that both fromDisplay and toDisplay use, so it is set before
    // either call.
    SavedDateFormat = format;
    QCOMPARE(dates::fromDisplay(typed), date);
    // Only a valid date can be shown and read back; refused rows stop after the first check.
    if (date.isValid())
        QCOMPARE(dates::fromDisplay(dates::toDisplay(date)), date);
}

void TestDates::typedAsTheLocaleTypesIt_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused
    // 20 January shows the order of the parts, since 20 cannot be a month; 1 January reads the
    // same either way, so it tests only digits and separators.
    const QDate jan20(2026, 1, 20), jan1(2026, 1, 1);

    QTest::newRow("C, as shown") << "C"
                                 << "20 Jan 2026" << jan20;
    QTest::newRow("C, in figures") << "C"
                                   << "20/1/2026" << jan20;
    QTest::newRow("en_US, one digit") << "en_US"
                                      << "1/20/2026" << jan20;
    QTest::newRow("en_US, two-digit year") << "en_US"
                                           << "01/20/26" << jan20;
    QTest::newRow("en_US, year first") << "en_US"
                                       << "2026-01-20" << jan20;
    // Read month first, "20/1/2026" would be month 20, so it is refused rather than read day
    // first.
    QTest::newRow("en_US, day first is no date") << "en_US"
                                                 << "20/1/2026" << QDate();
    QTest::newRow("en_GB, one-digit month") << "en_GB"
                                            << "20/1/2026" << jan20;
    QTest::newRow("en_GB, one-digit day") << "en_GB"
                                          << "1/01/2026" << jan1;
    QTest::newRow("en_GB, year first") << "en_GB"
                                       << "2026/1/20" << jan20;
    QTest::newRow("en_GB, dots") << "en_GB"
                                 << "20.01.2026" << jan20;
    // Read day first, month 20 is refused, and there is no fallback to month first.
    QTest::newRow("en_GB, month first is no date") << "en_GB"
                                                   << "1/20/2026" << QDate();
    // A day past the end of the month is refused, not rolled over into March.
    QTest::newRow("en_GB, 31 February") << "en_GB"
                                        << "31/02/2026" << QDate();
    QTest::newRow("ar_SA, western digits") << "ar_SA"
                                           << "1/1/2026" << jan1;
    QTest::newRow("ar_SA, year first") << "ar_SA"
                                       << "2026/01/01" << jan1;
    // The same date written in Arabic-Indic digits must read as 1 January 2026.
    QTest::newRow("ar_SA, Arabic-Indic digits") << "ar_SA" << QString::fromUtf8("١/١/٢٠٢٦") << jan1;
    // U+200F right-to-left marks between the parts, which displayed text can carry, must not stop
    // the date from being read.
    QTest::newRow("ar_SA, as shown, with marks") << "ar_SA" << QString::fromUtf8("٢٠\u200F/١\u200F/٢٠٢٦") << jan20;
    QTest::newRow("ar_SA, day first") << "ar_SA"
                                      << "20/1/2026" << jan20;
    QTest::newRow("ar_EG, day first") << "ar_EG"
                                      << "20/1/2026" << jan20;
    QTest::newRow("ar_EG, Arabic-Indic year first") << "ar_EG" << QString::fromUtf8("٢٠٢٦/١/٢٠") << jan20;
    QTest::newRow("ar_EG, month 13") << "ar_EG"
                                     << "2026/13/01" << QDate();
    // A three-digit year is refused, and so are a fourth number and plain words.
    QTest::newRow("ar_EG, three-digit year") << "ar_EG"
                                             << "1/1/202" << QDate();
    QTest::newRow("ar_EG, four numbers") << "ar_EG"
                                         << "1/1/2026/5" << QDate();
    QTest::newRow("ar_EG, words") << "ar_EG"
                                  << "tomorrow" << QDate();
}

// Every date field reads what was typed through the one helper, with the format the start-up keeps.
void TestDates::typedAsTheLocaleTypesIt()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    // regionalShortFormat reads the default locale, so the locale is set first, and the saved
    // format then matches that locale.
    QLocale::setDefault(QLocale(locale));
    SavedDateFormat = dates::regionalShortFormat();
    QCOMPARE(dates::fromDisplay(typed), date);
    // What a field shows is always read back as the same date.
    QCOMPARE(dates::fromDisplay(dates::toDisplay(QDate(2026, 1, 20))), QDate(2026, 1, 20));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
