// What screen readers see of a Tessary view: read-only text, one character per byte.
#pragma once

#include <QAccessibleWidget>

class Tessary;

// QScintilla's own interface counts the characters from the top of the document to the caret
// on every update, which makes each append to a long log cost in proportion to the log; with
// single-byte text an offset is a position, so this one answers in constant time.
class TessaryAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TessaryAccessible(Tessary* view);

    // For QAccessible::installFactory: an interface for every Tessary view.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    Tessary* View() const;
};
