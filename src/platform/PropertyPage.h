// Base of the main window's pages: a widget that takes numbered messages, owns its command
// bar (one "Menu" pop-up and an optional tool bar) and is created on first activation.
#pragma once

#include <QMap>
#include <QWidget>

#include "Messages.h"
#include "PageRoutes.h"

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

class CPropertyPage : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& caption, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    void AttachToSheet(PageRoutes* routes, PageId id);
    const QString& Caption() const { return caption_; }
    PageId Id() const { return id_; }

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

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // A pop-up of the page's menu (`index` among its siblings) is about to open: the page
    // enables, greys and checks its items.
    virtual void InitMenu(QMenu* /*menu*/, int /*index*/) {}

signals:
    void PageResized(int cx, int cy);

protected:
    virtual void OnCreatePage() {}
    virtual void OnCommand(int id);
    virtual void OnSize(int cx, int cy);
    virtual std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

    // The way to the other pages and the main window; nullptr for a page on its own (tests).
    PageRoutes* Routes() const { return routes_; }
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
    PageRoutes* routes_ = nullptr;
    PageId id_ = PageId::Cluster;
    bool created_ = false;
    QWidget* commandBar_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMultiMap<int, QAction*> commands_;
};

}  // namespace platform
