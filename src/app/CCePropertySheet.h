// The main window: a sheet of five pages with a row of tabs, each page's command bar shown
// while that page is active.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/PropertyPage.h"

class QAction;
class QKeySequence;
class QScreen;
class QStackedWidget;
class QTabWidget;

class CCePropertySheet : public QMainWindow,
                         public platform::PageHost,
                         public platform::MessageTarget {
    Q_OBJECT
public:
    // wParam of WM_PAGE_QUERYEXIT that asks for the exit sequence without the question
    // (the program was told to end by a signal).
    enum : unsigned { kExitWithoutQuestion = 1 };

    explicit CCePropertySheet(QWidget* parent = nullptr);
    ~CCePropertySheet() override;

    // Adds the pages in sheet order; the sheet owns them.
    void AddPage(platform::CPropertyPage* page);
    // The five standard pages in their fixed order.
    void AddStandardPages();

    platform::CPropertyPage* Page(int index) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    bool ExitRequested() const { return exitRequested_; }
    // Ends the program as Exit does, but without the question; for SIGINT and SIGTERM.
    void EndWithoutQuestion();
    QTabWidget* Tabs() const { return tabs_; }

    // Before the window is first shown: the position, size and page the user left it with,
    // or on a first start a size that fits a terminal line and the tables on `screen`.
    void RestoreWindowState(QScreen* screen = nullptr);
    // Stores position, size and the active page (also done when the program ends).
    void SaveWindowState() const;
    // The window's own keys (Ctrl+1 to Ctrl+5, F10, F3 and the keys of commands the active
    // page lacks), for tests.
    QList<QAction*> SheetActions() const { return sheetActions_; }

    // PageHost
    void SetPageCaption(int index, const QString& text) override;
    void SetActivePage(int index) override;
    int GetActiveIndex() const override;
    platform::WindowHandle PageHandle(int index) const override;
    platform::WindowHandle SheetHandle() const override { return Handle(); }
    QWidget* PageWidget(int index) const override { return Page(index); }
    void RequestExit() override;
    void ShowAbout() override;
    void InitMenuPopup(QMenu* menu, int index) override;
    QWidget* Window() override { return this; }

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

signals:
    void ExitAccepted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPageActivated(int index);
    void CreateSheetActions();
    QAction* AddSheetAction(const QKeySequence& key, std::function<void()> run);
    void UpdateFallbackKeys();
    void FindNext();
    void CreateLatePages();
    void Finish();

    QTabWidget* tabs_ = nullptr;
    QStackedWidget* commandBars_ = nullptr;
    std::vector<platform::CPropertyPage*> pages_;
    bool exitRequested_ = false;
    bool started_ = false;  // the window has been shown: pages may be created
    int restoredPage_ = -1;  // shown once the Cluster page exists
    QTimer pageTimer_;
    QList<QAction*> sheetActions_;
    QAction* exitKey_ = nullptr;     // Ctrl+Q where the page has no "Exit"
    QAction* openLogKey_ = nullptr;  // Ctrl+O away from the Cluster page
    bool lonePressOfAlt_ = false;
};
