// main.cpp -- wendrake-xicon: reads a window's icon back from the X server and checks it against the bitmap it was drawn from, black see-through.
//
// Usage: wendrake-xicon WINDOW-ID BITMAP   (window id in decimal, as xdotool prints it; the display from $DISPLAY)
//
// A window manager finds a program's icon in one of two places, and the two
// SDL 1.2s use one each: the classic library sets WM_HINTS (a pixmap in the
// screen's depth and a one-bit mask of the pixels to show), the compatibility
// layer _NET_WM_ICON (32-bit ARGB pixels). Whichever the window has, every
// pixel must show where the bitmap's pixel is not black, in the bitmap's
// colour, and be see-through where it is black. Prints what it found; exit
// status 0 when the icon is there and right, 1 when it is missing or wrong
// or the window cannot be read, 2 on a usage error.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/GCommandLine.h"
#include "tests/support/XErrorNote.h"
#include "support/GPixels.h"

namespace {

// One icon pixel: shown or not, and its colour (0xRRGGBB) when shown.
struct IconPixel {
    bool Shown;
    Uint32 Rgb;
};

struct Icon {
    std::string Where;  // which property held it
    int W = 0, H = 0;
    std::vector<IconPixel> Pixels;  // row-major
};

// _NET_WM_ICON: width, height, then ARGB pixels, one CARDINAL (a long to
// Xlib) each; several sizes may follow one another, the first is taken.
bool ReadNetIcon(Display* Dpy, Window Win, Icon& icon) {
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    const Atom NetIcon = XInternAtom(Dpy, "_NET_WM_ICON", False);
    if (XGetWindowProperty(Dpy, Win, NetIcon, 0, 1L << 22, False, XA_CARDINAL, &Type, &Format, &Count, &After,
                           &Data) != Success) {
        return false;
    }
    const long* V = reinterpret_cast<const long*>(Data);
    const bool Ok = Type == XA_CARDINAL && Format == 32 && Count >= 2 && V[0] > 0 && V[1] > 0 &&
                    static_cast<unsigned long>(V[0] * V[1]) <= Count - 2;
    if (Ok) {
        icon.Where = "_NET_WM_ICON";
        icon.W = static_cast<int>(V[0]);
        icon.H = static_cast<int>(V[1]);
        for (long I = 0; I < V[0] * V[1]; I++) {
            const unsigned long Argb = static_cast<unsigned long>(V[2 + I]);
            icon.Pixels.push_back({((Argb >> 24) & 0xFF) != 0, static_cast<Uint32>(Argb & 0xFFFFFF)});
        }
    }
    if (Data != nullptr) XFree(Data);
    return Ok;
}

// The right shift that brings a TrueColor mask's lowest bit to bit 0.
int ShiftOf(unsigned long mask) {
    int Shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        Shift++;
    }
    return Shift;
}

// WM_HINTS: the icon pixmap in the screen's depth (a TrueColor screen here,
// as Xvfb's is) and the mask that says which of its pixels show.
bool ReadHintsIcon(Display* Dpy, Window Win, Icon& icon) {
    XWMHints* Hints = XGetWMHints(Dpy, Win);
    if (Hints == nullptr) return false;
    const bool HasPixmap = (Hints->flags & IconPixmapHint) != 0;
    const Pixmap Picture = Hints->icon_pixmap;
    const Pixmap Mask = (Hints->flags & IconMaskHint) != 0 ? Hints->icon_mask : None;
    XFree(Hints);
    if (!HasPixmap) return false;

    Window Root;
    int X = 0, Y = 0;
    unsigned int W = 0, H = 0, Border = 0, Depth = 0;
    if (XGetGeometry(Dpy, Picture, &Root, &X, &Y, &W, &H, &Border, &Depth) == 0) return false;
    XImage* Colours = XGetImage(Dpy, Picture, 0, 0, W, H, AllPlanes, ZPixmap);
    XImage* Shows = Mask != None ? XGetImage(Dpy, Mask, 0, 0, W, H, 1, XYPixmap) : nullptr;
    if (Colours == nullptr) return false;
    const Visual* V = DefaultVisual(Dpy, DefaultScreen(Dpy));
    icon.Where = Mask != None ? "WM_HINTS (pixmap and mask)" : "WM_HINTS (pixmap, no mask)";
    icon.W = static_cast<int>(W);
    icon.H = static_cast<int>(H);
    for (unsigned int Row = 0; Row < H; Row++) {
        for (unsigned int Col = 0; Col < W; Col++) {
            const unsigned long P = XGetPixel(Colours, static_cast<int>(Col), static_cast<int>(Row));
            const Uint32 R = static_cast<Uint32>((P & V->red_mask) >> ShiftOf(V->red_mask));
            const Uint32 G = static_cast<Uint32>((P & V->green_mask) >> ShiftOf(V->green_mask));
            const Uint32 B = static_cast<Uint32>((P & V->blue_mask) >> ShiftOf(V->blue_mask));
            const bool Shown = Shows == nullptr || XGetPixel(Shows, static_cast<int>(Col), static_cast<int>(Row)) != 0;
            icon.Pixels.push_back({Shown, (R << 16) | (G << 8) | B});
        }
    }
    XDestroyImage(Colours);
    if (Shows != nullptr) XDestroyImage(Shows);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    GCommandLine Line("wendrake-xicon",
                      "usage: wendrake-xicon WINDOW-ID BITMAP\n"
                      "Checks the icon of window WINDOW-ID (decimal) on $DISPLAY against BITMAP: shown in its\n"
                      "colours where it is not black, see-through where it is.\n"
                      "  -h, --help  this text\n");
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 2, 2, Operands)) return Line.ExitCode();
    long long Id = 0;
    if (!GCommandLine::ParseNumber(Operands[0].c_str(), 1, 0xFFFFFFFFLL, &Id)) {
        return Line.UsageError("not a window id: " + Operands[0]);
    }
    SDL_Surface* Bitmap = SDL_LoadBMP(Operands[1].c_str());
    if (Bitmap == nullptr) {
        std::fprintf(stderr, "wendrake-xicon: cannot load %s: %s\n", Operands[1].c_str(), SDL_GetError());
        return 1;
    }

    Display* Dpy = XOpenDisplay(nullptr);
    if (Dpy == nullptr) {
        std::fprintf(stderr, "wendrake-xicon: cannot open display %s\n", XDisplayName(nullptr));
        SDL_FreeSurface(Bitmap);
        return 1;
    }
    XErrorNote::Program = "wendrake-xicon";
    XSetErrorHandler(XErrorNote::Handler);
    const Window Win = static_cast<Window>(Id);
    Icon Found;
    const bool Have = ReadNetIcon(Dpy, Win, Found) || ReadHintsIcon(Dpy, Win, Found);
    XCloseDisplay(Dpy);

    int Result = 0;
    if (XErrorNote::Failed() || !Have) {
        std::printf("no icon: the window has neither _NET_WM_ICON nor an icon pixmap in WM_HINTS\n");
        Result = 1;
    } else if (Found.W != Bitmap->w || Found.H != Bitmap->h) {
        std::printf("the icon in %s is %d x %d, the bitmap %d x %d\n", Found.Where.c_str(), Found.W, Found.H, Bitmap->w,
                    Bitmap->h);
        Result = 1;
    } else {
        int SeeThrough = 0, Wrong = 0;
        for (int Y = 0; Y < Found.H; Y++) {
            for (int X = 0; X < Found.W; X++) {
                const IconPixel& P = Found.Pixels[static_cast<size_t>(Y) * Found.W + X];
                const Uint32 Want = GPixels::Get(Bitmap, X, Y);
                const bool Right = Want == 0 ? !P.Shown : P.Shown && P.Rgb == Want;
                if (!P.Shown) SeeThrough++;
                if (!Right && Wrong++ < 3) {
                    std::printf("pixel (%d, %d) of the icon in %s is %s 0x%06X; the bitmap's is 0x%06X\n", X, Y,
                                Found.Where.c_str(), P.Shown ? "shown as" : "see-through, over", P.Rgb, Want);
                }
            }
        }
        if (Wrong > 0) {
            std::printf("%d of %d pixels wrong\n", Wrong, Found.W * Found.H);
            Result = 1;
        } else {
            std::printf("the icon in %s is the bitmap's %d x %d, its %d black pixels see-through\n", Found.Where.c_str(),
                        Found.W, Found.H, SeeThrough);
        }
    }
    SDL_FreeSurface(Bitmap);
    return Result;
}
