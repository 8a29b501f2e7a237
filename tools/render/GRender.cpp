// GRender.cpp -- the world drawn one map row at a time into a strip the image takes row by row, or the tileset's chart.
#include "tools/render/GRender.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/GBoxReach.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "tools/common/GImageWriter.h"
#include "tools/common/GWorldFolder.h"
#include "tools/render/GTilesetChart.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GMap.h"

namespace {

// printf's words, as one line for the sink.
template <typename... Args>
std::string Line(const char* format, Args... args) {
    const int Length = std::snprintf(nullptr, 0, format, args...);
    std::string Out(static_cast<size_t>(Length > 0 ? Length : 0) + 1, '\0');
    std::snprintf(Out.data(), Out.size(), format, args...);
    Out.pop_back();
    return Out;
}

// --start: the player's start box and its first-frame box, outlined this many
// pixels thick just inside each box.
constexpr std::uint32_t StartColour = 0xFFFF00;
constexpr std::uint32_t FirstFrameColour = 0x00FFFF;
constexpr int OutlinePixels = 2;
// --reach: the player's box starts here (world pixels).
constexpr int StartX = GWorldLayout::StartX, StartY = GWorldLayout::StartY;
// A world of more maps than this tells how far it has got.
constexpr int QuietMaps = 4;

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
int DrawChart(const GRender::Options& opt, const std::string& imageFile, const GRender::Sink& say) {
    const GTilesetChart Chart(theArea, opt.Blocking);
    GImageWriter Image;
    bool Ok = Image.Open(imageFile, Chart.Width(), Chart.Height());
    for (int Y = 0; Ok && Y < Chart.Height(); Y++) Ok = Image.WriteRow(Chart.Row(Y));
    Ok = Image.Close() && Ok;
    if (!Ok) {
        say(true, Line("wendrake-render: %s", Image.Error().c_str()));
        return 1;
    }
    say(false, Line("wrote %s (%d x %d pixels: the %d cells of the tileset)", opt.Image.c_str(), Chart.Width(), Chart.Height(),
                    Chart.Cells()));
    return 0;
}

}  // namespace

int GRender::Run(const Options& opt, const Sink& say) {
    // The area's paths resolve from the world's folder, the image's from here.
    const GWorldFolder World(opt.Area);
    if (World.Refused()) {
        say(true, Line("wendrake-render: %s", World.Refusal().c_str()));
        return 2;
    }
    const std::string ImageFile = World.FromHere(opt.Image);
    std::string Why;
    if (!World.Enter(Why)) {
        say(true, Line("wendrake-render: %s", Why.c_str()));
        return 2;
    }
    const std::string Shown = opt.Area.empty() ? std::string(DefaultArea) : opt.Area;

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    SDL_Surface* Display = GHeadless::StartVideo();
    if (Display == nullptr) {
        say(true, Line("wendrake-render: cannot start SDL: %s", SDL_GetError()));
        return 1;
    }

    // The game's own loader: what it cannot load, the game would not start with.
    if (!theArea.Load(World.Area().c_str())) {
        say(true, Line("wendrake-render: cannot load the area \"%s\" (the game would exit with status 255); "
                       "run wendrake-check %s to see why",
                       World.Shown(World.Area()).c_str(), Shown.c_str()));
        theArea.Cleanup();
        SDL_Quit();
        return 1;
    }
    const int Size = theArea.GetSize();
    if (Size <= 0 || static_cast<int>(theArea.Maps.size()) != Size * Size) {
        say(true, Line("wendrake-render: the area \"%s\" has no maps (Size %d): there is nothing to draw",
                       World.Shown(World.Area()).c_str(), Size));
        theArea.Cleanup();
        SDL_Quit();
        return 1;
    }
    if (opt.Tileset) {
        const int Status = DrawChart(opt, ImageFile, say);
        theArea.Cleanup();
        SDL_Quit();
        return Status;
    }

    GBoxReach Reach(PlayerWidth, PlayerHeight);
    if (opt.Reach && !Reach.Run(StartX, StartY)) {
        say(true, Line("wendrake-render: the player's start box (world (%d, %d)) is blocked: --reach tints nothing",
                       StartX, StartY));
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
            if (opt.Blocking) TintBlocking(Map, Row, MapCol * MapPixels);
        }
        if (opt.Reach) TintReach(Reach, Row);
        if (opt.Start) {
            Outline(Row, 0, 0, PlayerWidth, PlayerHeight, FirstFrameColour);
            Outline(Row, StartX, StartY, PlayerWidth, PlayerHeight, StartColour);
        }
        for (int Y = 0; Ok && Y < MapPixels; Y++) Ok = Image.WriteRow(Row.At(0, Row.Top + Y));
        if (Size * Size > QuietMaps) say(true, Line("wendrake-render: drawn map row %d of %d", MapRow + 1, Size));
    }
    Ok = Image.Close() && Ok;

    if (MapSurface != nullptr) SDL_FreeSurface(MapSurface);
    theArea.Cleanup();
    SDL_Quit();
    if (!Ok) {
        say(true, Line("wendrake-render: %s",
                       Image.Error().empty() ? "cannot make a surface to draw on" : Image.Error().c_str()));
        return 1;
    }
    say(false, Line("wrote %s (%d x %d pixels)", opt.Image.c_str(), WorldPixels, WorldPixels));
    return 0;
}
