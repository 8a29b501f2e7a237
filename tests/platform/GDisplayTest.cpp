// GDisplayTest.cpp -- the display's size and depth: the video mode the headless code sets, and the same numbers on the browser page.
#include "platform/GDisplay.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/GFiles.h"
#include "support/GHeadless.h"

namespace {

TEST(GDisplayTest, TheHeadlessVideoModeIsTheDisplays) {
    GHeadless::UseDummyDrivers();
    SDL_Surface* Display = GHeadless::StartVideo();
    ASSERT_NE(Display, nullptr) << SDL_GetError();
    EXPECT_EQ(Display->w, GDisplay::Width);
    EXPECT_EQ(Display->h, GDisplay::Height);
    EXPECT_EQ(Display->format->BitsPerPixel, GDisplay::Bits);
    SDL_Quit();
}

// The page sizes its picture and reads its frames back by the display's
// size, and its canvas is made that size: all three say GDisplay's numbers.
TEST(GDisplayTest, ThePageHasTheDisplaysSize) {
    const std::string Source = WENDRAKE_SOURCE_DIR;
    const std::string Fit = GFiles::Read(Source + "/web/page/fit.js");
    const std::string Page = GFiles::Read(Source + "/web/index.html");
    ASSERT_FALSE(Fit.empty());
    ASSERT_FALSE(Page.empty());
    std::smatch Found;
    ASSERT_TRUE(std::regex_search(Fit, Found, std::regex(R"(export const Width = (\d+);)")));
    EXPECT_EQ(std::stoi(Found[1]), GDisplay::Width);
    ASSERT_TRUE(std::regex_search(Fit, Found, std::regex(R"(export const Height = (\d+);)")));
    EXPECT_EQ(std::stoi(Found[1]), GDisplay::Height);
    ASSERT_TRUE(std::regex_search(Page, Found, std::regex(R"re(<canvas id="canvas" width="(\d+)" height="(\d+)")re")));
    EXPECT_EQ(std::stoi(Found[1]), GDisplay::Width);
    EXPECT_EQ(std::stoi(Found[2]), GDisplay::Height);
}

}  // namespace
