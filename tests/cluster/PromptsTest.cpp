#include <gtest/gtest.h>

#include "cluster/Prompts.h"

using namespace prompts;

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLoginPrompt(c.line), c.login) << c.line;
        if (c.login) {
            EXPECT_EQ(InsertCallsign(c.line, "Q1TEST"), c.shown) << c.line;
        }
    }
}

TEST(Prompts, PasswordPromptKinds) {
    EXPECT_EQ(ClassifyPasswordPrompt("password: "), PasswordPrompt::Asked);
    EXPECT_EQ(ClassifyPasswordPrompt("Password : "), PasswordPrompt::Asked);
    EXPECT_EQ(ClassifyPasswordPrompt("You have defined your Password: ok"),
              PasswordPrompt::AlreadyDefined);
    EXPECT_EQ(ClassifyPasswordPrompt("DX de K1ABC: 14025.0 JA1ABC"), PasswordPrompt::None);
}
