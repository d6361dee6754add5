#include "SharedDxccDatabase.h"

#include "CDxccDatabase.h"
#include "platform/ProgramFolder.h"

std::shared_ptr<const CDxccDatabase> SharedDxccDatabase() {
    // Used from the user-interface thread only, like everything that shows a lookup.
    static QString folder;
    static std::shared_ptr<const CDxccDatabase> database;
    const QString current = platform::ProgramFolder();
    if (!database || current != folder) {
        auto loaded = std::make_shared<CDxccDatabase>();
        loaded->LoadRecords(current);
        database = std::move(loaded);
        folder = current;
    }
    return database;
}
