/*
 * Keeps the search dialog's text and its five list indexes as values under the DXSummit key, one
 * value name per List entry in the same order. Load leaves everything empty when the key is
 * missing, and an index that cannot be read stays nullopt. Save tries every write even after one
 * fails and reports whether all of them succeeded.
 */
#include "SummitSearchChoices.h"

#include <algorithm>

#include "platform/Registry.h"

namespace {
const QString kText = QStringLiteral("LastSummitSearchText");
const QString kIndexNames[SummitSearchChoices::kListCount] = {
    QStringLiteral("LastSummitSelectedObject"), QStringLiteral("LastSummitSelectedYear"),
    QStringLiteral("LastSummitSelectedBand"), QStringLiteral("LastSummitSelectedMode"),
    QStringLiteral("LastSummitSelectedCount")};
}  // namespace

SummitSearchChoices SummitSearchChoices::Load() {
    SummitSearchChoices choices;
    auto key = platform::RegistryKey::Open(platform::kSummitKey);
    if (!key) return choices;
    // The text is read up to kLongestText (63), the same limit Save cuts to.
    if (auto text = key->ReadString(kText, kLongestText)) choices.text = *text;
    for (int i = 0; i < kListCount; ++i) choices.indexes[i] = key->ReadDword(kIndexNames[i]);
    return choices;
}

bool SummitSearchChoices::Save() const {
    auto key = platform::RegistryKey::Create(platform::kSummitKey);
    if (!key) return false;
    bool ok = key->WriteString(kText, text.left(kLongestText));
    for (int i = 0; i < kListCount; ++i)
        ok = key->WriteDword(kIndexNames[i], indexes[i].value_or(0)) && ok;
    return ok;
}
