// The file chooser's texts and name rules, free of widgets: size and date texts, the filter
// text, the type selector's patterns and save mode's default extension.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace dialogs {

// 1024 and below as the number, up to 1048576 in "K", above in "M" (both rounded down).
QString SizeText(std::uint64_t size);

// The user's short date format turned into a template: the format's first separator of
// "/", ".", "-", "\" becomes '*' and the whole is framed by '*' ("M/d/yyyy" gives
// "*M*d*yyyy*" with separator "/").
struct DateTemplate {
    QString format;     // the short date format the template came from
    QString pattern;    // e.g. "*M*d*yyyy*"
    QString separator;  // empty when the format holds none of the four
};
DateTemplate MakeDateTemplate(const QString& shortDateFormat);
QString DateText(const DateTemplate& dateTemplate, QDate date);

// "Text files (*.txt)|*.txt" splits into description and pattern; without '|' the whole
// text is the pattern.
struct FileFilter {
    QString description;
    QString pattern = QStringLiteral("*");
};
FileFilter ParseFilter(const QString& text);

inline const QString kAllFilesType = QStringLiteral("All files (*.*)");

// The pattern the type selector's text stands for: "*" for "All files (*.*)", the caller's
// pattern for the caller's description, "*.txt" for any other text naming "(*.txt)".
QString PatternForType(const QString& typeText, const FileFilter& callerFilter);

// Save mode's extension: the pattern without its '*'s, ".txt" when nothing is left.
QString DefaultExtension(const QString& pattern);
// Appends the default extension when the file name's last five characters hold no '.'.
QString WithDefaultExtension(const QString& path, const QString& pattern);

}  // namespace dialogs
