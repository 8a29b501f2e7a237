// XErrorNote.h -- for the window test's X clients: an X error is reported and remembered instead of ending the program inside Xlib.
#ifndef WENDRAKE_TESTS_SUPPORT_XERRORNOTE_H
#define WENDRAKE_TESTS_SUPPORT_XERRORNOTE_H

#include <X11/Xlib.h>

#include <cstdio>

// Install with XSetErrorHandler(XErrorNote::Handler) after setting Program;
// Failed() then says whether any request came back with an error (a bad
// window id, most likely).
class XErrorNote {
public:
    static inline const char* Program = "";  ///< names the program in its messages

    static int Handler(Display* Dpy, XErrorEvent* Error) {
        char Text[256];
        XGetErrorText(Dpy, Error->error_code, Text, sizeof Text);
        std::fprintf(stderr, "%s: X error: %s\n", Program, Text);
        Noted = true;
        return 0;
    }
    static bool Failed() { return Noted; }

private:
    static inline bool Noted = false;
};

#endif
