// GDisplayTest.cpp -- the display's size and depth: the video mode the headless code sets, and the same numbers on the browser page.
#include "platform/GDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "support/GFiles.h"
#include "support/GHeadless.h"

namespace {

// The whole number written right after the first `key` in `text` at or after
// `from`, or -1 where there is none.
int NumberAfter(const std::string& text, const std::string& key, size_t from = 0) {
    const size_t At = text.find(key, from);
    if (At == std::string::npos) return -1;
    size_t End = At + key.size();
    int Number = 0, Digits = 0;
    for (; End < text.size() && text[End] >= '0' && text[End] <= '9' && Digits < 6; End++, Digits++)
        Number = Number * 10 + (text[End] - '0');
    return Digits > 0 ? Number : -1;
}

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
    EXPECT_EQ(NumberAfter(Fit, "export const Width = "), GDisplay::Width);
    EXPECT_EQ(NumberAfter(Fit, "export const Height = "), GDisplay::Height);
    const size_t Canvas = Page.find("<canvas id=\"canvas\"");
    ASSERT_NE(Canvas, std::string::npos);
    EXPECT_EQ(NumberAfter(Page, "width=\"", Canvas), GDisplay::Width);
    EXPECT_EQ(NumberAfter(Page, "height=\"", Canvas), GDisplay::Height);
}

}  // namespace
