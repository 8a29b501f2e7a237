// main.cpp -- wendrake-render: draws a whole area, exactly as the game draws it, into one PNG or BMP image.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/render/GTilesetChart.h"
#include "tools/common/GImageWriter.h"
#include "tools/common/GWorldFolder.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "analysis/GBoxReach.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace {

const char* const DefaultArea = GWorldLayout::AreaFile;  // the game's own area file
const char* const DefaultImage = "world.png";

// Empty tiles (kind 0, and indices outside the tileset) are never drawn by the
// game, which leaves whatever the display held there; the image shows them in
// this mid grey instead.
constexpr std::uint32_t EmptyColour = 0x808080;
// --start: the player's start box and its first-frame box, outlined this many
// pixels thick just inside each box.
constexpr std::uint32_t StartColour = 0xFFFF00;
constexpr std::uint32_t FirstFrameColour = 0x00FFFF;
constexpr int OutlinePixels = 2;
constexpr int PlayerWidth = GWorldLayout::PlayerFrameWidth;  // pixels, the player's frame and collision box
constexpr int PlayerHeight = GWorldLayout::PlayerFrameHeight;
// --reach: the player's box starts here (world pixels).
constexpr int StartX = GWorldLayout::StartX, StartY = GWorldLayout::StartY;
// A world of more maps than this tells how far it has got.
constexpr int QuietMaps = 4;

const char* const DefaultChart = "tileset.png";

// "#808080": a colour as the help text names it.
std::string Hex(std::uint32_t rgb) {
    char Text[8];
    std::snprintf(Text, sizeof Text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return Text;
}

const std::string Help = std::string("usage: wendrake-render [WORLD | AREA] [-o FILE] [--blocking] [--start] [--reach]\n") +
                         "       wendrake-render --tileset [WORLD | AREA] [-o FILE] [--blocking]\n" +
                         "Draws the whole world (the folder WORLD's " + GWorldLayout::AreaName + ", or the area file AREA;\n" +
                         "default " + DefaultArea + ") as the game draws it into FILE (default " + DefaultImage + ";\n" +
                         "a PNG when FILE ends in .png, a BMP when in .bmp). The area's paths are read from the\n" +
                         "world's folder, as wendrake-check reads them.\n" +
                         "  -o, --output FILE  the image to write\n"
                         "  --blocking         tint blocking tiles red (with --tileset: frame the cells the world\n"
                         "                     uses as blocking, red where every use is, orange where some are)\n"
                         "  --start            outline the player's start box (yellow) and first-frame box (cyan)\n"
                         "  --reach            tint blue every tile the player's " +
                         std::to_string(PlayerWidth) + " x " +
                         std::to_string(PlayerHeight) + " box can touch walking\n" +
                         "                     from its start; walkable ground left untinted is out of its reach\n"
                         "  --tileset          draw the area's tileset instead, " +
                         std::to_string(GTilesetChart::Scale) +
                         " times as large, each cell with\n" + "                     its index (default FILE " + DefaultChart +
                         ")\n" +
                         "  -h, --help         this text\n"
                         "  --version          the version\n"
                         "Empty tiles, which the game leaves undrawn, are shown mid grey (" +
                         Hex(EmptyColour) + ").\n";

struct Options {
    std::string Area;   ///< as given: empty for the working folder's world
    std::string Image;  ///< empty until the command line is read: the default depends on --tileset
    bool Blocking = false;
    bool Start = false;
    bool Reach = false;
    bool Tileset = false;
};

// A strip of the world image, one map high: world rows Top to Top + 639, RGB.
struct Strip {
    int Width = 0;  // pixels, the world's width
    int Top = 0;    // world pixel row of the strip's first row
    std::vector<std::uint8_t> Rgb;
    std::uint8_t* At(int x, int y) { return &Rgb[(static_cast<size_t>(y - Top) * Width + x) * 3]; }
};

// Copy a map-sized surface into the strip at world column x0.
void CopyMap(SDL_Surface* map, Strip& strip, int x0) {
    for (int Y = 0; Y < map->h; Y++) GPixels::GetRow(map, Y, strip.At(x0, strip.Top + Y));
}

// Half-way towards pure red (channel 0) or pure blue (channel 2), one tile
// whose top-left is at world (left, top).
void Tint(Strip& strip, int left, int top, int channel) {
    for (int Y = top; Y < top + TileSize; Y++) {
        std::uint8_t* P = strip.At(left, Y);
        for (int X = 0; X < TileSize; X++, P += 3)
            for (int C = 0; C < 3; C++) P[C] = static_cast<std::uint8_t>(C == channel ? (P[C] + 255) / 2 : P[C] / 2);
    }
}

void TintBlocking(const GMap& map, Strip& strip, int x0) {
    for (size_t Id = 0; Id < map.Tiles.size(); Id++) {
        if (!map.Tiles[Id].Blocks()) continue;
        Tint(strip, x0 + static_cast<int>(Id % MapTiles) * TileSize, strip.Top + static_cast<int>(Id / MapTiles) * TileSize, 0);
    }
}

// The tiles of this strip's maps that the box touches, in blue.
void TintReach(const GBoxReach& reach, Strip& strip) {
    for (int Row = strip.Top / TileSize; Row < strip.Top / TileSize + MapTiles; Row++)
        for (int Col = 0; Col < reach.Side(); Col++)
            if (reach.Touches(Col, Row)) Tint(strip, Col * TileSize, Row * TileSize, 2);
}

// The part of a box's outline (world pixels) that falls in this strip.
void Outline(Strip& strip, int left, int top, int w, int h, std::uint32_t rgb) {
    const int StripBottom = strip.Top + static_cast<int>(strip.Rgb.size() / 3 / strip.Width);
    for (int Y = top; Y < top + h; Y++) {
        if (Y < strip.Top || Y >= StripBottom) continue;
        for (int X = left; X < left + w; X++) {
            if (X < 0 || X >= strip.Width) continue;
            const bool Border = Y < top + OutlinePixels || Y >= top + h - OutlinePixels ||
                                X < left + OutlinePixels || X >= left + w - OutlinePixels;
            if (!Border) continue;
            std::uint8_t* P = strip.At(X, Y);
            P[0] = (rgb >> 16) & 255;
            P[1] = (rgb >> 8) & 255;
            P[2] = rgb & 255;
        }
    }
}

// --tileset: the chart of theArea's tileset.
int DrawChart(const Options& opt, const std::string& imageFile) {
    const GTilesetChart Chart(theArea, opt.Blocking);
    GImageWriter Image;
    bool Ok = Image.Open(imageFile, Chart.Width(), Chart.Height());
    for (int Y = 0; Ok && Y < Chart.Height(); Y++) Ok = Image.WriteRow(Chart.Row(Y));
    Ok = Image.Close() && Ok;
    if (!Ok) {
        std::fprintf(stderr, "wendrake-render: %s\n", Image.Error().c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d pixels: the %d cells of the tileset)\n", opt.Image.c_str(), Chart.Width(), Chart.Height(),
                Chart.Cells());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    Options Opt;
    GCommandLine Line("wendrake-render", Help);
    Line.Text("output", 'o', &Opt.Image);
    Line.Flag("blocking", 0, &Opt.Blocking);
    Line.Flag("start", 0, &Opt.Start);
    Line.Flag("reach", 0, &Opt.Reach);
    Line.Flag("tileset", 0, &Opt.Tileset);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    if (!Operands.empty()) Opt.Area = Operands[0];
    if (Opt.Tileset && (Opt.Start || Opt.Reach)) return Line.UsageError("--start and --reach draw on the world, not on --tileset's chart");
    if (Opt.Image.empty()) Opt.Image = Opt.Tileset ? DefaultChart : DefaultImage;
    if (!GImageWriter::Writes(Opt.Image)) {
        return Line.UsageError("cannot write " + Opt.Image + ": the image is written as a PNG (.png) or a BMP (.bmp)");
    }

    // The area's paths resolve from the world's folder, the image's from here.
    const GWorldFolder World(Opt.Area);
    if (World.Refused()) {
        std::fprintf(stderr, "wendrake-render: %s\n", World.Refusal().c_str());
        return 2;
    }
    const std::string ImageFile = World.FromHere(Opt.Image);
    std::string Why;
    if (!World.Enter(Why)) {
        std::fprintf(stderr, "wendrake-render: %s\n", Why.c_str());
        return 2;
    }
    const std::string Shown = Opt.Area.empty() ? std::string(DefaultArea) : Opt.Area;

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    SDL_Surface* Display = GHeadless::StartVideo();
    if (Display == nullptr) {
        std::fprintf(stderr, "wendrake-render: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    // The game's own loader: what it cannot load, the game would not start with.
    if (!theArea.Load(World.Area().c_str())) {
        std::fprintf(stderr,
                     "wendrake-render: cannot load the area \"%s\" (the game would exit with status 255); "
                     "run wendrake-check %s to see why\n",
                     World.Shown(World.Area()).c_str(), Shown.c_str());
        theArea.Cleanup();
        SDL_Quit();
        return 1;
    }
    const int Size = theArea.GetSize();
    if (Size <= 0 || static_cast<int>(theArea.Maps.size()) != Size * Size) {
        std::fprintf(stderr, "wendrake-render: the area \"%s\" has no maps (Size %d): there is nothing to draw\n",
                     World.Shown(World.Area()).c_str(), Size);
        theArea.Cleanup();
        SDL_Quit();
        return 1;
    }
    if (Opt.Tileset) {
        const int Status = DrawChart(Opt, ImageFile);
        theArea.Cleanup();
        SDL_Quit();
        return Status;
    }

    GBoxReach Reach(PlayerWidth, PlayerHeight);
    if (Opt.Reach && !Reach.Run(StartX, StartY)) {
        std::fprintf(stderr, "wendrake-render: the player's start box (world (%d, %d)) is blocked: --reach tints nothing\n",
                     StartX, StartY);
    }

    // Each map is drawn on its own map-sized surface at (0, 0), exactly as the
    // game draws it on the display, then copied into the image: SDL's 16-bit
    // rectangles could not place it in a world wider than 32767 pixels.
    const SDL_PixelFormat* F = Display->format;
    SDL_Surface* MapSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, MapPixels, MapPixels, F->BitsPerPixel, F->Rmask,
                                                   F->Gmask, F->Bmask, F->Amask);
    GImageWriter Image;
    const int WorldPixels = Size * MapPixels;
    bool Ok = MapSurface != nullptr && Image.Open(ImageFile, WorldPixels, WorldPixels);

    Strip Row;
    Row.Width = WorldPixels;
    if (Ok) Row.Rgb.assign(static_cast<size_t>(WorldPixels) * MapPixels * 3, 0);
    for (int MapRow = 0; Ok && MapRow < Size; MapRow++) {
        Row.Top = MapRow * MapPixels;
        for (int MapCol = 0; MapCol < Size; MapCol++) {
            GMap& Map = theArea.Maps[MapRow * Size + MapCol];
            GPixels::Fill(MapSurface, 0, 0, MapPixels, MapPixels, EmptyColour);
            Map.Render(MapSurface, 0, 0);
            CopyMap(MapSurface, Row, MapCol * MapPixels);
            if (Opt.Blocking) TintBlocking(Map, Row, MapCol * MapPixels);
        }
        if (Opt.Reach) TintReach(Reach, Row);
        if (Opt.Start) {
            Outline(Row, 0, 0, PlayerWidth, PlayerHeight, FirstFrameColour);
            Outline(Row, StartX, StartY, PlayerWidth, PlayerHeight, StartColour);
        }
        for (int Y = 0; Ok && Y < MapPixels; Y++) Ok = Image.WriteRow(Row.At(0, Row.Top + Y));
        if (Size * Size > QuietMaps) std::fprintf(stderr, "wendrake-render: drawn map row %d of %d\n", MapRow + 1, Size);
    }
    Ok = Image.Close() && Ok;

    if (MapSurface != nullptr) SDL_FreeSurface(MapSurface);
    theArea.Cleanup();
    SDL_Quit();
    if (!Ok) {
        std::fprintf(stderr, "wendrake-render: %s\n",
                     Image.Error().empty() ? "cannot make a surface to draw on" : Image.Error().c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d pixels)\n", Opt.Image.c_str(), WorldPixels, WorldPixels);
    return 0;
}
