// Text from outside (a cluster node, a web site) made fit to show: without control characters,
// which would move, recolour or hide what the terminal and the tables show, and without the
// marks that reverse the direction of the text after them, which would show a callsign in
// another order than it is read.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

// In place: escape sequences (ESC, intermediate bytes and a final byte; CSI sequences "ESC [
// ... m" whole) go, the white space controls (tab, line feed, vertical tab, form
// feed, carriage return) become a blank, and every other C0 and C1 control character and DEL
// goes. 8-bit text, one character per byte. False when there was nothing to change: the text
// is then untouched.
bool RemoveControlCharacters(std::string& text);
// Whether RemoveControlCharacters would change the text.
bool HasControlCharacters(std::string_view text);

// The same for wide text, where also the line and paragraph separators become a blank and the
// bidirectional embeddings, overrides, isolates and marks go (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069).
QString WithoutControlCharacters(const QString& text);

}  // namespace platform
