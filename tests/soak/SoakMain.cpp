// SoakMain.cpp -- the soak run: the game's own start-up, event dispatch, update and drawing for many frames of random arrow keys, checked after every frame.
//
// Options: see --help.
// Run from the folder that holds Maps/ and Resource/ (the repository root for
// the shipped world). The clock is simulated (GClock): each frame advances it
// by a random 0 to 100 ms (--first-gap sets the first frame's gap instead,
// with an arrow already held: the long first frame after loading). Keys are pressed and released at random through
// SDL's own event queue. After every frame the player must have finite
// positions and speeds, speeds within their caps, and its collision box
// (world pixels) inside the world and off every blocking tile; after the
// warm-up, the process's resident memory must not grow. The first failed
// check ends the run with status 1 and a description of the frame.
// The run ends with the game's own Cleanup, so that a memory checker sees
// the whole life of the objects.
#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Wendrake.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "platform/GClock.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

namespace {

// A small, fixed PRNG (xorshift64*), so that a seed gives the same run on
// every machine and library.
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : State(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        State ^= State >> 12;
        State ^= State << 25;
        State ^= State >> 27;
        return State * 0x2545F4914F6CDD1Dull;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t State;
};

long ResidentKb() {
    FILE* In = std::fopen("/proc/self/statm", "r");
    if (In == nullptr) return -1;
    long Size = 0, Resident = 0;
    const int Read = std::fscanf(In, "%ld %ld", &Size, &Resident);
    std::fclose(In);
    return Read == 2 ? Resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The kind of the tile at world tile (col, row), read straight from the
// maps (not through the game's lookups, which this checks); -1 outside the world.
int KindAt(long long col, long long row) {
    const long long Side = static_cast<long long>(theArea.GetSize()) * MapTiles;
    if (col < 0 || row < 0 || col >= Side || row >= Side) return -1;
    const long long MapId = (row / MapTiles) * theArea.GetSize() + col / MapTiles;
    if (MapId >= static_cast<long long>(theArea.Maps.size())) return -1;
    const GMap& Map = theArea.Maps[MapId];
    const long long TileId = (row % MapTiles) * MapTiles + col % MapTiles;
    if (TileId >= static_cast<long long>(Map.Tiles.size())) return -1;
    return Map.Tiles[TileId].TileKind;
}

long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Options {
    long long Frames = 1000000;
    long long Seed = 20261221;
    long long RenderEvery = 16;  // draw one frame in this many (1: every frame)
    long long FirstGap = -1;     // ms before the first frame, with an arrow held; -1: like any frame
    bool Quiet = false;
};

const char* const Help =
    "usage: wendrake-soak [--frames N] [--seed S] [--render-every K] [--first-gap MS] [--quiet]\n"
    "Plays the game in the working folder (holding Maps/ and Resource/) for N frames of random\n"
    "arrow keys on a simulated clock and checks it after every frame.\n"
    "  --frames N        frames to run (default 1000000)\n"
    "  --seed S          the keys and frame gaps (default 20261221)\n"
    "  --render-every K  draw one frame in K (default 16)\n"
    "  --first-gap MS    start with an arrow held and a first frame MS after start-up\n"
    "  --quiet           no progress lines\n"
    "  -h, --help        this text\n"
    "Exit status: 0 when every check held, 1 at the first that did not, 2 on a usage error\n"
    "or when the game does not start.\n";

}  // namespace

int main(int argc, char** argv) {
    Options O;
    GCommandLine Line("wendrake-soak", Help);
    Line.Number("frames", 0, 1, LLONG_MAX, &O.Frames);
    Line.Number("seed", 0, 0, LLONG_MAX, &O.Seed);
    Line.Number("render-every", 0, 1, LLONG_MAX, &O.RenderEvery);
    Line.Number("first-gap", 0, 0, UINT32_MAX, &O.FirstGap);
    Line.Flag("quiet", 0, &O.Quiet);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 0, Operands)) return Line.ExitCode();
    GHeadless::UseDummyDrivers();

    GClock::Set(0);  // simulated time from the start: Init happens at 0 ms
    Wendrake App;
    if (!App.Init()) {
        std::fprintf(stderr, "wendrake-soak: start-up failed (run from the folder holding Maps/ and Resource/)\n");
        return 2;
    }
    GPlayer& P = App.Player;
    const SDLKey Arrows[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    bool Held[4] = {false, false, false, false};
    SoakRandom Rng(static_cast<uint64_t>(O.Seed));

    const long long WarmUp = O.Frames / 10 < 20000 ? O.Frames / 10 : 20000;
    long BaselineKb = -1;
    long PeakKb = 0;
    long long KeyEvents = 0;
    long long BlockedFrames = 0;  // frames in which a held arrow key moved nothing on its axis
    double MaxSpeed = 0;
    double MinX = 1e30, MaxX = -1e30, MinY = 1e30, MaxY = -1e30;  // world pixels of the box's top-left
    const long long WorldPixels = static_cast<long long>(theArea.GetSize()) * MapPixels;

    for (long long Frame = 1; Frame <= O.Frames; Frame++) {
        // About one key change every 8 frames: long presses, short taps,
        // opposite keys held together.
        if (Rng.Below(8) == 0 || (Frame == 1 && O.FirstGap >= 0)) {
            const int K = Rng.Below(4);
            SDL_Event E{};
            E.type = Held[K] ? SDL_KEYUP : SDL_KEYDOWN;
            E.key.type = E.type;
            E.key.state = Held[K] ? SDL_RELEASED : SDL_PRESSED;
            E.key.keysym.sym = Arrows[K];
            Held[K] = !Held[K];
            if (SDL_PushEvent(&E) != 0) {
                std::fprintf(stderr, "frame %lld: SDL_PushEvent failed: %s\n", Frame, SDL_GetError());
                return 1;
            }
            KeyEvents++;
        }
        const bool LongFirst = Frame == 1 && O.FirstGap >= 0;
        GClock::Advance(static_cast<Uint32>(LongFirst ? O.FirstGap : Rng.Below(101)));  // ms since the previous frame
        const float X0 = P.X, Y0 = P.Y;
        App.RunFrame(Frame % O.RenderEvery == 0);
        const bool HeldStill = ((P.MoveLeft || P.MoveRight) && P.X == X0) || ((P.MoveUp || P.MoveDown) && P.Y == Y0);
        if (HeldStill && theFrameTimer.GetSpeedFactor() > 0) BlockedFrames++;

        if (LongFirst) {
            const char* Names[4] = {"Left", "Right", "Up", "Down"};
            int K = 0;
            while (K < 3 && !Held[K]) K++;
            std::printf("first frame %lld ms after start-up with %s held: box top-left at world (%.0f, %.0f)\n",
                        O.FirstGap, Names[K], theCamera.OffsetX() + P.X, theCamera.OffsetY() + P.Y);
        }

        // ---- the checks ----
        const char* Fault = nullptr;
        char Detail[256] = "";
        const float Values[] = {P.X, P.Y, P.SpeedX, P.SpeedY, P.AccelX, P.AccelY};
        for (float V : Values) {
            if (!std::isfinite(V)) Fault = "a position, speed or acceleration is not finite";
        }
        if (Fault == nullptr && (std::fabs(P.SpeedX) > P.MaxSpeedX || std::fabs(P.SpeedY) > P.MaxSpeedY)) {
            Fault = "a speed is beyond its cap";
        }
        if (Fault == nullptr) {
            // The box's top-left in world pixels, truncated as the game's own
            // movement tests do; the box covers that pixel and the next
            // Width - BoxTrimW - 1 to the right (likewise down).
            const long long Left = static_cast<long long>(static_cast<double>(theCamera.OffsetX()) + P.X) + P.BoxOffsetX;
            const long long Top = static_cast<long long>(static_cast<double>(theCamera.OffsetY()) + P.Y) + P.BoxOffsetY;
            const long long Right = Left + P.Width - P.BoxTrimW - 1;
            const long long Bottom = Top + P.Height - P.BoxTrimH - 1;
            MinX = std::fmin(MinX, static_cast<double>(Left));
            MaxX = std::fmax(MaxX, static_cast<double>(Left));
            MinY = std::fmin(MinY, static_cast<double>(Top));
            MaxY = std::fmax(MaxY, static_cast<double>(Top));
            if (Left < 0 || Top < 0 || Right >= WorldPixels || Bottom >= WorldPixels) {
                Fault = "the collision box is (partly) outside the world";
                std::snprintf(Detail, sizeof Detail, "box %lld..%lld x %lld..%lld, world 0..%lld",
                              Left, Right, Top, Bottom, WorldPixels - 1);
            }
            for (long long Row = FloorDiv(Top, TileSize); Fault == nullptr && Row <= FloorDiv(Bottom, TileSize); Row++) {
                for (long long Col = FloorDiv(Left, TileSize); Col <= FloorDiv(Right, TileSize); Col++) {
                    if (KindAt(Col, Row) == TileKindBlocking) {
                        Fault = "the collision box overlaps a blocking tile";
                        std::snprintf(Detail, sizeof Detail, "box %lld..%lld x %lld..%lld, tile column %lld row %lld",
                                      Left, Right, Top, Bottom, Col, Row);
                        break;
                    }
                }
            }
        }
        if (Fault == nullptr && Frame == WarmUp) BaselineKb = ResidentKb();
        if (Fault == nullptr && BaselineKb > 0 && Frame % 4096 == 0) {
            const long Now = ResidentKb();
            if (Now > PeakKb) PeakKb = Now;
            // A little slack for the allocator's own bookkeeping; a leak of
            // even a few bytes per frame passes this within a few thousand frames.
            if (Now > BaselineKb + 512) {
                Fault = "resident memory grew after the warm-up";
                std::snprintf(Detail, sizeof Detail, "%ld kB at frame %lld against %ld kB at frame %lld",
                              Now, Frame, BaselineKb, WarmUp);
            }
        }
        if (Fault != nullptr) {
            std::fprintf(stderr,
                         "wendrake-soak: frame %lld (seed %lld, clock %u ms): %s\n  %s\n"
                         "  X %.4f Y %.4f speed %.4f %.4f accel %.4f %.4f speed factor %.4f\n"
                         "  before this frame X %.4f Y %.4f; keys L%d R%d U%d D%d; camera offset %.0f %.0f raw %.2f %.2f\n",
                         Frame, O.Seed, static_cast<unsigned>(GClock::GetTicks()), Fault, Detail, P.X, P.Y,
                         P.SpeedX, P.SpeedY, P.AccelX, P.AccelY, theFrameTimer.GetSpeedFactor(), X0, Y0,
                         P.MoveLeft, P.MoveRight, P.MoveUp, P.MoveDown, theCamera.OffsetX(), theCamera.OffsetY(),
                         theCamera.GetRawX(), theCamera.GetRawY());
            return 1;
        }
        const double Speed = std::fmax(std::fabs(P.SpeedX), std::fabs(P.SpeedY));
        if (Speed > MaxSpeed) MaxSpeed = Speed;
        if (!O.Quiet && Frame % 100000 == 0) {
            std::printf("frame %lld: box at world (%.0f, %.0f), resident %ld kB\n", Frame,
                        theCamera.OffsetX() + P.X, theCamera.OffsetY() + P.Y, ResidentKb());
        }
    }

    const long EndKb = ResidentKb();
    std::printf(
        "wendrake-soak: %lld frames, seed %lld, %.1f simulated minutes, %lld key events, world %lld px square\n",
        O.Frames, O.Seed, GClock::GetTicks() / 60000.0, KeyEvents, WorldPixels);
    std::printf(
        "  box top-left reached x %.0f..%.0f, y %.0f..%.0f (world pixels); top speed %.2f; "
        "%lld frames in which a held arrow moved nothing\n",
        MinX, MaxX, MinY, MaxY, MaxSpeed, BlockedFrames);
    std::printf("  resident memory %ld kB after warm-up (frame %lld), %ld kB peak, %ld kB at the end: ok\n",
                BaselineKb, WarmUp, PeakKb > EndKb ? PeakKb : EndKb, EndKb);
    App.Cleanup();
    return 0;
}
