// GArea.cpp -- loading, drawing and looking up the world of maps.
#include "world/GArea.h"

#include <climits>

#include "platform/GSurface.h"
#include "world/GAreaLoadObserver.h"
#include "world/GAreaReader.h"

GArea theArea __attribute__((init_priority(1001)));

GArea::GArea() : Size(0), Tileset(nullptr) {}

// What a failed Load leaves behind: when the area file cannot be opened, no
// maps and the tileset untouched; when the tileset cannot be loaded (or is
// narrower than one cell), no maps and no tileset; when a map cannot be
// loaded, the maps read so far and the tileset stay. The reading itself is
// GAreaReader's, which the map tools share; every decision is made here and
// told to the observer, so that the tools learn them from the game's code.
bool GArea::Load(const char* file, GAreaLoadObserver* observer) {
    static_assert(MaxPathLength == GAreaReader::MaxPathLength, "one limit for the game and its reader");
    char TilesetFile[MaxPathLength + 1] = "";
    char MapFile[MaxPathLength + 1] = "";

    Maps.clear();
    // Only a tool's observer reads on past a failed step; the game stops.
    const bool ReadOn = observer != nullptr && observer->ReadOn();
    bool Failed = false;

    GAreaReader Reader;
    if (!Reader.Open(file)) {
        if (observer != nullptr) observer->AreaFileMissing();
        return false;
    }

    // A second Load replaces the tileset: free the old one once, here.
    if (Tileset != nullptr) {
        SDL_FreeSurface(Tileset);
        Tileset = nullptr;
    }

    const GAreaReader::PathResult TilesetRead = Reader.ReadTilesetPath(TilesetFile);
    if (observer != nullptr) observer->TilesetPathRead(Reader, TilesetRead, TilesetFile);
    if (TilesetRead != GAreaReader::PathRead) return false;

    Tileset = GSurface::LoadImage(TilesetFile);
    // A tileset narrower than one cell has nothing to draw tiles from.
    const bool Usable = Tileset != nullptr && Tileset->w >= TileSize;
    if (observer != nullptr) observer->TilesetLoaded(TilesetFile, Tileset, Usable);
    if (!Usable) {
        if (Tileset != nullptr) SDL_FreeSurface(Tileset);
        Tileset = nullptr;
        if (!ReadOn) return false;
        Failed = true;
    }

    // A missing Size deliberately leaves the previous value (0 at first):
    // the area then simply has no maps. The number is read wide so that one
    // past the range of an int is refused instead of wrapping into some other
    // Size (4294967297 would otherwise load a 1 x 1 area); a refused Size is
    // not kept.
    // A Size kept from before is judged as a read one is: only one set by
    // hand before the load can be over MaxSize, and the observer hears that
    // refusal as the load's last step.
    long long ReadSize = Size;
    const bool SizeRead = Reader.ReadSize(ReadSize);
    const bool SizeAccepted = ReadSize >= INT_MIN && ReadSize <= MaxSize;
    if (observer != nullptr) observer->SizeRead(Reader, SizeRead, ReadSize, SizeAccepted);
    if (!SizeAccepted) return false;
    Size = static_cast<int>(ReadSize);
    Reader.BeginMaps(Size);

    for (int Id = 0; Id < Reader.MapCount(); Id++) {
        // The reader hands out the last path again when the file runs out of
        // them (deliberate); it fails only before the first one or on a path
        // that is too long.
        const GAreaReader::PathResult Read = Reader.ReadMapPath(MapFile);
        if (observer != nullptr) observer->MapPathRead(Reader, Id, Read, MapFile);
        if (Read == GAreaReader::PathMissing || Read == GAreaReader::PathTooLong) return false;

        GMap tempMap;
        const bool Opened = tempMap.Load(MapFile);
        if (observer != nullptr) observer->MapLoaded(Id, MapFile, Opened ? &tempMap : nullptr);
        if (!Opened) {
            if (!ReadOn) return false;
            Failed = true;  // tempMap has no tiles: an empty map in its place
        }
        tempMap.Tileset = Tileset;
        Maps.push_back(tempMap);
    }
    if (observer != nullptr) observer->AreaRead(Reader, !Failed);
    return !Failed;
}

void GArea::Render(SDL_Surface* display, int offsetX, int offsetY) {
    const long long MapCount = static_cast<long long>(Maps.size());
    // The map under the view's top-left corner, then its right neighbour, the
    // map below and the map below-right. The right neighbour is taken by index:
    // past the last column it is the next row's first map, drawn at its own
    // (off-screen) place, so nothing appears beyond the world's right edge.
    const long long FirstId = (-static_cast<long long>(offsetX)) / MapPixels +
                              ((-static_cast<long long>(offsetY)) / MapPixels) * Size;
    for (int I = 0; I < 4; I++) {
        const long long Id = FirstId + (I / 2) * static_cast<long long>(Size) + (I % 2);
        if (Id < 0 || Id >= MapCount) continue;
        const long long MapX = (Id % Size) * MapPixels + offsetX;
        const long long MapY = (Id / Size) * MapPixels + offsetY;
        // A map more than 32767 pixels away is off any screen.
        if (MapX < -32768 || MapX > 32767 || MapY < -32768 || MapY > 32767) continue;
        Maps[Id].Render(display, static_cast<int>(MapX), static_cast<int>(MapY));
    }
}

GMap* GArea::GetMap(int x, int y) {
    // The range test comes before any use of Size as a divisor, so an area
    // without maps answers null for every pixel.
    const long long Id = x / MapPixels + static_cast<long long>(y / MapPixels) * Size;
    if (Id < 0 || Id >= static_cast<long long>(Maps.size())) return nullptr;
    return &Maps[Id];
}

GTile* GArea::GetTile(int x, int y) {
    GMap* Map = GetMap(x, y);
    if (Map == nullptr) return nullptr;
    return Map->GetTile(x % MapPixels, y % MapPixels);
}

int GArea::GetSize() {
    return Size;
}

void GArea::Cleanup() {
    if (Tileset != nullptr) {
        SDL_FreeSurface(Tileset);
        Tileset = nullptr;  // so that a second Cleanup or a later Load cannot free it again
    }
    Maps.clear();
}
