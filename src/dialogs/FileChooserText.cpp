/*
 * Text helpers for the file chooser: list sizes, short dates, filter parsing and save extensions.
 * A date template turns the locale's separator into '*' and wraps the whole in '*', so each field
 * is a starred token that can be replaced whole. Formats the template cannot hold go to QLocale
 * instead.
 */
#include "FileChooserText.h"

#include <QLocale>
#include <QStringList>

namespace dialogs {

QString SizeText(std::uint64_t size) {
    // The comparisons are strict: 1048576 bytes shows "1024K" and 1048577 shows "1M". Shifts
    // truncate, so 1572864 also shows "1M".
    if (size > 0x100000) return QString::number(size >> 20) + QLatin1Char('M');
    if (size > 1024) return QString::number(size >> 10) + QLatin1Char('K');
    return QString::number(size);
}

DateTemplate MakeDateTemplate(const QString& shortDateFormat) {
    DateTemplate result;
    result.format = shortDateFormat;
    result.pattern = shortDateFormat;
    // The first separator found in this order wins; a format with none keeps an empty separator,
    // which sends DateText to QLocale.
    for (const char* separator : {"/", ".", "-", "\\"}) {
        if (shortDateFormat.contains(QLatin1String(separator))) {
            result.separator = QLatin1String(separator);
            result.pattern.replace(result.separator, QStringLiteral("*"));
            break;
        }
    }
    // For example, "dd/MM/yyyy" becomes "*dd*MM*yyyy*".
    result.pattern = QLatin1Char('*') + result.pattern + QLatin1Char('*');
    return result;
}

namespace {

// The template only knows numeric days, months and years between separators; any other
// format (no separator, month names, week days) would come out with letters or digits lost.
bool TemplateCanRender(const DateTemplate& dateTemplate) {
    if (dateTemplate.separator.isEmpty()) return false;
    static const QStringList kFields = {QStringLiteral("d"),  QStringLiteral("dd"),
                                        QStringLiteral("M"),  QStringLiteral("MM"),
                                        QStringLiteral("yy"), QStringLiteral("yyyy")};
    const QStringList parts = dateTemplate.format.split(dateTemplate.separator);
    for (const QString& part : parts) {
        if (!kFields.contains(part)) return false;
    }
    return true;
}

// Puts the number into the first of the two fields the template holds, with the given
// minimum digits.
void RenderField(QString& text, QLatin1String single, QLatin1String twice, int value) {
    if (text.contains(single)) {
        // The stars keep "*d*" from matching inside "*dd*", so the single form is tried first
        // without harm.
        text.replace(single, QStringLiteral("*%1*").arg(value));
    } else if (text.contains(twice)) {
        text.replace(twice, QStringLiteral("*%1*").arg(value, 2, 10, QLatin1Char('0')));
    }
}

}  // namespace

QString DateText(const DateTemplate& dateTemplate, QDate date) {
    if (!TemplateCanRender(dateTemplate)) return QLocale().toString(date, dateTemplate.format);
    QString text = dateTemplate.pattern;
    RenderField(text, QLatin1String("*d*"), QLatin1String("*dd*"), date.day());
    RenderField(text, QLatin1String("*M*"), QLatin1String("*MM*"), date.month());
    // Two-digit years keep the last two digits, so 2005 gives "05".
    if (text.contains(QLatin1String("*yy*"))) {
        text.replace(QLatin1String("*yy*"),
                     QStringLiteral("*%1*").arg(date.year() % 100, 2, 10, QLatin1Char('0')));
    } else if (text.contains(QLatin1String("*yyyy*"))) {
        text.replace(QLatin1String("*yyyy*"),
                     QStringLiteral("*%1*").arg(date.year(), 4, 10, QLatin1Char('0')));
    }
    // Trace for 5 March 2024 with "*dd*MM*yyyy*": the replacements give "*05*03*2024*", then '/'
    // gives "/05/03/2024/", and the outer separators are cut to "05/03/2024".
    text.replace(QLatin1Char('*'), dateTemplate.separator);
    return text.mid(1, text.size() - 2);
}

FileFilter ParseFilter(const QString& text) {
    FileFilter filter;
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        filter.pattern = text;
    } else {
        filter.description = text.left(bar);
        filter.pattern = text.mid(bar + 1);
    }
    return filter;
}

QString PatternForType(const QString& typeText, const FileFilter& callerFilter) {
    // The caller's description maps back to its own pattern; any other choice means all files
    // unless it names (*.txt).
    if (!callerFilter.description.isEmpty() && typeText == callerFilter.description) {
        return callerFilter.pattern;
    }
    if (typeText.contains(QLatin1String("(*.txt)"))) return QStringLiteral("*.txt");
    return QStringLiteral("*");
}

QString DefaultExtension(const QString& pattern) {
    QString extension = pattern;
    extension.remove(QLatin1Char('*'));
    // Stars are removed, so "*.csv" gives ".csv"; a bare "*" leaves nothing and falls back to
    // ".txt".
    return extension.isEmpty() ? QStringLiteral(".txt") : extension;
}

QString WithDefaultExtension(const QString& path, const QString& pattern) {
    // Only the file name counts: a dot in a folder name ("v1.2/ab") is no extension.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only a dot in the name's last five characters counts, so "notes.md" stays as it is while
    // "a.longext" becomes "a.longext.txt".
    if (name.right(5).contains(QLatin1Char('.'))) return path;
    return path + DefaultExtension(pattern);
}

}  // namespace dialogs
