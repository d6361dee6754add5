// The bogus-callsign fragments: spots whose DX call contains one of them are dropped.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// 8-bit fragments of 1 to 15 characters, in file order.
using BogusList = std::vector<std::string>;

// Used when url/bogus.txt does not exist.
BogusList BuiltInBogusList();

// The fragments of the file's text: lines cut at LF (at CR where no LF is left), lines over
// 20 characters and "#" comments skipped, each fragment the first 15 characters trimmed.
BogusList ParseBogusList(std::string_view text);

// Built-in list when the file is missing, empty list when it exists but can't be read.
BogusList LoadBogusList(const QString& path);

// url/bogus.txt in the program folder.
QString BogusFilePath();
