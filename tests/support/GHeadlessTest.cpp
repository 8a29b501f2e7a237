// GHeadlessTest.cpp -- the dummy drivers: forced for the tests, or only where the user chose none, as the tools ask.
#include "support/GHeadless.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

TEST(GHeadlessTest, TheDummyDriversReplaceAChoiceOnlyWhenAskedTo) {
    const char* Names[] = {"SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER", "SDL_AUDIODRIVER"};
    for (const char* Name : Names) setenv(Name, "x11", 1);
    GHeadless::UseDummyDrivers(false);  // a user's choice, for a user's tool
    for (const char* Name : Names) EXPECT_STREQ(std::getenv(Name), "x11") << Name;
    for (const char* Name : Names) unsetenv(Name);
    GHeadless::UseDummyDrivers(false);
    for (const char* Name : Names) EXPECT_STREQ(std::getenv(Name), "dummy") << Name;
    for (const char* Name : Names) setenv(Name, "x11", 1);
    GHeadless::UseDummyDrivers();  // the tests' own: whatever was chosen
    for (const char* Name : Names) EXPECT_STREQ(std::getenv(Name), "dummy") << Name;
}

}  // namespace
