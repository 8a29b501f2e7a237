// GBrowser.h -- what the game does differently when it runs in a web browser: presenting each frame to the page and handing it back control.
#ifndef WENDRAKE_PLATFORM_GBROWSER_H
#define WENDRAKE_PLATFORM_GBROWSER_H

// In a browser the game runs on the page's one thread, which also delivers
// the keys, paints the canvas and runs the page. SDL there is the classic
// library on its memory-only (dummy) video driver: the game draws into a
// surface in memory exactly as on the desktop, and this class hands each
// finished frame to the page, which puts it on its canvas as one picture.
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
    // Call right after SDL_Flip. Gives the page the display's pixels as RGBA
    // (onFrameShown, if the page set one), then yields until the browser's
    // next animation frame.
    static void FrameShown();
#else
    static void FrameShown() {}  // the desktop's loop never yields
#endif
};

#endif
