/*
 * Tests the prompt helpers on single lines of node text: telling a login prompt, putting the
 * callsign after it, sorting password prompts, spotting the node's own command prompt and reading
 * the notice that the same call has logged in elsewhere. Each test passes literal lines and
 * compares the result. Many cases are lines that only quote a prompt, such as other users' "de"
 * and "To ALL" lines, a sentence with a prompt word inside, or a spot; these must never count as a
 * prompt.
 */
#include <gtest/gtest.h>

#include <optional>

#include "cluster/Prompts.h"

using namespace prompts;

// The callsign goes straight after the colon, and any blank that followed the colon moves to after
// the call: "login: " becomes "login:Q1TEST ". Matching is case-sensitive and needs the prompt to
// end the line, so neither "LOGIN:" nor "Last login: Sun Dec 13" counts.
TEST(Prompts, LoginPromptRecognitionAndCallsignInsertion) {
    struct Case {
        std::string line;
        bool login;
        std::string shown;
    } cases[] = {
        {"login: ", true, "login:Q1TEST "},
        {"Your callsign:", true, "Your callsign:Q1TEST"},
        {"Please enter your call:", true, "Please enter your call:Q1TEST"},
        {"Callsign : ", true, "Callsign :Q1TEST "},
        {"Last login: Sun Dec 13", false, "Last login: Sun Dec 13"},
        {"LOGIN:", false, "LOGIN:"},
        // A prompt word inside a sentence asks nothing, and other users' lines never ask.
        {"Try the new node login:Q1ABC use your call", false, ""},
        {"To ALL de Q2ABC: new node, login:", false, ""},
        {"Q1TEST de Q2ABC: your call:", false, ""},
        {"DX de Q2ABC:     14025.0  Q1XYZ        login:", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLoginPrompt(c.line), c.login) << c.line;
        // Insertion is checked only for lines taken as login prompts; the empty expected texts of
        // the other cases are never compared.
        if (c.login) {
            EXPECT_EQ(InsertCallsign(c.line, "Q1TEST"), c.shown) << c.line;
        }
    }
}

// A blank before the colon still counts as asked. Text after the colon makes the line no prompt,
// except the "You have defined your Password" notice, which is classed on its own.
TEST(Prompts, PasswordPromptKinds) {
    EXPECT_EQ(ClassifyPasswordPrompt("password: "), PasswordPrompt::Asked);
    EXPECT_EQ(ClassifyPasswordPrompt("Password : "), PasswordPrompt::Asked);
    EXPECT_EQ(ClassifyPasswordPrompt("You have defined your Password: ok"),
              PasswordPrompt::AlreadyDefined);
    EXPECT_EQ(ClassifyPasswordPrompt("DX de K1ABC: 14025.0 JA1ABC"), PasswordPrompt::None);
    EXPECT_EQ(ClassifyPasswordPrompt("To ALL de Q2ABC: what is your password:"),
              PasswordPrompt::None);
    EXPECT_EQ(ClassifyPasswordPrompt("Your password: is it safe?"), PasswordPrompt::None);
}

// The node's prompt is the user's call, "de", the node, a date and a time, ending in '>' with an
// optional trailing blank. A sh/dx row that ends in "<spotter>" also ends in '>', yet it is no
// prompt.
TEST(Prompts, TheNodesCommandPrompt) {
    EXPECT_TRUE(IsNodePrompt("Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >"));
    EXPECT_TRUE(IsNodePrompt("Q1TEST de K1TTT-1 13-Dec 1015Z > "));
    EXPECT_FALSE(IsNodePrompt("  14025.0 K1ABC       13-Dec-2026 1353Z cw            <G4ABC>"));
    EXPECT_FALSE(IsNodePrompt("To ALL de Q2ABC: see <here>"));
    EXPECT_FALSE(IsNodePrompt("login: "));
}

// A call comes back only when the notice is the last thing sent, allowing trailing CR LF or bell
// characters, whether it follows other lines or sits glued to a node prompt. Quoted by another
// user, followed by more text, or without the closing words, it gives nullopt.
TEST(Prompts, TheNodesWordsForALoginElsewhere) {
    const std::string words =
        "Reconnected as Q1TEST-1 at 13-Dec-2026 1015Z, this instance is "
        "disconnected";
    struct Case {
        std::string text;  // what the node sent last before it closed
        std::optional<std::string> call;
    } cases[] = {
        {words + "\r\n", "Q1TEST-1"},
        {"Hello\r\n" + words, "Q1TEST-1"},
        {words + "\a\a", "Q1TEST-1"},
        {"Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >" + words + "\r\n\r\n", "Q1TEST-1"},
        // Someone's text that quotes it, or the words followed by more.
        {"Q1TEST de Q2ABC: " + words + "\r\n", std::nullopt},
        {"Q1TEST de Q2ABC: see >" + words + "\r\n", std::nullopt},
        {"To ALL de Q2ABC: " + words + "\r\n", std::nullopt},
        {words + "\r\nbye\r\n", std::nullopt},
        {"Reconnected as Q1TEST at 1015Z\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReconnectedElsewhere(c.text), c.call) << c.text;
}
