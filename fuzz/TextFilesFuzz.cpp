// The small text files the user may edit by hand: clusters.txt, pwl.txt, bogus.txt,
// summit.txt, and the stored frequency ranges of the band filter.
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "cluster/ClusterList.h"
#include "cluster/PasswordList.h"
#include "spots/BogusList.h"
#include "spots/DxSpot.h"
#include "spots/SpotFilterSettings.h"
#include "summit/SummitUrlList.h"

// Writes the fuzz input to a scratch file, then reads that file as the cluster list, password
// list, bogus list and summit list. It also parses the input as a frequency range and as a spot
// line, and traps whenever a result breaks a rule the checks below require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::WriteScratchFile(data, size);
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    for (const ClusterEntry& entry : cluster_list::Read(path)) {
        password_list::Lookup(path, entry.name);
        // Every cluster entry read from the file must format back to a line of at least 42
        // characters.
        if (cluster_list::FormatLine(entry).size() < 42) __builtin_trap();
    }
    password_list::Lookup(path, text.left(20));
    const QStringList stored = password_list::Names(path);
    for (const QString& name : stored) password_list::Lookup(path, name, stored);
    for (const std::string& fragment : LoadBogusList(path))
        if (fragment.empty() || fragment.size() > 15) __builtin_trap();
    SummitUrlList::Load(path);

    const FrequencyRange range = ParseRangeValue(text.left(255));
    // The range parser sees at most the first 255 characters, and its start must not lie above its
    // end.
    if (range.fromKHz > range.toKHz) __builtin_trap();
    DxSpot::FromLine(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
