// Recognising the cluster's login and password prompts and answering them in the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace prompts {

// "login:", "Your callsign:" and the like at the end of the line, but not a last-login
// notice, and never in a line that another user wrote (announcement, talk, spot).
bool IsLoginPrompt(std::string_view line);
// The callsign put right after each prompt word the line contains.
std::string InsertCallsign(std::string line, std::string_view callsign);

enum class PasswordPrompt { None, AlreadyDefined, Asked };
// A password prompt ends the line and is not in another user's line.
PasswordPrompt ClassifyPasswordPrompt(std::string_view line);

// An announcement, a talk or a spot: text that came from another user through the node.
bool FromAnotherUser(std::string_view line);
// The node's command prompt, as "Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >": the
// node has finished logging the user in.
bool IsNodePrompt(std::string_view line);
// The node's last words before it closed, when they say that the same call logged in
// elsewhere ("Reconnected as Q1TEST at ..., this instance is disconnected"): the call named.
// Only the node's own line counts, never a user's text that quotes it.
std::optional<std::string> ReconnectedElsewhere(std::string_view receivedText);

}  // namespace prompts
