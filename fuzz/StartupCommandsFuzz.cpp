// The start-up commands file (url/startup.txt), which the user may edit by hand: no command
// that comes out of it holds a control character, and what is written back reads the same.
#include <QString>
#include <cstdint>

#include "cluster/StartupCommands.h"

namespace {

// A name the file can carry: a comment mark in front or a control character would change
// what its line means when read back.
bool Storable(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('#')) &&
           !startup_commands::HoldsControlCharacter(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<int> refused;
    const auto commands = startup_commands::Parse(text, &refused);

    for (int i = 0; i < refused.size(); ++i)
        if (refused[i] < 1 || (i > 0 && refused[i] <= refused[i - 1])) __builtin_trap();
    std::map<QString, QStringList> storable;
    for (const auto& [name, list] : commands) {
        if (name.contains(QLatin1Char(':')) || name != name.trimmed()) __builtin_trap();
        for (const QString& command : list)
            if (command.isEmpty() || command != command.trimmed() ||
                startup_commands::HoldsControlCharacter(command))
                __builtin_trap();
        if (Storable(name)) storable[name] = list;
    }

    // Written and read back: the same commands, none refused.
    QList<int> refusedAgain;
    if (startup_commands::Parse(startup_commands::Format(storable), &refusedAgain) != storable ||
        !refusedAgain.isEmpty())
        __builtin_trap();
    return 0;
}
