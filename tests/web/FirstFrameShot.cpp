// FirstFrameShot.cpp -- the desktop game's first frame, drawn by the game's own code on SDL's dummy display, and compared with another picture of it.
//
// Usage, in a world folder (the game's working folder):
//   wendrake_first_frame_shot OUT.bmp              writes the first frame
//   wendrake_first_frame_shot OUT.bmp OTHER.bmp    and compares OTHER.bmp with it
// The browser test compares the canvas of the browser build with it. Prints
// what it found; exits 0 when the pictures are equal, 1 when they differ, 2 on
// bad usage or when the game does not start here.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/Wendrake.h"

namespace {

Uint32 RgbAt(SDL_Surface* s, int x, int y) {
    const Uint8* P = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 V = 0;
    for (int I = s->format->BytesPerPixel - 1; I >= 0; I--) V = (V << 8) | P[I];  // little-endian pixels
    Uint8 R, G, B;
    SDL_GetRGB(V, s->format, &R, &G, &B);
    return (Uint32(R) << 16) | (Uint32(G) << 8) | B;
}

// Pixel for pixel, as 0xRRGGBB; says where the first difference is.
int Compare(SDL_Surface* frame, const char* otherFile) {
    SDL_Surface* Other = SDL_LoadBMP(otherFile);
    if (Other == nullptr) {
        std::fprintf(stderr, "wendrake_first_frame_shot: cannot read %s\n", otherFile);
        return 2;
    }
    int Result = 0;
    if (Other->w != frame->w || Other->h != frame->h) {
        std::printf("%s is %d x %d pixels, the first frame %d x %d\n", otherFile, Other->w, Other->h, frame->w,
                    frame->h);
        Result = 1;
    } else {
        SDL_LockSurface(frame);
        SDL_LockSurface(Other);
        long Differ = 0;
        for (int Y = 0; Y < frame->h; Y++) {
            for (int X = 0; X < frame->w; X++) {
                const Uint32 Want = RgbAt(frame, X, Y), Got = RgbAt(Other, X, Y);
                if (Want != Got && Differ++ == 0)
                    std::printf("first difference at screen (%d, %d): %06X, the desktop's first frame %06X\n", X, Y,
                                Got, Want);
            }
        }
        SDL_UnlockSurface(Other);
        SDL_UnlockSurface(frame);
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

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: wendrake_first_frame_shot OUT.bmp [OTHER.bmp]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Start-up and the first pass of the loop, as Wendrake::Run does them.
    Wendrake theWendrake;
    if (!theWendrake.Init()) {
        std::fprintf(stderr, "wendrake_first_frame_shot: the game does not start in this folder\n");
        return 2;
    }
    SDL_Event Event;
    while (SDL_PollEvent(&Event)) theWendrake.Dispatch(&Event);
    theWendrake.Update();
    theWendrake.Render();

    int Result = 0;
    if (SDL_SaveBMP(theWendrake.Display, argv[1]) != 0) {
        std::fprintf(stderr, "wendrake_first_frame_shot: cannot write %s\n", argv[1]);
        Result = 2;
    } else if (argc == 3) {
        Result = Compare(theWendrake.Display, argv[2]);
    }
    theWendrake.Cleanup();
    return Result;
}
