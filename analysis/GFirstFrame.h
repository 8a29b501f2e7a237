// GFirstFrame.h -- where an arrow held through a slow start carries the game's very first movement test, and whether the world refuses it there.
#ifndef WENDRAKE_ANALYSIS_GFIRSTFRAME_H
#define WENDRAKE_ANALYSIS_GFIRSTFRAME_H

#include "world/GArea.h"

// The game's very first movement test is made before the camera has a
// target, at the untargeted offsets (0, 0): the player's box is tested at the
// first-frame box (GWorldLayout::FirstFrameX, Y) moved one step, and a step is
// one speed factor, the whole start-up's (GFrameTimer: 1 pixel for every
// 31.25 ms). Where that first step is refused, the speed on its axis drops
// to 0 and every later step of the frame tests the same box again, so the
// player stays at its start; where it is let through, the player is carried
// as far as the frame's move, into whatever lies there in the real view. An
// arrow's first step is all that decides, so a world holds the player through
// a start-up when, for each arrow, the box one step from the first-frame box
// is refused by the game's own tile test (GEntity::TilesAllow), or meets no
// tile at all (wholly outside the world, where nothing in the data can stop
// it: above the world from a step of 90 pixels, left of it from 703).
//
// World pixels throughout; start-ups in milliseconds.
class GFirstFrame {
public:
    enum class Arrow { Right,
                       Left,
                       Down,
                       Up };

    // The longest first step looked at, pixels: that of a start-up of just
    // under 20 s. A closed world (its outermost ring blocking) holds every
    // arrow's first step up to it that meets the world; so does one whose
    // first map's top row and left column block.
    static constexpr int LongestStep = 639;

    // The first step an arrow held through a start-up takes, of those up to
    // LongestStep pixels, that `area` lets through while its box meets the
    // world: the shortest, and of one length Right, Left, Down, then Up.
    struct Step {
        Arrow Held = Arrow::Right;
        int Pixels = 0;    ///< its length: 0 for the first-frame box itself
        int X = 0, Y = 0;  ///< the box's top-left
    };
    // False when the world holds every one of them.
    static bool FirstLetThrough(GArea& area, Step& step);

    // The shortest start-up, ms, whose first step is `pixels` long.
    static int StartUpMs(int pixels);
    // "Right", "Left", "Down", "Up".
    static const char* Name(Arrow arrow);
};

#endif
