/*
 * Shows how far a book upgrade has come in an application-modal progress dialog. Its caption,
 * label and digits follow the language chosen at construction. The upgrade calls step over and
 * over; each call rewrites the label, scales the count onto the bar, shows the dialog on the first
 * call and handles pending events so that the bar repaints and Cancel can be pressed. It then
 * answers whether the upgrade should go on.
 */
#include "BookUpgradeWindow.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
constexpr int steps = 1000; // the bar's range: the lines are more than an int holds on a large book
}

TFQorBookUpgrade::TFQorBookUpgrade(bool arabic, QWidget* parent) : QProgressDialog(parent), m_arabic(arabic)
{
    setObjectName(QStringLiteral("FQorBookUpgrade"));
    setWindowTitle(arabic ? arabicCaption() : englishCaption());
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setCancelButtonText(arabic ? QString::fromUtf8("إلغاء") : QStringLiteral("Cancel"));
    setWindowModality(Qt::ApplicationModal);
    // The dialog neither closes nor resets itself at the maximum, so it stays until its owner
    // closes it.
    setAutoClose(false);
    setAutoReset(false);
    // No delay before showing: the dialog appears from the first step.
    setMinimumDuration(0);
    setMinimumWidth(480);
    setRange(0, steps);
}

QString TFQorBookUpgrade::englishCaption()
{
    return QStringLiteral("Bringing the book up to date");
}

QString TFQorBookUpgrade::arabicCaption()
{
    return QString::fromUtf8("تحديث الدفتر");
}

QString TFQorBookUpgrade::cancelledText()
{
    return QString::fromUtf8("The book was left as it was: it is brought up to date the next time the program "
                             "starts.\rتُرك الدفتر كما كان، وسيتم تحديثه عند التشغيل القادم للبرنامج");
}

bool TFQorBookUpgrade::step(qint64 doneLines, qint64 totalLines)
{
    // The locale sets the digits and grouping of the counts, e.g. 1,250 in English.
    const QLocale locale(m_arabic ? QLocale::Arabic : QLocale::English);
    // Isolated, so that the figures keep their order inside the Arabic sentence.
    const auto figure = [&](qint64 value) { return QChar(0x2066) + locale.toString(value) + QChar(0x2069); };
    setLabelText(m_arabic ? QString::fromUtf8("جمع أرصدة الأيام من سطور القيود: %1 من %2 سطر")
                                .arg(figure(doneLines), figure(totalLines))
                          : QStringLiteral("Summing the day totals from the voucher lines: %1 of %2 lines")
                                .arg(figure(doneLines), figure(totalLines)));
    // The counts are scaled to 0..1000 in 64 bits before the int cast; e.g. 2,500,000 of
    // 10,000,000 lines gives 250. A total of zero lines shows the bar full.
    setValue(totalLines > 0 ? int(doneLines * steps / totalLines) : steps);
    if (!isVisible())
        show();
    // Lets the dialog paint and take a Cancel click; the answer is read only after stepShown is
    // emitted.
    QCoreApplication::processEvents();
    emit stepShown(doneLines, totalLines);
    return !wasCanceled();
}
