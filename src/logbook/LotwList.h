// The calls that upload their logs to LoTW, from a list file: one call per line ('#' starts a
// comment), as lotw1.txt of Debian's cqrlog-data has them; a line "CALL,date,time" of ARRL's
// activity list counts by its call.
#pragma once

#include <QString>
#include <string_view>

#include "CallHashSet.h"

class LotwList {
public:
    // Where Debian's cqrlog-data puts its list: the list used while the user chooses none.
    static const QString& ShippedFile();
    // The list of the file; an empty list and `error` set when it cannot be read.
    static LotwList Load(const QString& path, QString* error = nullptr);
    static LotwList FromText(std::string_view text);

    bool Uploads(std::string_view call) const;
    std::size_t Size() const { return calls_.Size(); }
    const QString& Path() const { return path_; }

private:
    CallHashSet calls_;
    QString path_;
};
