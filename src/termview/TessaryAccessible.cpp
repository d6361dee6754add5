/*
 * Exposes a Tessary view to Qt accessibility as multi-line editable text. Every query becomes a
 * Scintilla message sent through Send. Offsets are Scintilla byte positions, read as character
 * offsets because the text is decoded as Latin-1, one byte per character. Create is the factory
 * hook; the instance then answers through the text interface that interface_cast hands out.
 */
#include "TessaryAccessible.h"

#include <algorithm>
#include <string>

#include "Tessary.h"

namespace {

// Scintilla's Sci_TextRange.
struct TextRange {
    // The layout must match what SCI_GETTEXTRANGE writes: it copies cpMax - cpMin bytes plus a
    // terminating NUL into `text`.
    long cpMin;
    long cpMax;
    char* text;
};

}  // namespace

TessaryAccessible::TessaryAccessible(Tessary* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

QAccessibleInterface* TessaryAccessible::Create(const QString& className, QObject* object) {
    // Null for any other class lets Qt try its other factories; a non-Tessary object of that name
    // also gets null.
    if (className != QLatin1String("Tessary")) return nullptr;
    auto* view = qobject_cast<Tessary*>(object);
    return view ? new TessaryAccessible(view) : nullptr;
}

Tessary* TessaryAccessible::View() const { return static_cast<Tessary*>(widget()); }

long TessaryAccessible::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return View()->SendScintilla(message, wParam, lParam);
}

void* TessaryAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TessaryAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Send(Tessary::SCI_GETREADONLY) != 0;
    s.multiLine = true;
    return s;
}

// Only the main selection is reported, and an empty one counts as none; both outputs are zeroed
// first so callers always read defined values.
void TessaryAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0) return;
    *startOffset = static_cast<int>(Send(Tessary::SCI_GETSELECTIONSTART));
    *endOffset = static_cast<int>(Send(Tessary::SCI_GETSELECTIONEND));
}

int TessaryAccessible::selectionCount() const {
    return Send(Tessary::SCI_GETSELECTIONSTART) == Send(Tessary::SCI_GETSELECTIONEND) ? 0 : 1;
}

void TessaryAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TessaryAccessible::removeSelection(int selectionIndex) {
    // Moving the caret to where it already is collapses the selection to it.
    if (selectionIndex == 0) setCursorPosition(cursorPosition());
}

void TessaryAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // SCI_SETSEL takes the anchor first and the caret second, so the caret ends at endOffset.
    if (selectionIndex == 0) Send(Tessary::SCI_SETSEL, startOffset, endOffset);
}

int TessaryAccessible::cursorPosition() const {
    return static_cast<int>(Send(Tessary::SCI_GETCURRENTPOS));
}

void TessaryAccessible::setCursorPosition(int position) { Send(Tessary::SCI_GOTOPOS, position); }

// A negative end means the document end; an end before start clamps to start and gives an empty
// string. For example, length 10 and text(4, -1) gives start 4, end 10 and a 7-byte buffer for 6
// bytes plus the NUL.
QString TessaryAccessible::text(int startOffset, int endOffset) const {
    long length = characterCount();
    long start = std::clamp<long>(startOffset, 0, length);
    long end = endOffset < 0 ? length : std::clamp<long>(endOffset, start, length);
    std::string bytes(static_cast<std::size_t>(end - start) + 1, '\0');
    TextRange range{start, end, bytes.data()};
    Send(Tessary::SCI_GETTEXTRANGE, 0, reinterpret_cast<long>(&range));
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(end - start));
}

QString TessaryAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    // Lines without building the whole log as one string.
    long line = Send(Tessary::SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset));
    *startOffset = static_cast<int>(Send(Tessary::SCI_POSITIONFROMLINE, line));
    // Past the last line SCI_POSITIONFROMLINE returns -1, so the last line ends at the document
    // end; other lines include their line-end characters.
    long next = Send(Tessary::SCI_POSITIONFROMLINE, line + 1);
    *endOffset = static_cast<int>(next < 0 ? characterCount() : next);
    return text(*startOffset, *endOffset);
}

int TessaryAccessible::characterCount() const {
    return static_cast<int>(Send(Tessary::SCI_GETTEXTLENGTH));
}

QRect TessaryAccessible::characterRect(int offset) const {
    // At the document end SCI_POSITIONAFTER returns the same position, so the width would be 0; it
    // is held at least 1 pixel.
    long x = Send(Tessary::SCI_POINTXFROMPOSITION, 0, offset);
    long y = Send(Tessary::SCI_POINTYFROMPOSITION, 0, offset);
    long after = Send(Tessary::SCI_POSITIONAFTER, static_cast<unsigned long>(offset));
    long width = std::max(1L, Send(Tessary::SCI_POINTXFROMPOSITION, 0, after) - x);
    long line = Send(Tessary::SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset));
    long height = Send(Tessary::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    // Scintilla's points are relative to the viewport, which is mapped to screen coordinates as Qt
    // expects.
    QPoint origin =
        View()->viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    return QRect(origin, QSize(static_cast<int>(width), static_cast<int>(height)));
}

int TessaryAccessible::offsetAtPoint(const QPoint& point) const {
    QPoint local = View()->viewport()->mapFromGlobal(point);
    return static_cast<int>(
        Send(Tessary::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(local.x()), local.y()));
}

void TessaryAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // SCI_SCROLLRANGE takes the secondary position first; the start goes as the primary one, so it
    // is kept visible when the range does not fit.
    Send(Tessary::SCI_SCROLLRANGE, static_cast<unsigned long>(endIndex), startIndex);
}

// No text attributes are reported: an empty run at the offset.
QString TessaryAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}
