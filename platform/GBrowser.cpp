// GBrowser.cpp -- the browser build's display format, frame hand-over, once-a-frame yield and key input (built with Emscripten only; empty on the desktop).
#include "platform/GBrowser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

namespace {

// Resolves when the browser is about to paint its next frame (in a worker
// without requestAnimationFrame, after a 60th of a second). Built with
// ASYNCIFY, the calling C++ stack is saved while the promise is pending and
// restored afterwards, so the frame loop simply returns from this call. A
// page that stops the game (the stop() of web/page/game.js) sets `stopped`,
// and the promise then never resolves: the game stays where it is and is let
// go of.
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) {
        var next = typeof requestAnimationFrame == 'function' ? requestAnimationFrame
                                                              : function(call) { setTimeout(call, 1000 / 60); };
        next(function() { if (!Module['stopped']) resolve(); });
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

// The canvas's byte order in a little-endian 32-bit word: R lowest, A highest.
constexpr Uint32 RedMask = 0x000000FF;
constexpr Uint32 GreenMask = 0x0000FF00;
constexpr Uint32 BlueMask = 0x00FF0000;
constexpr Uint32 AlphaMask = 0xFF000000;

bool IsCanvasOrder(const SDL_PixelFormat* F) {
    return F->BytesPerPixel == 4 && F->Rmask == RedMask && F->Gmask == GreenMask && F->Bmask == BlueMask &&
           F->Amask == AlphaMask;
}

}  // namespace

// The memory-only driver makes its 32-bit display 0x00RRGGBB and never looks
// at the format again: nothing but the game and this class reads the pixels.
// Giving the display the format of a surface SDL makes in the canvas's order
// (SDL works out its shifts and losses) before anything is converted to it
// makes every image SDL_DisplayFormat converts, and so every blit, land in
// that order. The display's memory stays as the driver made it, all zero:
// pixels nothing ever covers are black with an alpha of 0, which the page's
// opaque canvas shows as black, as on the desktop (and a browser whose
// canvas keeps its alpha shows the page's black behind it).
void GBrowser::DisplayOpened(SDL_Surface* display) {
    if (display == nullptr || display->format->BytesPerPixel != 4) return;
    SDL_Surface* Probe = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, RedMask, GreenMask, BlueMask, AlphaMask);
    if (Probe == nullptr) return;
    *display->format = *Probe->format;  // a 32-bit format has no palette to share
    SDL_FreeSurface(Probe);
}

// SDL_DisplayFormat gives a surface of the display's format, and SDL marks a
// surface whose format has an alpha mask as alpha-blended. The game's images
// are opaque (black is see-through through the colour key alone): the mark
// comes off, so that their blits copy, keyed, as on the desktop. The
// conversion already wrote every pixel's alpha opaque (SDL gives a source
// without alpha its opaque alpha).
void GBrowser::ImageConverted(SDL_Surface* image) {
    if (image != nullptr && IsCanvasOrder(image->format)) SDL_SetAlpha(image, 0, SDL_ALPHA_OPAQUE);
}

void GBrowser::FrameShown() {
    const SDL_Surface* Display = SDL_GetVideoSurface();
    // DisplayOpened gave the display the canvas's order; its rows lie end to
    // end (the memory-only driver's pitch is the width's 4 bytes a pixel).
    if (Display != nullptr && IsCanvasOrder(Display->format) && Display->pitch == Display->w * 4) {
        TellPageFrameShown(static_cast<const unsigned char*>(Display->pixels), Display->w, Display->h);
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
