#pragma once
// The MDI frame: two complete menu bars (English and Arabic), the application language,
// the bottom strip shown while no child window is open.
#include <QMainWindow>
#include <QMap>

#include <functional>
#include <memory>

class BookSafekeeping;
class QFrame;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QStackedWidget;

class TFQorAccMain : public QMainWindow {
    Q_OBJECT
public:
    using WindowFactory = std::function<QWidget*(TFQorAccMain* owner)>;

    // Windows register under their class name before the frame is built; a menu entry whose
    // window is not registered stays disabled.
    static void registerWindow(const QString& windowClass, WindowFactory factory);
    static void unregisterAllWindows();

    static QString englishTitle();
    static QString arabicTitle();

    explicit TFQorAccMain(QWidget* parent = nullptr);
    ~TFQorAccMain() override;

    // The start-up configuration: false (after its message) when the program is not installed.
    bool FormShow();

    QWidget* openWindow(const QString& windowClass); // a new child window of that class
    QMdiSubWindow* addChildWindow(QWidget* child);
    int childWindowCount() const { return m_children; }

    void N1Click();         // Arabic
    void MenuItem17Click(); // English
    void Exit1Click();
    void RestoreBackupClick(); // both menus: a backup put in place of the book
    void CheckBookClick();     // checks the book and shows what it found
    void AboutClick();         // both menus: the version, the book and the licence

    QMenuBar* MainMenu1 = nullptr;
    QMenuBar* MainMenu2 = nullptr;
    QFrame* Panel1 = nullptr;
    QMdiArea* mdiArea() const { return m_mdiArea; }

protected:
    // The program ends only after every window holding typed work was asked about it.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QMenuBar* buildMenuBar(bool arabic);
    void applyLanguage(int language);
    void returnFocusToActiveChild();

    QMdiArea* m_mdiArea = nullptr;
    QStackedWidget* m_menuBars = nullptr;
    int m_children = 0;
    std::unique_ptr<BookSafekeeping> m_safekeeping; // the embedded book's backups, from FormShow on
};

extern TFQorAccMain* FQorAccMain;
