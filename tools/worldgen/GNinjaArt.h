// GNinjaArt.h -- paints the player's sprite sheet: a ninja walking in four directions.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GNINJAART_H
#define WENDRAKE_TOOLS_WORLDGEN_GNINJAART_H

#include <cstdint>

#include "tools/worldgen/GCanvas.h"

// 8 columns x 4 rows of 64 x 75 pixel frames (512 x 300). Rows face down,
// left, right, up; columns are the walk cycle, column 0 the standing pose.
// Pure black is the background only: every pixel of the figure, its outline
// included, is some other colour, so none of it turns transparent in the game.
class GNinjaArt {
public:
    static constexpr int FrameWidth = 64;   // pixels
    static constexpr int FrameHeight = 75;  // pixels
    static constexpr int Frames = 8;        // columns: the walk cycle
    static constexpr int Facings = 4;       // rows: down, left, right, up
    // The shadow on the ground under the figure, every other pixel of an
    // ellipse at the frame's foot: nearly black, not the transparent black.
    static constexpr uint32_t ShadowColour = 0x100C14;

    static GCanvas Paint();
};

#endif
