// What the file chooser remembers between uses (SOFTWARE\Orvale\FileChooser): the folder
// it was last left in.
#pragma once

#include <QString>

namespace dialogs {

struct ChooserSettings {
    QString lastFolder;  // empty: none stored, or no longer a folder

    static ChooserSettings Load();
    // An empty folder is not stored: the one before stays.
    bool Save() const;
};

}  // namespace dialogs
