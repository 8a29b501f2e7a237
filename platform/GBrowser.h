// GBrowser.h -- what the game does differently when it runs in a web browser: a display in the canvas's byte order, presenting each frame to the page and handing it back control.
#ifndef WENDRAKE_PLATFORM_GBROWSER_H
#define WENDRAKE_PLATFORM_GBROWSER_H

struct SDL_Surface;

// In a browser the game runs on a thread of the page (a worker drawing into
// an OffscreenCanvas where the browser has one, else the page's own thread),
// which also delivers the keys and runs the page's scripts. SDL there is the
// classic library on its memory-only (dummy) video driver: the game draws
// into a surface in memory exactly as on the desktop, and this class hands
// each finished frame to the page, which puts it on its canvas as one
// picture. The display is kept in the byte order a canvas takes (R, G, B, A
// in memory), so that picture is the display's own memory, not a copy.
// A loop that never returns would freeze the tab, so after each flip the game
// pauses until the browser asks for its next frame (about 60 a second, at the
// display's pace), and then carries on where it was: the loop keeps its
// desktop shape. On the desktop none of this exists and the loop never waits.
//
// The page feeds the keys in through GBrowserKey (GBrowser.cpp), since the
// memory-only driver has no events of its own.
class GBrowser {
public:
#ifdef __EMSCRIPTEN__
    // Call right after SDL_SetVideoMode, before any image is converted to the
    // display's format: gives the 32-bit display the canvas's byte order, an
    // alpha byte the last.
    static void DisplayOpened(SDL_Surface* display);
    // Call on each image right after SDL_DisplayFormat: in the canvas's byte
    // order the display format carries alpha, which would make SDL blend the
    // image's blits (and ignore its colour key) instead of copying them; the
    // image is made a plain opaque one again.
    static void ImageConverted(SDL_Surface* image);
    // Call right after SDL_Flip. Gives the page the display's pixels, RGBA
    // (onFrameShown, if the page set one), then yields until the browser's
    // next animation frame.
    static void FrameShown();
#else
    // The desktop's display keeps SDL's own format, and its loop never yields.
    static void DisplayOpened(SDL_Surface*) {}
    static void ImageConverted(SDL_Surface*) {}
    static void FrameShown() {}
#endif
};

#endif
