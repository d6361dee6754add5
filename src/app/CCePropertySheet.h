// The main window: a sheet of five pages with a row of tabs, each page's command bar shown
// while that page is active.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <vector>

#include "platform/PropertyPage.h"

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

private:
    void OnPageActivated(int index);
    void CreateLatePages();
    void Finish();

    QTabWidget* tabs_ = nullptr;
    QStackedWidget* commandBars_ = nullptr;
    std::vector<platform::CPropertyPage*> pages_;
    bool exitRequested_ = false;
    bool started_ = false;  // the window has been shown: pages may be created
    QTimer pageTimer_;
};
