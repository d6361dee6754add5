// The sort rule the program's spot tables share: columns titled with a frequency or a time
// sort by the integer value of their texts, the others by character code.
#pragma once

#include <QString>

namespace table_sort {

// "freq", "khz" or "utc" in the column title, in any case.
inline bool IsNumericTitle(const QString& title) {
    return title.contains(QLatin1String("freq"), Qt::CaseInsensitive) ||
           title.contains(QLatin1String("khz"), Qt::CaseInsensitive) ||
           title.contains(QLatin1String("utc"), Qt::CaseInsensitive);
}

}  // namespace table_sort
