// GFirstFrame.cpp -- each arrow's first step from the first-frame box, tested with the game's own tile test.
#include "analysis/GFirstFrame.h"

#include "entity/GPlayer.h"
#include "world/GWorldLayout.h"

namespace {

// Whether any tile the box at world (x, y) tests is one of the world's.
bool MeetsTheWorld(GPlayer& player, GArea& area, int x, int y) {
    const GEntity::TileSpan Span = player.BoxTiles(x, y);
    for (int Row = Span.FirstRow; Row <= Span.LastRow; Row++) {
        for (int Col = Span.FirstCol; Col <= Span.LastCol; Col++) {
            if (area.GetTile(Col * TileSize, Row * TileSize) != nullptr) return true;
        }
    }
    return false;
}

}  // namespace

bool GFirstFrame::FirstLetThrough(GArea& area, Step& step) {
    GPlayer Player;
    Player.Width = GWorldLayout::PlayerFrameWidth;
    Player.Height = GWorldLayout::PlayerFrameHeight;
    constexpr int X0 = GWorldLayout::FirstFrameX, Y0 = GWorldLayout::FirstFrameY;
    // A step's world pixel is the view-origin position plus the offset 0,
    // truncated toward zero: a step of f pixels tests the box trunc(f) away.
    for (int Pixels = 0; Pixels <= LongestStep; Pixels++) {
        for (const Arrow A : {Arrow::Right, Arrow::Left, Arrow::Down, Arrow::Up}) {
            const int X = X0 + (A == Arrow::Right ? Pixels : A == Arrow::Left ? -Pixels
                                                                              : 0);
            const int Y = Y0 + (A == Arrow::Down ? Pixels : A == Arrow::Up ? -Pixels
                                                                           : 0);
            if (!Player.TilesAllow(area, X, Y) || !MeetsTheWorld(Player, area, X, Y)) continue;
            step.Held = A;
            step.Pixels = Pixels;
            step.X = X;
            step.Y = Y;
            return true;
        }
    }
    return false;
}

int GFirstFrame::StartUpMs(int pixels) {
    // 32 pixels a second of speed factor: 31.25 ms a pixel, rounded up.
    return (pixels * 1000 + 31) / 32;
}

const char* GFirstFrame::Name(Arrow arrow) {
    switch (arrow) {
    case Arrow::Right: return "Right";
    case Arrow::Left: return "Left";
    case Arrow::Down: return "Down";
    case Arrow::Up: return "Up";
    }
    return "";
}
