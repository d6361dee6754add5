/*
 * Gives LabelledComboBox a screen-reader face of its own. The first list constructed installs a
 * factory, and from then on Qt's accessibility layer gets a LabelledComboAccessible for each
 * widget whose class name is LabelledComboBox. That interface reports the combo box role and
 * answers the Value text and the whole text interface from the current choice, so the accessible
 * name set in the constructor stays the list's label. The drop-down view is child 0, and the edit
 * field is child 1 only while the box is editable; show-menu and press both toggle the popup.
 */
#include "LabelledComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <mutex>

namespace {

// The list as a screen reader sees it: its label as the name, its choice as the value and
// as text, the drop-down list (and the edit field of an editable one) as its children, and
// the actions that open and close the list.
class LabelledComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelledComboAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Screen readers ask for the text interface by type, and answering with this object is
        // what lets them read the choice as text; every other type falls back to the widget's own
        // answer.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        // Only the value is replaced by the choice; the name and the other texts stay the
        // widget's, so the accessible name given in the constructor is what the list is called.
        if (t == QAccessible::Value) return Choice();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    // The numbers here must mirror child(): the view is 0, and the edit field is 1 only while the
    // box is editable; anything else, null included, gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Box()->view()) return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        return Box()->isEditable() ? child(1) : nullptr;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& action) override {
        if (action != QAccessibleActionInterface::showMenuAction() &&
            action != QAccessibleActionInterface::pressAction())
            return QAccessibleWidget::doAction(action);
        // Both actions toggle: with the list showing they close it, otherwise they open it.
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

    // QAccessibleTextInterface: the choice, read only.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Clamps to the choice. A start outside 0 to size gives empty, and an end below 0 or past the
    // size means the end; e.g. with the choice "ALL", text(1, 9) gives "LL" and text(4, 5) gives
    // empty.
    QString text(int start, int end) const override {
        const QString choice = Choice();
        if (start < 0 || start > choice.size()) return {};
        if (end < 0 || end > choice.size()) end = int(choice.size());
        return choice.mid(start, std::max(end - start, 0));
    }
    int characterCount() const override { return int(Choice().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    // widget() is the object the factory was handed after it matched the class name
    // LabelledComboBox, so the cast to QComboBox holds.
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
    QString Choice() const { return Box()->currentText(); }
};

QAccessibleInterface* LabelledComboFactory(const QString& className, QObject* object) {
    // Qt asks the installed factories about each object by class name; only LabelledComboBox gets
    // this interface, and every other object gets nullptr and is left to Qt's own interfaces.
    if (className == QLatin1String("LabelledComboBox") && object && object->isWidgetType())
        return new LabelledComboAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

LabelledComboBox::LabelledComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    // The factory must be installed once per process however many lists are built; call_once also
    // keeps two threads from installing it twice.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(LabelledComboFactory); });
    setAccessibleName(name);
}
