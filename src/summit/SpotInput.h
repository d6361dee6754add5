// What the user types for a spot or an announcement, checked before anything is sent.
#pragma once

#include <QString>

namespace spot_input {

// One line of text: every run of control characters (line breaks, tabs and the like) becomes
// one blank, and the ends are trimmed. A pasted text of several lines so stays one command.
QString CleanLine(const QString& text);

// Letters and digits in parts joined by "/" ("EA8/DL1ABC/P"), 3 to 20 characters, with at
// least one letter and one digit.
bool IsPlausibleCallsign(const QString& callsign);

// A frequency in kHz as typed ("14025", "14025.5"): a decimal number from 100 kHz to
// 250 GHz.
bool IsFrequencyKHz(const QString& text);

// "1 character", "2 characters".
QString Characters(qsizetype count);
// What a post that does not fit is told: "The text is too long to post (N characters over)".
QString TooLongToPost(qsizetype over);

constexpr double kLowestKHz = 100.0;
constexpr double kHighestKHz = 250e6;
constexpr int kLongestCallsign = 20;
constexpr int kLongestFrequency = 12;
constexpr int kLongestComment = 100;
// The hand-over to the other pages holds at most this much.
constexpr int kLongestText = 1023;

}  // namespace spot_input
