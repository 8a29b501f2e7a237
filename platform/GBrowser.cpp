// GBrowser.cpp -- the browser build's frame hand-over, once-a-frame yield and key input (built with Emscripten only; empty on the desktop).
#include "platform/GBrowser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <vector>

namespace {

// Resolves when the browser is about to paint its next frame. Built with
// ASYNCIFY, the calling C++ stack is saved while the promise is pending and
// restored afterwards, so the frame loop simply returns from this call. A
// page that stops the game (the stop() of startGame in web/page.js) sets
// `stopped`, and the promise then never resolves: the game stays where it is
// and is let go of.
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) {
        requestAnimationFrame(function() { if (!Module['stopped']) resolve(); });
    });
});

// Hands the page the frame: w x h RGBA pixels at `rgba` in the game's memory,
// as an ImageData over that memory (made again only when the memory moved or
// grew), ready for one putImageData.
EM_JS(void, TellPageFrameShown, (const unsigned char* rgba, int w, int h), {
    var image = Module['frameImage'];
    if (!image || image.data.buffer != HEAPU8.buffer || image.data.byteOffset != rgba) {
        image = Module['frameImage'] = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    }
    if (Module['onFrameShown']) Module['onFrameShown'](image);
});

// The display in the byte order a canvas takes (R, G, B, A), alpha opaque.
std::vector<Uint32> Rgba;

void CopyDisplayAsRgba(const SDL_Surface* display) {
    const SDL_PixelFormat* F = display->format;
    Rgba.resize(static_cast<size_t>(display->w) * display->h);
    Uint32* Out = Rgba.data();
    // The memory-only driver's 32-bit display is 0x00RRGGBB: swapping the
    // outer bytes is all it takes (the usual case, done without the shifts
    // read from the format).
    const bool Xrgb = F->Rshift == 16 && F->Gshift == 8 && F->Bshift == 0;
    for (int Y = 0; Y < display->h; Y++) {
        const Uint32* Row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(display->pixels) + Y * display->pitch);
        if (Xrgb) {
            for (int X = 0; X < display->w; X++) {
                const Uint32 P = Row[X];
                *Out++ = ((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16) | 0xFF000000u;
            }
            continue;
        }
        for (int X = 0; X < display->w; X++) {
            const Uint32 P = Row[X];
            // Little-endian memory: R is the lowest byte of the word.
            *Out++ = ((P >> F->Rshift) & 0xFF) | (((P >> F->Gshift) & 0xFF) << 8) | (((P >> F->Bshift) & 0xFF) << 16) |
                     0xFF000000u;
        }
    }
}

}  // namespace

void GBrowser::FrameShown() {
    const SDL_Surface* Display = SDL_GetVideoSurface();
    // The game's display is 32 bits a pixel (Wendrake::DisplayBits).
    if (Display != nullptr && Display->format->BytesPerPixel == 4) {
        CopyDisplayAsRgba(Display);
        TellPageFrameShown(reinterpret_cast<const unsigned char*>(Rgba.data()), Display->w, Display->h);
    }
    WaitForAnimationFrame();
}

// The page's keys: `sym` an SDLKey (SDLK_LEFT is 276, UP 273, RIGHT 275, DOWN
// 274), `pressed` 1 for down, 0 for up. Queued as SDL's own key events, which
// the game polls as on the desktop; 0 when queued, -1 when SDL is not running
// (the key is dropped, as a desktop window without the focus drops it).
extern "C" EMSCRIPTEN_KEEPALIVE int GBrowserKey(int sym, int pressed) {
    SDL_Event Event;
    SDL_memset(&Event, 0, sizeof Event);
    Event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    Event.key.keysym.sym = static_cast<SDLKey>(sym);
    return SDL_PushEvent(&Event);
}

#endif
