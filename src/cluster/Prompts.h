// Recognising the cluster's login and password prompts and answering them in the text.
#pragma once

#include <string>
#include <string_view>

namespace prompts {

// "login:", "Your callsign:" and the like, but not a last-login notice.
bool IsLoginPrompt(std::string_view line);
// The callsign put right after each prompt word the line contains.
std::string InsertCallsign(std::string line, std::string_view callsign);

enum class PasswordPrompt { None, AlreadyDefined, Asked };
PasswordPrompt ClassifyPasswordPrompt(std::string_view line);

}  // namespace prompts
