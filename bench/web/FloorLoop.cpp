// FloorLoop.cpp -- the browser's floor: every frame, bare SDL blits of the tiles the game's first view shows, then the flip and the game's own yield.
//
// Runs on the game's page in place of the game (bench/web.sh), with the same
// world and the same link settings. It loads the world with the game's loader,
// then does only what no tile-by-tile drawing of that view can do without:
// one SDL_BlitSurface per visible tile from precomputed rectangles, SDL_Flip,
// and GBrowser::FrameShown, which tells the page and waits for the browser's
// next frame exactly as the game does. Starts like the game, exits -1 when
// the world does not load.
#include <SDL.h>

#include <vector>

#include "bench/VisibleBlits.h"
#include "platform/GBrowser.h"
#include "platform/GDisplay.h"
#include "world/GArea.h"
#include "world/GWorldLayout.h"

int main(int, char*[]) {
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) return -1;
    SDL_Surface* Display = SDL_SetVideoMode(GDisplay::Width, GDisplay::Height, GDisplay::Bits, GDisplay::Flags);
    if (Display == nullptr) return -1;
    GBrowser::DisplayOpened(Display);  // as the game does
    if (!theArea.Load(GWorldLayout::AreaFile)) return -1;

    const std::vector<Blit> Blits = VisibleBlits(theArea, 0, 0);  // the view at start-up: origin (0, 0)
    for (;;) {
        for (const Blit& B : Blits) {
            SDL_Rect Src = B.Src;  // SDL writes the clipped rectangles back
            SDL_Rect Dst = B.Dst;
            SDL_BlitSurface(theArea.Tileset, &Src, Display, &Dst);
        }
        SDL_Flip(Display);
        GBrowser::FrameShown();
    }
}
