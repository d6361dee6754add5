/*
 * Keeps one loaded database for the current program folder in a function-local static and hands
 * out shared pointers to it. A reload or a folder change swaps the held pointer. Anyone still
 * holding the old pointer keeps that database alive.
 */
#include "SharedDxccDatabase.h"

#include "CDxccDatabase.h"
#include "CountryDataNews.h"
#include "platform/ProgramFolder.h"

namespace {

// Used from the user-interface thread only, like everything that shows a lookup.
struct Shared {
    QString folder;
    std::shared_ptr<const CDxccDatabase> database;
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

std::shared_ptr<const CDxccDatabase> Load(const QString& folder) {
    auto loaded = std::make_shared<CDxccDatabase>();
    loaded->LoadRecords(folder);
    Shared& shared = TheShared();
    // Replacing the pointer drops only this reference to the previous database.
    shared.database = std::move(loaded);
    shared.folder = folder;
    return shared.database;
}

}  // namespace

std::shared_ptr<const CDxccDatabase> SharedDxccDatabase() {
    Shared& shared = TheShared();
    const QString current = platform::ProgramFolder();
    // The program folder is checked on every call, so a changed folder loads its own file before
    // it is shared.
    if (!shared.database || current != shared.folder) return Load(current);
    return shared.database;
}

std::shared_ptr<const CDxccDatabase> ReloadSharedDxccDatabase() {
    std::shared_ptr<const CDxccDatabase> database = Load(platform::ProgramFolder());
    // The signal is sent after the new copy is held, so a holder that then calls
    // SharedDxccDatabase gets that same copy.
    emit CountryDataNews::Instance().Replaced(database);
    return database;
}
