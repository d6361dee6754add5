#include "AccessibleNames.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace platform {

namespace {

QString NameOf(const QWidget* widget) {
    if (!widget) return {};
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    return widget->windowTitle();
}

QAbstractScrollArea* ScrollAreaOf(QScrollBar* bar) {
    // A scroll area keeps its bars in containers of its own.
    for (QWidget* w = bar->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
    return nullptr;
}

bool HasBuddyLabel(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) return false;
    for (const QObject* o : parent->children())
        if (auto* label = qobject_cast<const QLabel*>(o); label && label->buddy() == widget)
            return true;
    return false;
}

}  // namespace

void NameUnnamedParts(QWidget* root) {
    if (!root) return;
    // Combo boxes first: their lists' scroll bars are named after the lists.
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        const QString name = box->accessibleName();
        if (QLineEdit* field = box->lineEdit(); field && field->accessibleName().isEmpty())
            field->setAccessibleName(name.isEmpty() ? QStringLiteral("Text")
                                                    : name + QStringLiteral(" text"));
        // The drop-down list is a window of its own.
        if (QAbstractItemView* list = box->view(); list && list->accessibleName().isEmpty())
            list->setAccessibleName(name.isEmpty() ? QStringLiteral("Choices")
                                                   : name + QStringLiteral(" choices"));
        // On Linux a combo box is known by its label: one that has none gets an unseen one
        // holding its name.
        if (!name.isEmpty() && !HasBuddyLabel(box) && box->parentWidget()) {
            auto* label = new QLabel(name, box->parentWidget());
            label->setObjectName(QStringLiteral("accessibleLabel"));
            label->setBuddy(box);
            label->hide();
        }
    }
    // A spin box's edit field is the spin box to a screen reader.
    for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>())
        for (QLineEdit* field : box->findChildren<QLineEdit*>())
            if (field->accessibleName().isEmpty() && !box->accessibleName().isEmpty())
                field->setAccessibleName(box->accessibleName());
    for (QScrollBar* bar : root->findChildren<QScrollBar*>()) {
        if (!bar->accessibleName().isEmpty()) continue;
        const QString area = NameOf(ScrollAreaOf(bar));
        const QString which = bar->orientation() == Qt::Vertical ? QStringLiteral("vertical")
                                                                 : QStringLiteral("horizontal");
        bar->setAccessibleName(area.isEmpty() ? which + QStringLiteral(" scroll bar")
                                              : area + QLatin1Char(' ') + which +
                                                    QStringLiteral(" scroll bar"));
    }
    // The buttons a tool bar or menu bar shows for what does not fit, and their pop-ups.
    auto nameMore = [](QToolButton* more, const QString& name) {
        if (more->accessibleName().isEmpty()) more->setAccessibleName(name);
        if (QMenu* menu = more->menu(); menu && menu->accessibleName().isEmpty())
            menu->setAccessibleName(name);
        for (QMenu* menu : more->findChildren<QMenu*>())
            if (menu->accessibleName().isEmpty() && menu->title().isEmpty())
                menu->setAccessibleName(name);
    };
    for (QToolBar* bar : root->findChildren<QToolBar*>())
        for (QToolButton* more :
             bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            nameMore(more, QStringLiteral("More tools"));
    for (QMenuBar* bar : root->findChildren<QMenuBar*>())
        for (QToolButton* more :
             bar->findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
            nameMore(more, QStringLiteral("More menus"));
    // A table's corner button selects every cell.
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        for (QAbstractButton* corner :
             view->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (corner->accessibleName().isEmpty() && corner->text().isEmpty() &&
                QLatin1String(corner->metaObject()->className()) ==
                    QLatin1String("QTableCornerButton"))
                corner->setAccessibleName(QStringLiteral("Select all"));
}

}  // namespace platform
