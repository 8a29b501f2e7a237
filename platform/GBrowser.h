// GBrowser.h -- what the game does differently when it runs in a web browser: handing the browser back control once a frame.
#ifndef WENDRAKE_PLATFORM_GBROWSER_H
#define WENDRAKE_PLATFORM_GBROWSER_H

// In a browser the game runs on the page's one thread, which also delivers
// the keys, paints the canvas and runs the page. A loop that never returns
// would freeze the tab, so after each flip the game pauses until the browser
// asks for its next frame (about 60 a second, at the display's pace), and
// then carries on where it was: the loop keeps its desktop shape. On the
// desktop none of this exists and the loop never waits.
class GBrowser {
public:
#ifdef __EMSCRIPTEN__
    // Call right after SDL_Flip. Tells the page that a frame is on the canvas
    // (Module.onFrameShown, if the page set one), then yields until the
    // browser's next animation frame.
    static void FrameShown();
#else
    static void FrameShown() {}  // the desktop's loop never yields
#endif
};

#endif
