// main.cpp -- wendrake-firstframe: the desktop game's first frame, drawn by the game's own code on SDL's dummy display, and compared with another picture of it.
//
// Usage, in a world folder (the game's working folder):
//   wendrake-firstframe OUT.bmp              writes the first frame
//   wendrake-firstframe OUT.bmp OTHER.bmp    and compares OTHER.bmp with it
// The browser test (scripts/test-web.sh) compares the browser's canvas with
// it. Prints what it found; exits 0 when the pictures are equal, 1 when they
// differ, 2 on bad usage or when the game does not start here.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Wendrake.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"

namespace {

// Pixel for pixel, as 0xRRGGBB; says where the first difference is.
int Compare(SDL_Surface* frame, const std::string& otherFile) {
    SDL_Surface* Other = SDL_LoadBMP(otherFile.c_str());
    if (Other == nullptr) {
        std::fprintf(stderr, "wendrake-firstframe: cannot read %s\n", otherFile.c_str());
        return 2;
    }
    int Result = 0;
    if (Other->w != frame->w || Other->h != frame->h) {
        std::printf("%s is %d x %d pixels, the first frame %d x %d\n", otherFile.c_str(), Other->w, Other->h, frame->w,
                    frame->h);
        Result = 1;
    } else {
        long Differ = 0;
        for (int Y = 0; Y < frame->h; Y++) {
            for (int X = 0; X < frame->w; X++) {
                const Uint32 Want = GPixels::Get(frame, X, Y), Got = GPixels::Get(Other, X, Y);
                if (Want != Got && Differ++ == 0)
                    std::printf("first difference at screen (%d, %d): %06X, the desktop's first frame %06X\n", X, Y,
                                Got, Want);
            }
        }
        if (Differ > 0) {
            std::printf("%ld of %d pixels differ from the desktop's first frame\n", Differ, frame->w * frame->h);
            Result = 1;
        } else {
            std::printf("equal to the desktop's first frame, all %d pixels\n", frame->w * frame->h);
        }
    }
    SDL_FreeSurface(Other);
    return Result;
}

}  // namespace

int main(int argc, char* argv[]) {
    GCommandLine Line("wendrake-firstframe",
                      "usage: wendrake-firstframe OUT.bmp [OTHER.bmp]\n"
                      "In a world folder: writes the game's first frame, drawn on SDL's dummy display, to OUT.bmp,\n"
                      "and compares OTHER.bmp with it pixel for pixel.\n"
                      "  -h, --help  this text\n");
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 2, Operands)) return Line.ExitCode();
    GHeadless::UseDummyDrivers();

    // Start-up and the first pass of the loop, as Wendrake::Run does them.
    Wendrake theWendrake;
    if (!theWendrake.Init()) {
        std::fprintf(stderr, "wendrake-firstframe: the game does not start in this folder\n");
        return 2;
    }
    theWendrake.RunFrame();

    int Result = 0;
    if (SDL_SaveBMP(theWendrake.Display, Operands[0].c_str()) != 0) {
        std::fprintf(stderr, "wendrake-firstframe: cannot write %s\n", Operands[0].c_str());
        Result = 2;
    } else if (Operands.size() == 2) {
        Result = Compare(theWendrake.Display, Operands[1]);
    }
    theWendrake.Cleanup();
    return Result;
}
