// The installed program as a desktop starts it: `cmake --install` into a folder of its own, the
// desktop entry's Exec line run on a virtual X screen (the test runs under xvfb-run) on an
// installation, and its main window seen there with its title and the entry's icon.
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The entry's keys of its [Desktop Entry] group (the untranslated ones).
QMap<QString, QString> desktopEntry(const QString& file)
{
    // A missing or unreadable file gives an empty map, so every value() lookup returns an empty
    // string and the Type check below fails.
    QMap<QString, QString> keys;
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Group headers have no '=' and a line starting with '=' gives equals 0, so both are
        // skipped; keys containing '[' are translations and are skipped too; a repeated key keeps
        // its last value, because insert replaces it.
        if (equals > 0 && !line.left(equals).contains(u'['))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// Exec's words, without the field codes (%f, %U, ...) a launcher would fill in.
QStringList execWords(const QString& exec)
{
    // Splits on spaces and drops empty pieces; any two-character word starting with '%' is a field
    // code, so "prog %U" gives ["prog"].
    QStringList words;
    for (const QString& word : exec.split(u' ', Qt::SkipEmptyParts))
        if (!(word.size() == 2 && word.startsWith(u'%')))
            words << word;
    return words;
}

// One top-level window as the test sees it: its UTF-8 title, its WM_CLASS pair and whether it
// carries an icon.
struct TopWindow {
    QString title;
    QString windowClass; // WM_CLASS: instance and class
    bool hasIcon = false;
};

// Reads a window property of the requested type in one call and returns its bytes, or an empty
// array when the call fails or returns no data.
QByteArray property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    QByteArray value;
    // The length argument counts 32-bit units, so 1 << 20 asks for up to 4 MiB, room for an icon
    // property that holds several sizes.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, type, &actualType,
                           &format, &items, &after, &data)
            == Success
        && data) {
        // Xlib returns format-32 data as an array of long, so on a 64-bit build 4 items take 32
        // bytes, not 16; formats 8 and 16 take 1 and 2 bytes per item.
        value =
            QByteArray(reinterpret_cast<const char*>(data), int(items * (format == 32 ? sizeof(long) : format / 8)));
        // Xlib allocated the buffer, so it is released with XFree once it has been copied.
        XFree(data);
    }
    return value;
}

// The windows on the screen (without a window manager they are the root's children).
QList<TopWindow> topWindows(Display* display)
{
    // Returns the titled children of the root window, or an empty list if XQueryTree fails.
    QList<TopWindow> found;
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        TopWindow window;
        // The title is read from _NET_WM_NAME as UTF8_STRING; a window without that property gets
        // an empty title.
        window.title = QString::fromUtf8(
            property(display, children[i], "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False)));
        XClassHint hint;
        // XGetClassHint returns nonzero when WM_CLASS is set; both strings it allocates are freed
        // here, and windowClass becomes "instance/class".
        if (XGetClassHint(display, children[i], &hint)) {
            window.windowClass = QString::fromLocal8Bit(hint.res_name) + u'/' + QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // Any bytes at all in _NET_WM_ICON count as an icon; its pixels are not checked.
        window.hasIcon = !property(display, children[i], "_NET_WM_ICON", XA_CARDINAL).isEmpty();
        // Untitled children are dropped, so the list holds only windows that the search below can
        // match by title.
        if (!window.title.isEmpty())
            found << window;
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void execLineOfTheInstalledEntryShowsTheMainWindow();
};

void TestDesktopEntry::execLineOfTheInstalledEntryShowsTheMainWindow()
{
    // Fails at once with a reason instead of waiting for a window that no display could show.
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X display (the test runs under xvfb-run)");
    // The install prefix is a fresh temporary folder, removed when the test ends.
    QTemporaryDir prefix;
    QProcess install;
    // QOR_CMAKE and QOR_BUILD_DIR are string macros set by the build; the install runs from that
    // build tree.
    install.start(QStringLiteral(QOR_CMAKE), {QStringLiteral("--install"), QStringLiteral(QOR_BUILD_DIR),
                                              QStringLiteral("--prefix"), prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    // A failed install puts cmake's stderr into the failure message.
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QMap<QString, QString> entry =
        desktopEntry(prefix.filePath(QStringLiteral("share/applications/qoraccounts.desktop")));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    const QString icon = entry.value(QStringLiteral("Icon"));
    // Each icon must exist in three hicolor places under the Icon key's name; with Icon=x, the
    // 16-pixel one is share/icons/hicolor/16x16/apps/x.png.
    for (const char* place : {"share/icons/hicolor/scalable/apps/%1.svg", "share/icons/hicolor/16x16/apps/%1.png",
                              "share/icons/hicolor/256x256/apps/%1.png"})
        QVERIFY2(QFileInfo(prefix.filePath(QLatin1String(place).arg(icon))).isFile(), place);
    // The launcher's search: the installation's bin/ before the rest of PATH.
    const QStringList words = execWords(entry.value(QStringLiteral("Exec")));
    QVERIFY(!words.isEmpty());
    // The program is looked up in the installation's bin folder; an empty result fails the next
    // check, which names the Exec word.
    const QString program = QStandardPaths::findExecutable(words.first(), {prefix.filePath(QStringLiteral("bin"))});
    QVERIFY2(!program.isEmpty(), qPrintable(words.first()));

    // An installation of its own for the program to open.
    QTemporaryDir home;
    // QT_QPA_PLATFORM is removed so the started program does not inherit a platform setting from
    // the test's environment and uses the X display; XDG_CONFIG_HOME points its configuration at
    // the temporary home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess setUp;
    setUp.setProcessEnvironment(environment);
    setUp.start(program, {QStringLiteral("--install"), home.filePath(QStringLiteral("QorAccounts"))});
    QVERIFY(setUp.waitForFinished(60000));
    // The set-up run must finish within a minute with exit code 0 before the real start.
    QCOMPARE(setUp.exitCode(), 0);

    QProcess started;
    started.setProcessEnvironment(environment);
    // The remaining Exec words, with field codes removed, become the program's arguments.
    started.start(program, words.mid(1));
    QVERIFY(started.waitForStarted());
    // The guard kills the program on every way out of the test, including a failed check that
    // returns early.
    auto stop = qScopeGuard([&] {
        started.kill();
        started.waitForFinished();
    });
    // XOpenDisplay(nullptr) connects to the display named by DISPLAY, the variable checked above.
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    // Scope guards run in reverse order, so the display is closed before the program is killed.
    auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    // Each call scans the screen again, so the wait below sees the window as soon as it has its
    // title.
    const auto mainWindow = [&]() -> std::optional<TopWindow> {
        for (const TopWindow& window : topWindows(display))
            if (window.title == QLatin1String("Qorim Accounting System"))
                return window;
        return std::nullopt;
    };
    // The wait also ends if the program exits, so a crash fails at once in the next check with its
    // stderr instead of after the full minute.
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow() || started.state() == QProcess::NotRunning, 60000);
    QVERIFY2(started.state() == QProcess::Running, started.readAllStandardError().constData());
    QVERIFY(mainWindow()->hasIcon);
    // The instance part of WM_CLASS must be the Exec program name: with Exec "prog", the class
    // must start with "prog/".
    QVERIFY2(mainWindow()->windowClass.startsWith(words.first() + u'/'), qPrintable(mainWindow()->windowClass));
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
