// Screenshots of the journal window with lines, in English and in Arabic, for looking at the
// layout and the right-to-left text: journal_screenshots OUTPUT_FOLDER (run under Xvfb).
#include "JournalFixture.h"

#include "Globals.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (const bool arabic : {false, true}) {
        WindowFixture fixture;
        journal::seedBook(fixture.db());
        LanguageFlag = arabic ? ArabicLanguage : EnglishLanguage;
        auto* window = fixture.open<TFQorAccJV>();
        using journal::drive;
        drive(window, journal::header("1", "Rent of October"));
        drive(window, journal::line("1101", "1500.25", "", "1"));
        drive(window, {"1103", "<Enter>", "1", "<Enter>", "<Enter>", "<Enter>", "2000", "<Enter>", "<Enter>", "<Enter>",
                       QString::fromUtf8("دفعة على الحساب"), "<Enter>"});
        drive(window, journal::line("2101", "", "3000"));
        window->DBGrid1->focusCell(1, 2);
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(arabic ? "journal-arabic.png" : "journal-english.png");
        window->grab().save(file);
        qInfo("%s: %s", qPrintable(file), qPrintable(fixture.messages().texts().join(" / ")));
    }
    return 0;
}
