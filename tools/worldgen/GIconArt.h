// GIconArt.h -- the game's icon in each size a desktop asks for, cut from the ninja's standing frame.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GICONART_H
#define WENDRAKE_TOOLS_WORLDGEN_GICONART_H

#include <cstdint>
#include <vector>

#include "tools/worldgen/GCanvas.h"

// The first frame of the sprite sheet (standing, facing down), pure black
// being transparent as in the game and the shadow on the ground left out. Small icons show the head and shoulders,
// which still read at 16 pixels; larger ones the whole figure. Scaling is in
// integer arithmetic, so every byte depends only on the sheet.
class GIconArt {
public:
    // The square sizes of the desktop icons, pixels; 192 and 512 are also the
    // browser page's app icons (web/manifest.webmanifest).
    static constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 192, 512};
    // The window's icon, pixels square (what SDL 1.2 window managers expect).
    static constexpr int WindowSize = 32;

    // A side x side icon as 0xAARRGGBB, row-major, from `sheet`.
    static std::vector<uint32_t> Paint(const GCanvas& sheet, int side);
    // The same picture with no half-transparent pixels, for SDL: pure black
    // where it is see-through, never pure black where it is not.
    static GCanvas PaintKeyed(const GCanvas& sheet, int side);
};

#endif
