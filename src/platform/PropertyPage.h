// Base of the main window's pages: a widget that takes numbered messages, owns its command
// bar (one "Menu" pop-up and an optional tool bar) and is created on first activation.
#pragma once

#include <QMap>
#include <QWidget>

#include "Messages.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace platform {

// Command ids shared by every page.
enum SharedCommand : int {
    ID_APP_EXIT = 32779,
    ID_APP_ABOUT = 32786,
};

// What a page may ask of the main window that holds it.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual void SetPageCaption(int index, const QString& text) = 0;
    virtual void SetActivePage(int index) = 0;
    virtual int GetActiveIndex() const = 0;
    virtual WindowHandle PageHandle(int index) const = 0;
    // The page itself, for the few services a page offers through an interface of its own.
    virtual QWidget* PageWidget(int index) const = 0;
    virtual WindowHandle SheetHandle() const = 0;
    // Asks the Cluster page whether the program may end, and ends it when it agrees.
    virtual void RequestExit() = 0;
    virtual void ShowAbout() = 0;
    // Tells the window that a pop-up of the active page's menu is about to open.
    virtual void InitMenuPopup(QMenu* menu, int index) = 0;
    // The main window (parent of message boxes and of the status icon).
    virtual QWidget* Window() = 0;
};

class CPropertyPage : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& caption, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    void AttachToSheet(PageHost* host, int index);
    const QString& Caption() const { return caption_; }
    int PageIndex() const { return index_; }

    // Creates the page's window contents once (on first activation).
    void EnsureCreated();
    bool IsCreated() const { return created_; }

    // The command bar: shown by the main window while the page is active.
    QWidget* CommandBar() const { return commandBar_; }
    QMenu* PageMenu() const { return menu_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    // Drops the "Menu" pop-up down (F10, a lone Alt).
    void OpenPageMenu();
    QToolBar* ToolBar() const { return toolBar_; }
    // The first action of the command id (menu and tool bar share it).
    QAction* Command(int id) const;
    void TriggerCommand(int id);

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;

signals:
    void PageResized(int cx, int cy);

protected:
    virtual void OnCreatePage() {}
    virtual void OnCommand(int id);
    virtual void OnSize(int cx, int cy);
    virtual std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

    PageHost* Host() const { return host_; }
    // Builds the command bar; call once from OnCreatePage.
    void CreateCommandBar(bool withToolBar);
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool checkable = false);
    QMenu* AddPopup(QMenu* menu, const QString& text);
    void AddToolButton(int id, const QIcon& icon);
    void SetCommandEnabled(int id, bool enabled);
    void SetCommandChecked(int id, bool checked);

    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption_;
    PageHost* host_ = nullptr;
    int index_ = -1;
    bool created_ = false;
    QWidget* commandBar_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMultiMap<int, QAction*> commands_;
};

}  // namespace platform
