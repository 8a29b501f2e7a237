// main.cpp -- wendrake-xclose: press a window's close button from outside, through the X server only.
//
// Usage: wendrake-xclose WINDOW-ID   (decimal, as xdotool prints it; the display comes from $DISPLAY)
//
// A window manager's close button does not destroy the window: it sends the
// client a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW and leaves
// the rest to the program. This does the same, so the game sees what a player
// clicking the button would make it see. Exit status 0 when the message was
// sent, 1 when the display or the window could not be reached.
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/GCommandLine.h"
#include "tests/support/XErrorNote.h"

int main(int argc, char* argv[]) {
    GCommandLine Line("wendrake-xclose",
                      "usage: wendrake-xclose WINDOW-ID\n"
                      "Asks window WINDOW-ID (decimal) on $DISPLAY to close, as its close button would.\n"
                      "  -h, --help  this text\n");
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    long long Id = 0;
    if (!GCommandLine::ParseNumber(Operands[0].c_str(), 1, 0xFFFFFFFFLL, &Id)) {
        return Line.UsageError("not a window id: " + Operands[0]);
    }

    Display* Dpy = XOpenDisplay(nullptr);
    if (Dpy == nullptr) {
        std::fprintf(stderr, "wendrake-xclose: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    XErrorNote::Program = "wendrake-xclose";
    XSetErrorHandler(XErrorNote::Handler);

    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = static_cast<Window>(Id);
    Event.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;

    // NoEventMask delivers the event to the window's own client, the one that
    // asked for WM_DELETE_WINDOW, whatever events it selected.
    const bool Sent = XSendEvent(Dpy, static_cast<Window>(Id), False, NoEventMask, &Event) != 0;
    XSync(Dpy, False);  // the message is on its way, and any error for it has arrived
    XCloseDisplay(Dpy);
    return Sent && !XErrorNote::Failed() ? 0 : 1;
}
