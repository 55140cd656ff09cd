// BackendChoice::choose: QUORVEL_UI names a screen, otherwise the first
// available one in order; anything else is one line for standard error.

#include "platform/backend/BackendChoice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// What the fake screens report; set by each row.
bool g_desktopAvailable = false;
bool g_terminalAvailable = false;

bool desktopAvailable()
{
    return g_desktopAvailable;
}

bool terminalAvailable()
{
    return g_terminalAvailable;
}

// The executable's order: desktop, terminal, then headless, which is never
// chosen unless named.
const std::array kOptions = {
    BackendOption{"desktop", &desktopAvailable, nullptr},
    BackendOption{"terminal", &terminalAvailable, nullptr},
    BackendOption{"headless", nullptr, nullptr},
};

struct ChoiceRow {
    const char* name;
    const char* requested;  // null: QUORVEL_UI unset
    bool desktop;
    bool terminal;
    const char* chosen;  // null: an error
};

TEST(BackendChoice, PicksTheNamedScreenOrTheFirstAvailable)
{
    const ChoiceRow rows[] = {
        {"desktop by name, not available", "desktop", false, false, "desktop"},
        {"terminal by name, not available", "terminal", false, false, "terminal"},
        {"headless by name", "headless", true, true, "headless"},
        {"terminal by name while desktop is available", "terminal", true, true, "terminal"},
        {"unset: desktop first", nullptr, true, true, "desktop"},
        {"unset: terminal when no display", nullptr, false, true, "terminal"},
        {"set but empty counts as unset", "", false, true, "terminal"},
        {"unset and nothing available", nullptr, false, false, nullptr},
        {"an unknown name, even with screens available", "bogus", true, true, nullptr},
        {"names are not prefixes", "desk", true, true, nullptr},
    };
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(row.name);
        g_desktopAvailable = row.desktop;
        g_terminalAvailable = row.terminal;
        const auto choice = BackendChoice::choose(row.requested, kOptions);
        if (row.chosen != nullptr) {
            ASSERT_TRUE(std::holds_alternative<const BackendOption*>(choice));
            EXPECT_STREQ(std::get<const BackendOption*>(choice)->name, row.chosen);
        } else {
            ASSERT_TRUE(std::holds_alternative<BackendChoiceError>(choice));
            const std::string& message = std::get<BackendChoiceError>(choice).message;
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
        }
    }
}

TEST(BackendChoice, AnUnknownNameIsQuotedWithEveryKnownName)
{
    const auto choice = BackendChoice::choose("bogus", kOptions);
    ASSERT_TRUE(std::holds_alternative<BackendChoiceError>(choice));
    const std::string& message = std::get<BackendChoiceError>(choice).message;
    for (const char* word : {"bogus", "desktop", "terminal", "headless"})
        EXPECT_NE(message.find(word), std::string::npos) << word << " missing from: " << message;
}

TEST(BackendChoice, NoScreenSaysHowToGetOne)
{
    g_desktopAvailable = false;
    g_terminalAvailable = false;
    const auto choice = BackendChoice::choose(nullptr, kOptions);
    ASSERT_TRUE(std::holds_alternative<BackendChoiceError>(choice));
    // The way out for scripted use is named, so that a CI log explains itself.
    EXPECT_NE(std::get<BackendChoiceError>(choice).message.find("QUORVEL_UI=headless"), std::string::npos);
}

}  // namespace
