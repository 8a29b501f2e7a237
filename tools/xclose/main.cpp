// main.cpp -- wendrake-xclose: press a window's close button from outside, through the X server only.
//
// Usage: wendrake-xclose WINDOW-ID   (decimal or 0x hex; the display comes from $DISPLAY)
//
// A window manager's close button does not destroy the window: it sends the
// client a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW and leaves
// the rest to the program. This does the same, so the game sees what a player
// clicking the button would make it see. Exit status 0 when the message was
// sent, 1 when the display or the window could not be reached.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Failed = false;

// An X error (a bad window id, most likely) is reported and remembered
// instead of ending the program inside Xlib.
int NoteError(Display* Dpy, XErrorEvent* Error) {
    char Text[256];
    XGetErrorText(Dpy, Error->error_code, Text, sizeof Text);
    std::fprintf(stderr, "wendrake-xclose: X error: %s\n", Text);
    Failed = true;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wendrake-xclose WINDOW-ID\n");
        return 2;
    }
    char* End = nullptr;
    const unsigned long Id = std::strtoul(argv[1], &End, 0);
    if (End == argv[1] || *End != '\0' || Id == 0) {
        std::fprintf(stderr, "wendrake-xclose: not a window id: %s\n", argv[1]);
        return 2;
    }

    Display* Dpy = XOpenDisplay(nullptr);
    if (Dpy == nullptr) {
        std::fprintf(stderr, "wendrake-xclose: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(NoteError);

    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = static_cast<Window>(Id);
    Event.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;

    // NoEventMask delivers the event to the window's own client, the one that
    // asked for WM_DELETE_WINDOW, whatever events it selected.
    if (XSendEvent(Dpy, static_cast<Window>(Id), False, NoEventMask, &Event) == 0) Failed = true;
    XSync(Dpy, False);  // the message is on its way, and any error for it has arrived
    XCloseDisplay(Dpy);
    return Failed ? 1 : 0;
}
