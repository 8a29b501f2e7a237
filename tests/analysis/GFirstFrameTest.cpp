// GFirstFrameTest.cpp -- which arrow's first step from the first-frame box the world lets through, on one-map worlds drawn as text.
#include "analysis/GFirstFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/GArea.h"
#include "world/GMap.h"

namespace {

// A one-map world, one character a tile: '#' blocking, anything else open
// ground; rows shorter than the map, and missing rows, block.
GArea MakeWorld(const std::vector<std::string>& rows) {
    GArea Area;
    Area.Size = 1;
    Area.Maps.assign(1, GMap());
    for (int Row = 0; Row < MapTiles; Row++) {
        for (int Col = 0; Col < MapTiles; Col++) {
            const bool Open = Row < static_cast<int>(rows.size()) && Col < static_cast<int>(rows[Row].size()) && rows[Row][Col] != '#';
            Area.Maps[0].Tiles.push_back(GTile{1, Open ? TileKindOrdinary : TileKindBlocking});
        }
    }
    return Area;
}

// The box (64 x 75 pixels at world (0, 0)) covers tile columns 0 to 3 and
// rows 0 to 4; a step of f pixels tests the box f pixels away, tiles
// divided toward zero. Where only the box's last row or column still lies
// on the world, that row or column alone decides.
TEST(GFirstFrame, TheShortestStepLetThroughThatMeetsTheWorld) {
    using A = GFirstFrame::Arrow;
    const std::string Open(40, '.');
    const struct {
        const char* Name;
        std::vector<std::string> Rows;
        bool LetThrough;
        A Held;
        int Pixels, X, Y;
    } Cases[] = {
        {"all open: the box itself", std::vector<std::string>(40, Open), true, A::Right, 0, 0, 0},
        {"top row and left column blocking: held", [] {
             std::vector<std::string> R(40, "#" + std::string(39, '.'));
             R[0] = std::string(40, '#');
             return R;
         }(),
         false, A::Right, 0, 0, 0},
        {"all blocking but the top row: up, until only row 0 is on the world", {Open}, true, A::Up, 59, 0, -59},
        // Off the left edge the game's tile test reads the row above's last
        // tiles (positions divided toward zero), so those are open too.
        {"all blocking but the left column and the last three: left, until only column 0 is", std::vector<std::string>(40, "." + std::string(36, '#') + "..."), true, A::Left, 48, -48, 0},
        {"open from column 4 on: right, until columns 0 to 3 are behind", std::vector<std::string>(40, "####" + std::string(36, '.')), true, A::Right, 64, 64, 0},
        {"open from row 5 on: down", [] {
             std::vector<std::string> R(40, std::string(40, '.'));
             for (int I = 0; I < 5; I++) R[I] = std::string(40, '#');
             return R;
         }(),
         true, A::Down, 80, 0, 80},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        GArea Area = MakeWorld(C.Rows);
        GFirstFrame::Step S;
        ASSERT_EQ(GFirstFrame::FirstLetThrough(Area, S), C.LetThrough);
        if (!C.LetThrough) continue;
        EXPECT_EQ(S.Held, C.Held);
        EXPECT_EQ(S.Pixels, C.Pixels);
        EXPECT_EQ(S.X, C.X);
        EXPECT_EQ(S.Y, C.Y);
    }
}

}  // namespace
