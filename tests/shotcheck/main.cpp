// main.cpp -- wendrake-shotcheck: checks a screenshot of the game's window against the world and the sprite sheet.
//
// Usage:
//   wendrake-shotcheck DATA-DIR SHOT.bmp start
//     The picture right after start-up: view origin (0, 0), so screen (x, y)
//     shows world (x, y), and the ninja standing at screen (320, 240) in row 0,
//     frame 0 of Resource/ninja.bmp, its black background showing the ground.
//   wendrake-shotcheck DATA-DIR SHOT.bmp right|left|down|up FROM-X FROM-Y [MIN-PIXELS]
//     The picture after a walk that started at view origin (FROM-X, FROM-Y):
//     the view moved that way along that axis only, by at least MIN-PIXELS
//     (default 48, three tiles), the ninja is still at the centre and shows
//     that direction's row.
//   wendrake-shotcheck DATA-DIR SHOT.bmp at X Y ROW
//     The picture with the view origin exactly at (X, Y), as where the camera
//     stops at the world's edges, and the ninja anywhere on it in sheet row
//     ROW (0 down, 1 left, 2 right, 3 up), in any frame.
// DATA-DIR is the folder the game was started in (holding Maps/ and Resource/).
// Prints "origin X Y sprite SX SY row R frame F (...)" and exits 0 when the
// picture is right, says what is wrong and exits 1 when not, 2 on bad usage or
// unreadable files.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/shotcheck/RgbImage.h"
#include "tests/shotcheck/WorldPicture.h"
#include "platform/GDisplay.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "view/GCamera.h"
#include "world/GWorldLayout.h"

namespace {

// The window and the sprite sheet as the game makes them (the constants are
// the game's; the pictures compared are read from the data files alone).
constexpr int ScreenWidth = GDisplay::Width;                  // pixels
constexpr int ScreenHeight = GDisplay::Height;                // pixels
constexpr int FrameWidth = GWorldLayout::PlayerFrameWidth;    // pixels, one sprite frame
constexpr int FrameHeight = GWorldLayout::PlayerFrameHeight;  // pixels
constexpr int FramesPerRow = GWorldLayout::SheetColumns;
constexpr int SheetRows = GWorldLayout::SheetRows;  // facing down, left, right, up
constexpr int CentreX = GCamera::CentreX;           // screen pixels: where a centred sprite's top-left lands
constexpr int CentreY = GCamera::CentreY;
constexpr int SeveralTiles = 3 * WorldPicture::TilePixels;  // the default least walk, pixels

struct Rect {
    int X0, Y0, X1, Y1;  // screen pixels, half-open
    bool Holds(int x, int y) const { return x >= X0 && x < X1 && y >= Y0 && y < Y1; }
};

struct Tally {
    long Checked = 0;     // pixels compared
    long Mismatched = 0;  // of those, how many differ
    std::string First;    // the first difference, for the report
};

std::string Hex(Uint32 rgb) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%06X", rgb);
    return Text;
}

void Note(Tally& t, int sx, int sy, Uint32 got, Uint32 want, const char* what) {
    if (t.Mismatched++ == 0)
        t.First = "screen (" + std::to_string(sx) + ", " + std::to_string(sy) + ") is " + Hex(got) + ", " + what +
                  " is " + Hex(want);
}

// Compares the screen with the world seen from view origin (ox, oy) (world
// pixels), skipping `mask` (where the sprite is) and every pixel the world
// leaves undrawn; stops after `limit` differences.
Tally CompareView(const RgbImage& shot, WorldPicture& world, int ox, int oy, Rect mask, long limit) {
    Tally T;
    for (int Y = 0; Y < ScreenHeight; Y++) {
        for (int X = 0; X < ScreenWidth; X++) {
            Uint32 Ground;
            if (mask.Holds(X, Y) || !world.GroundAt(ox + X, oy + Y, Ground)) continue;
            T.Checked++;
            const Uint32 Got = shot.At(X, Y);
            if (Got != Ground) {
                Note(T, X, Y, Got, Ground, "the world there");
                if (T.Mismatched >= limit) return T;
            }
        }
    }
    return T;
}

struct SpriteFit {
    Tally Figure;  // sheet pixels that are not black: the screen shows them as they are
    Tally Ground;  // black sheet pixels: transparent, the screen shows the world beneath
    bool Exact() const { return Figure.Checked > 0 && Figure.Mismatched == 0 && Ground.Mismatched == 0; }
};

// Compares the screen at (sx, sy) with frame `frame` of sheet row `row`, the
// view origin being (ox, oy).
SpriteFit FitSprite(const RgbImage& shot, WorldPicture& world, const RgbImage& sheet, int ox, int oy, int sx,
                    int sy, int row, int frame) {
    SpriteFit F;
    for (int Y = 0; Y < FrameHeight; Y++) {
        for (int X = 0; X < FrameWidth; X++) {
            const int Px = sx + X, Py = sy + Y;
            if (Px < 0 || Py < 0 || Px >= ScreenWidth || Py >= ScreenHeight) continue;
            const Uint32 Got = shot.At(Px, Py);
            const Uint32 Want = sheet.At(frame * FrameWidth + X, row * FrameHeight + Y);
            if (Want != 0) {
                F.Figure.Checked++;
                if (Got != Want) Note(F.Figure, Px, Py, Got, Want, "the sprite sheet");
                continue;
            }
            Uint32 Ground;
            if (!world.GroundAt(ox + Px, oy + Py, Ground)) continue;
            F.Ground.Checked++;
            if (Got != Ground) Note(F.Ground, Px, Py, Got, Ground, "the ground beneath (black is transparent)");
        }
    }
    return F;
}

const char* const Help =
    "usage: wendrake-shotcheck DATA-DIR SHOT.bmp start\n"
    "       wendrake-shotcheck DATA-DIR SHOT.bmp right|left|down|up FROM-X FROM-Y [MIN-PIXELS]\n"
    "       wendrake-shotcheck DATA-DIR SHOT.bmp at X Y ROW\n"
    "  -h, --help  this text\n";

int Fail(const std::string& why) {
    std::printf("wrong picture: %s\n", why.c_str());
    return 1;
}

int CheckStart(const RgbImage& shot, WorldPicture& world, const RgbImage& sheet) {
    const Rect Sprite{CentreX, CentreY, CentreX + FrameWidth, CentreY + FrameHeight};
    const Tally View = CompareView(shot, world, 0, 0, Sprite, 1L << 30);
    if (View.Checked == 0) return Fail("the world's top-left corner has no drawn tiles to compare");
    if (View.Mismatched > 0)
        return Fail("the world's top-left corner is not where it belongs at view origin (0, 0): " +
                    std::to_string(View.Mismatched) + " of " + std::to_string(View.Checked) + " pixels differ; " +
                    View.First);

    const SpriteFit Fit = FitSprite(shot, world, sheet, 0, 0, CentreX, CentreY, 0, 0);
    if (Fit.Figure.Checked == 0) return Fail("row 0 frame 0 of the sprite sheet is all black");
    if (Fit.Figure.Mismatched > 0)
        return Fail("the ninja at (" + std::to_string(CentreX) + ", " + std::to_string(CentreY) + ") is not row 0 frame 0: " + std::to_string(Fit.Figure.Mismatched) +
                    " figure pixels differ; " + Fit.Figure.First);
    if (Fit.Ground.Checked == 0) return Fail("no transparent sprite pixel lies over a drawn tile: nothing shows through");
    if (Fit.Ground.Mismatched > 0)
        return Fail("the sprite's black background is not transparent: " + std::to_string(Fit.Ground.Mismatched) +
                    " of " + std::to_string(Fit.Ground.Checked) + " pixels differ; " + Fit.Ground.First);

    std::printf(
        "origin 0 0 sprite %d %d row 0 frame 0 (%ld world pixels in place; %ld figure pixels, %ld transparent "
        "ones show the ground)\n",
        CentreX, CentreY, View.Checked, Fit.Figure.Checked, Fit.Ground.Checked);
    return 0;
}

int CheckWalk(const RgbImage& shot, WorldPicture& world, const RgbImage& sheet, const std::string& dir, int fromX,
              int fromY, int minWalk) {
    int Dx = 0, Dy = 0, Row = 0;
    if (dir == "right") Dx = 1, Row = 2;
    else if (dir == "left") Dx = -1, Row = 1;
    else if (dir == "down") Dy = 1, Row = 0;
    else if (dir == "up") Dy = -1, Row = 3;
    else return 2;  // refused by main

    // A centred sprite sits at (320, 240), or a pixel less on an axis where
    // the float view origin rounds down; the view comparison leaves both out.
    const Rect Sprite{CentreX - 1, CentreY - 1, CentreX + FrameWidth, CentreY + FrameHeight};
    const int MaxX = world.GetWorldPixels() - ScreenWidth, MaxY = world.GetWorldPixels() - ScreenHeight;

    // The view can only have moved along the walk's axis, and never past the world's edge.
    std::vector<int> Matches;  // distances walked, pixels
    int Best = -1;
    long BestMismatched = -1;
    for (int D = 0;; D++) {
        const int Ox = fromX + Dx * D, Oy = fromY + Dy * D;
        if (Ox < 0 || Oy < 0 || Ox > MaxX || Oy > MaxY) break;
        const Tally T = CompareView(shot, world, Ox, Oy, Sprite, BestMismatched < 0 ? 1L << 30 : BestMismatched);
        if (T.Checked > 0 && T.Mismatched == 0) Matches.push_back(D);
        if (BestMismatched < 0 || T.Mismatched < BestMismatched) Best = D, BestMismatched = T.Mismatched;
    }
    const std::string From = "(" + std::to_string(fromX) + ", " + std::to_string(fromY) + ")";
    if (Matches.empty())
        return Fail("no view origin " + dir + " of " + From + " along that axis shows this picture (closest: " +
                    std::to_string(Best) + " pixels on, " + std::to_string(BestMismatched) +
                    " pixels differ); the view left the axis or the sprite is off-centre");
    if (Matches.size() > 1) {
        std::string List;
        for (int D : Matches) List += " " + std::to_string(D);
        return Fail("the world repeats along the way: the picture fits distances" + List + " pixels " + dir + " of " +
                    From + "; cannot tell how far the view scrolled");
    }
    if (Matches[0] < minWalk)
        return Fail("the world scrolled only " + std::to_string(Matches[0]) + " pixels " + dir + " of " + From +
                    ", fewer than " + std::to_string(minWalk));
    const int Ox = fromX + Dx * Matches[0], Oy = fromY + Dy * Matches[0];

    struct Found {
        int Sx, Sy, Row, Frame;
    };
    std::vector<Found> Fits;
    bool RowShown = false;
    for (int Sy = CentreY - 1; Sy <= CentreY; Sy++)
        for (int Sx = CentreX - 1; Sx <= CentreX; Sx++)
            for (int R = 0; R < SheetRows && (R + 1) * FrameHeight <= sheet.GetHeight(); R++)
                for (int F = 0; F < FramesPerRow && (F + 1) * FrameWidth <= sheet.GetWidth(); F++)
                    if (FitSprite(shot, world, sheet, Ox, Oy, Sx, Sy, R, F).Exact()) {
                        Fits.push_back({Sx, Sy, R, F});
                        RowShown = RowShown || R == Row;
                    }
    if (Fits.empty())
        return Fail("the view moved to (" + std::to_string(Ox) + ", " + std::to_string(Oy) +
                    ") but no frame of the sprite sheet is drawn at the centre");
    for (const Found& F : Fits)
        if (F.Row != Row)
            return Fail("the ninja at the centre shows row " + std::to_string(F.Row) + " frame " +
                        std::to_string(F.Frame) + (RowShown ? " as well as" : " instead of") + " row " +
                        std::to_string(Row) + " for walking " + dir);

    const Found& F = Fits[0];
    std::printf("origin %d %d sprite %d %d row %d frame %d (scrolled %d pixels %s)\n", Ox, Oy, F.Sx, F.Sy, F.Row,
                F.Frame, Matches[0], dir.c_str());
    return 0;
}

int CheckAt(const RgbImage& shot, WorldPicture& world, const RgbImage& sheet, int ox, int oy, int row) {
    const std::string Origin = "(" + std::to_string(ox) + ", " + std::to_string(oy) + ")";
    if ((row + 1) * FrameHeight > sheet.GetHeight())
        return std::fprintf(stderr, "wendrake-shotcheck: the sprite sheet has no row %d\n", row), 2;

    // Where the picture differs from the world seen from (ox, oy): only the
    // ninja may, so that must fit in one frame.
    Rect Box{ScreenWidth, ScreenHeight, 0, 0};
    long Checked = 0, Differ = 0;
    for (int Y = 0; Y < ScreenHeight; Y++) {
        for (int X = 0; X < ScreenWidth; X++) {
            Uint32 Ground;
            if (!world.GroundAt(ox + X, oy + Y, Ground)) continue;
            Checked++;
            if (shot.At(X, Y) == Ground) continue;
            Differ++;
            Box = {std::min(Box.X0, X), std::min(Box.Y0, Y), std::max(Box.X1, X + 1), std::max(Box.Y1, Y + 1)};
        }
    }
    if (Checked == 0) return Fail("the world has no drawn tiles in view at " + Origin);
    if (Differ == 0) return Fail("the picture is the world at " + Origin + " with no ninja on it");
    if (Box.X1 - Box.X0 > FrameWidth || Box.Y1 - Box.Y0 > FrameHeight)
        return Fail("the view is not at " + Origin + ": " + std::to_string(Differ) + " of " + std::to_string(Checked) +
                    " pixels differ from the world there, in a box of " + std::to_string(Box.X1 - Box.X0) + " x " +
                    std::to_string(Box.Y1 - Box.Y0) + " pixels, larger than the ninja");

    for (int Sy = Box.Y1 - FrameHeight; Sy <= Box.Y0; Sy++)
        for (int Sx = Box.X1 - FrameWidth; Sx <= Box.X0; Sx++)
            for (int F = 0; F < FramesPerRow && (F + 1) * FrameWidth <= sheet.GetWidth(); F++)
                if (FitSprite(shot, world, sheet, ox, oy, Sx, Sy, row, F).Exact()) {
                    std::printf("origin %d %d sprite %d %d row %d frame %d (%ld world pixels in place)\n", ox, oy, Sx,
                                Sy, row, F, Checked - Differ);
                    return 0;
                }
    return Fail("the world is at " + Origin + ", but no frame of row " + std::to_string(row) +
                " explains the pixels that differ, between screen (" + std::to_string(Box.X0) + ", " +
                std::to_string(Box.Y0) + ") and (" + std::to_string(Box.X1 - 1) + ", " + std::to_string(Box.Y1 - 1) +
                ")");
}

}  // namespace

int main(int argc, char* argv[]) {
    GCommandLine Line("wendrake-shotcheck", Help);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 3, 6, Operands)) return Line.ExitCode();
    const std::string DataDir = Operands[0], Mode = Operands[2];
    const bool Walk = Mode == "right" || Mode == "left" || Mode == "down" || Mode == "up";
    const size_t Wanted = Mode == "start" ? 3
                          : Mode == "at"  ? 6
                                          : 0;
    if (Wanted != 0 ? Operands.size() != Wanted : !Walk || Operands.size() < 5) {
        return Line.UsageError("\"" + Mode + "\" with " + std::to_string(Operands.size() - 3) + " more operand(s)");
    }
    // View origins (world pixels) and the least walk, pixels.
    long long Numbers[3] = {0, 0, SeveralTiles};
    for (size_t I = 3; I < Operands.size(); I++) {
        if (!GCommandLine::ParseNumber(Operands[I].c_str(), 0, 1000000, &Numbers[I - 3])) {
            return Line.UsageError("\"" + Operands[I] + "\" is not a whole number of pixels");
        }
    }
    if (Mode == "at" && Numbers[2] >= SheetRows) return Line.UsageError("ROW is 0 (down) to 3 (up)");

    RgbImage Shot, Sheet;
    if (!Shot.Load(Operands[1])) return std::fprintf(stderr, "wendrake-shotcheck: %s\n", Shot.Error.c_str()), 2;
    // The data as the game reads it, from the folder it was started in.
    if (chdir(DataDir.c_str()) != 0) return std::fprintf(stderr, "wendrake-shotcheck: cannot enter %s\n", DataDir.c_str()), 2;
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        return std::fprintf(stderr, "wendrake-shotcheck: cannot start SDL: %s\n", SDL_GetError()), 2;
    }
    if (!Sheet.Load(GWorldLayout::SpriteSheetFile))
        return std::fprintf(stderr, "wendrake-shotcheck: %s\n", Sheet.Error.c_str()), 2;
    WorldPicture World;
    if (!World.Load()) return std::fprintf(stderr, "wendrake-shotcheck: %s\n", World.Error.c_str()), 2;
    if (Shot.GetWidth() != ScreenWidth || Shot.GetHeight() != ScreenHeight)
        return Fail("the window is " + std::to_string(Shot.GetWidth()) + " x " + std::to_string(Shot.GetHeight()) +
                    " pixels, not " + std::to_string(ScreenWidth) + " x " + std::to_string(ScreenHeight));
    if (Sheet.GetWidth() < FrameWidth || Sheet.GetHeight() < FrameHeight)
        return std::fprintf(stderr, "wendrake-shotcheck: the sprite sheet is smaller than one %d x %d frame\n", FrameWidth,
                            FrameHeight),
               2;

    if (Mode == "start") return CheckStart(Shot, World, Sheet);
    if (Mode == "at")
        return CheckAt(Shot, World, Sheet, static_cast<int>(Numbers[0]), static_cast<int>(Numbers[1]),
                       static_cast<int>(Numbers[2]));
    return CheckWalk(Shot, World, Sheet, Mode, static_cast<int>(Numbers[0]), static_cast<int>(Numbers[1]),
                     static_cast<int>(Numbers[2]));
}
