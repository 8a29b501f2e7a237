// GBrowser.cpp -- the browser build's once-a-frame yield (built with Emscripten only; empty on the desktop).
#include "platform/GBrowser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Resolves when the browser is about to paint its next frame. Built with
// ASYNCIFY, the calling C++ stack is saved while the promise is pending and
// restored afterwards, so the frame loop simply returns from this call.
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});

// The page's hook: it learns of the first frame (the game is running) and can
// count frames for tests and measurements.
EM_JS(void, TellPageFrameShown, (), {
    if (Module['onFrameShown']) Module['onFrameShown']();
});

}  // namespace

void GBrowser::FrameShown() {
    TellPageFrameShown();
    WaitForAnimationFrame();
}

#endif
