// VisibleBlits.h -- the tile blits a view of the world needs: the floor that the game's drawing is measured against, on the desktop and in the browser.
#ifndef WENDRAKE_BENCH_VISIBLEBLITS_H
#define WENDRAKE_BENCH_VISIBLEBLITS_H

#include <SDL.h>

#include <vector>

#include "world/GArea.h"

// One tile's blit from the tileset onto the display.
struct Blit {
    SDL_Rect Src;  // tileset pixels
    SDL_Rect Dst;  // display pixels
};

// Every drawn tile that lies at least partly on the display when the view
// origin is (viewX, viewY), world pixels: the blits no tile-by-tile drawing
// can do without.
std::vector<Blit> VisibleBlits(GArea& area, int viewX, int viewY);

#endif
