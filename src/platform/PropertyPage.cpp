/*
 * Implements the page base. AttachToSheet gives the page its routes and id, and EnsureCreated
 * builds the contents once through OnCreatePage. The command bar maps integer command ids to
 * QActions in a multimap, so one id may have several actions. Triggered actions come back through
 * OnCommand, and opening pop-ups go out through the routes' InitMenuPopup. Resizes reach OnSize
 * only after creation, but PageResized is emitted for every resize.
 */
#include "PropertyPage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolBar>

#include "AccessibleNames.h"

namespace platform {

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {}

// The command bar is made here with no parent, so the page deletes it itself.
CPropertyPage::~CPropertyPage() { delete commandBar_; }

void CPropertyPage::AttachToSheet(PageRoutes* routes, PageId id) {
    routes_ = routes;
    id_ = id;
}

void CPropertyPage::EnsureCreated() {
    if (created_) return;
    // Set before OnCreatePage, so that a call back into EnsureCreated from inside it returns at
    // once instead of creating the contents twice.
    created_ = true;
    OnCreatePage();
    // Tab moves from control to control and never stays inside a table: the arrow keys move
    // inside it.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        view->setTabKeyNavigation(false);
    NameUnnamedParts(this);
    if (commandBar_) NameUnnamedParts(commandBar_);
    // Children made after the page was shown stay hidden unless told otherwise: show those
    // the page did not hide on purpose.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide) && !child->isWindow())
            child->show();
    // Sizes the new contents at once. resizeEvent skips OnSize until created_ is set, so resizes
    // before creation would otherwise never reach the page.
    OnSize(width(), height());
}

QAction* CPropertyPage::Command(int id) const {
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it.value();
}

void CPropertyPage::TriggerCommand(int id) {
    // A disabled command does nothing, just as its greyed menu item would.
    if (QAction* a = Command(id); a && a->isEnabled()) a->trigger();
}

void CPropertyPage::CreateCommandBar(bool withToolBar) {
    commandBar_ = new QWidget;
    auto* layout = new QHBoxLayout(commandBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const QString name = caption_.trimmed();
    menuBar_ = new QMenuBar(commandBar_);
    // Keeps the menu bar inside the page's command bar rather than letting the platform move it to
    // a global menu.
    menuBar_->setNativeMenuBar(false);
    menuBar_->setAccessibleName(name + QStringLiteral(" menu bar"));
    // Alt+M opens it, as the underlined letter shows.
    menu_ = menuBar_->addMenu(QStringLiteral("&Menu"));
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (routes_) routes_->InitMenuPopup(menu_, 0);
    });
    layout->addWidget(menuBar_);
    if (withToolBar) {
        toolBar_ = new QToolBar(commandBar_);
        toolBar_->setIconSize(QSize(16, 16));
        toolBar_->setAccessibleName(name + QStringLiteral(" tool bar"));

        layout->addWidget(toolBar_);
    }
    layout->addStretch(1);
}

QAction* CPropertyPage::AddCommand(QMenu* menu, int id, const QString& text, bool checkable) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    commands_.insert(id, action);
    return action;
}

QMenu* CPropertyPage::AddPopup(QMenu* menu, const QString& text) {
    QMenu* popup = menu->addMenu(text);
    // The pop-up's position among the menu's actions, captured now. With two actions already in
    // the menu, addMenu makes three and the index is 2.
    const int index = static_cast<int>(menu->actions().size()) - 1;
    connect(popup, &QMenu::aboutToShow, this, [this, popup, index] {
        if (routes_) routes_->InitMenuPopup(popup, index);
    });
    return popup;
}

void CPropertyPage::OpenPageMenu() {
    // Does nothing while the menu bar is hidden.
    if (menuBar_ && menu_ && menuBar_->isVisible()) menuBar_->setActiveAction(menu_->menuAction());
}

void CPropertyPage::AddToolButton(int id, const QIcon& icon) {
    if (!toolBar_) return;
    // Id 0 stands for a separator.
    if (id == 0) {
        toolBar_->addSeparator();
        return;
    }
    QAction* action = Command(id);
    // The id must already have been added with AddCommand. The button shares that QAction, so it
    // enables, greys and checks together with the menu item.
    if (!action) return;
    action->setIcon(icon);
    toolBar_->addAction(action);
}

void CPropertyPage::SetCommandEnabled(int id, bool enabled) {
    // QMultiMap keeps equal keys together, so the loop visits every action of this id and stops at
    // the first other key.
    for (auto it = commands_.find(id); it != commands_.end() && it.key() == id; ++it)
        it.value()->setEnabled(enabled);
}

void CPropertyPage::SetCommandChecked(int id, bool checked) {
    for (auto it = commands_.find(id); it != commands_.end() && it.key() == id; ++it) {
        // Made checkable first, since setChecked has no effect on an action that is not checkable.
        it.value()->setCheckable(true);
        it.value()->setChecked(checked);
    }
}

void CPropertyPage::OnCommand(int id) {
    if (!routes_) return;
    // Only the two shared ids are handled here. Any other id does nothing unless a page overrides
    // OnCommand.
    if (id == ID_APP_EXIT) routes_->RequestExit();
    if (id == ID_APP_ABOUT) routes_->ShowAbout();
}

void CPropertyPage::OnSize(int, int) {}

std::intptr_t CPropertyPage::OnMessage(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    // Every numbered message is passed to OnPageMessage, which answers 0 unless a page overrides
    // it.
    return OnPageMessage(message, wParam, lParam);
}

std::intptr_t CPropertyPage::OnPageMessage(unsigned, std::uintptr_t, std::intptr_t) { return 0; }

void CPropertyPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The contents exist only after creation, so OnSize waits for it. PageResized is emitted
    // either way.
    if (created_) OnSize(event->size().width(), event->size().height());
    emit PageResized(event->size().width(), event->size().height());
}

}  // namespace platform
