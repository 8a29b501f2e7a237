// FuzzTiled.cpp -- fuzz target for the importer's Tiled readers and world builder: any bytes as a Tiled map (JSON or TMX), read, decoded and built into a world, one layer at a time and every layer at once alike.
//
// Beside the fuzzed map in the private working folder lie a tileset image
// "t.bmp" (4 x 2 cells), an external tileset in each format, "x.tsx" and
// "x.tsj", both on t.bmp (with collision shapes and blocking properties),
// and a folder "d", so that the fuzzer reaches the external readers, the
// image cutting and the builder with short names. Whatever follows the
// input's first NUL byte (which no JSON or XML map holds) is the image
// "i.png", in any format: PNG and BMP are decoded, the rest refused by their
// first bytes; without a NUL, i.png is empty.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "fuzz/FuzzSupport.h"
#include "tools/import/GImportVerdict.h"
#include "tools/import/tiled/GTiledLimits.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/GWorldBuilder.h"
#include "support/GFiles.h"
#include "support/GTestImages.h"
#include "support/GToolError.h"
#include "tools/common/GSourceRecord.h"

namespace {

// Maps of more cells than this are read (every layer decoded, which is
// bounded by the map's size) but not built: building a 2560 x 2560 map takes
// seconds under the sanitizers, and the builder's rules are the same at any
// size. The import tests build the largest maps.
constexpr long long LargestMapBuilt = 120 * 120;

std::string MapPath;
std::string ImagePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string Dir = FuzzSupport::ScratchDir();
    FUZZ_CHECK(GTestImages::WriteTileset(Dir + "/t.bmp", 4, 2));
    FUZZ_CHECK(GFiles::Write(Dir + "/x.tsx",
                             "<?xml version=\"1.0\"?>\n<tileset name=\"x\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" "
                             "columns=\"4\">\n <image source=\"t.bmp\" trans=\"102030\"/>\n <tile id=\"1\"><properties><property "
                             "name=\"kind\" value=\"2\"/></properties><animation><frame tileid=\"3\" duration=\"9\"/></animation></tile>\n"
                             " <tile id=\"2\"><objectgroup><object id=\"1\" x=\"0\" y=\"0\"><polygon points=\"0,0 16,0 0,16\"/>"
                             "</object></objectgroup></tile>\n"
                             "</tileset>\n"));
    FUZZ_CHECK(GFiles::Write(Dir + "/x.tsj",
                             "{\"type\": \"tileset\", \"name\": \"x\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 8, "
                             "\"columns\": 4, \"image\": \"t.bmp\", \"tiles\": [{\"id\": 2, \"properties\": [{\"name\": \"kind\", "
                             "\"type\": \"int\", \"value\": 0}]}, {\"id\": 3, \"properties\": [{\"name\": \"solid\", \"type\": \"bool\", "
                             "\"value\": true}], \"objectgroup\": {\"objects\": [{\"x\": 0, \"y\": 0, \"width\": 16, \"height\": 16}]}}]}\n"));
    mkdir((Dir + "/d").c_str(), 0700);
    MapPath = Dir + "/m.tmj";
    ImagePath = Dir + "/i.png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    const size_t Nul = Input.find('\0');
    FUZZ_CHECK(GFiles::Write(MapPath, Input.substr(0, Nul)));
    FUZZ_CHECK(GFiles::Write(ImagePath, Nul == std::string::npos ? "" : Input.substr(Nul + 1)));
    // Every failure is a GToolError, which the importer reports and exits 1;
    // anything else escaping (a JSON library's type error, say) is a fault.
    try {
        const GTiledMap Map = GWorldBuilder::ReadMap(MapPath);
        // A map of a size the importer refuses has none of its layers read;
        // the others no more cells than the importer decodes in all.
        FUZZ_CHECK(Map.DecodedCells <= GTiledLimits::MaxDecodedCells);
        if (GTiledReader::SizeReadable(Map)) {
            for (const GTiledLayer& Layer : Map.Layers) {
                FUZZ_CHECK(!Layer.Decoded || Layer.Cells <= Map.Width * Map.Height + 1);
            }
            if (Map.Width * Map.Height > LargestMapBuilt) return 0;
        } else {
            for (const GTiledLayer& Layer : Map.Layers) FUZZ_CHECK(!Layer.Decoded);
        }
        // Stacked one layer at a time, the world (or the refusal) is that of
        // every layer stacked at once, which a full tree of stacks falls back on.
        GWorldBuilder::Options AllAtOnce;
        AllAtOnce.StackNodes = 1;
        GWorld World, Same;
        std::string Refused, RefusedAllAtOnce;
        try {
            World = GWorldBuilder::Build(Map, GWorldBuilder::Options());
        } catch (const GToolError& Error) {
            Refused = Error.File + ": " + Error.what();
        }
        try {
            Same = GWorldBuilder::Build(Map, AllAtOnce);
        } catch (const GToolError& Error) {
            RefusedAllAtOnce = Error.File + ": " + Error.what();
        }
        FUZZ_CHECK(Refused == RefusedAllAtOnce);
        if (!Refused.empty()) return 0;
        FUZZ_CHECK(Same.Area.Text == World.Area.Text && Same.TilesetPixels == World.TilesetPixels &&
                   Same.Source.Text() == World.Source.Text() && Same.Warnings == World.Warnings && Same.Notes == World.Notes &&
                   Same.Maps.size() == World.Maps.size());
        for (size_t I = 0; I < World.Maps.size(); I++) FUZZ_CHECK(Same.Maps[I].Text == World.Maps[I].Text);
        FUZZ_CHECK(World.Size >= 1 && World.Maps.size() == static_cast<size_t>(World.Size * World.Size));
        FUZZ_CHECK(World.TilesetPixels.size() == static_cast<size_t>(World.TilesetWidth) * World.TilesetHeight);
        FUZZ_CHECK(World.CellCount <= (World.TilesetWidth / 16) * (World.TilesetHeight / 16));
        // The record of where each cell came from reads back as written.
        GSourceRecord Back;
        std::string Why;
        FUZZ_CHECK(GSourceRecord::Parse(World.Source.Text(), Back, Why));
        // (Names that are no UTF-8 come back with U+FFFD in place of their odd bytes.)
        FUZZ_CHECK(Back.Cells == World.Source.Cells && Back.Layers.size() == World.Source.Layers.size() &&
                   Back.Width == World.Source.Width && Back.Left == World.Source.Left && Back.Size == World.Source.Size &&
                   Back.TileCells == World.Source.TileCells && Back.CropLeft == World.Source.CropLeft);
        // The player's walk over it, as the importer's verdict walks it.
        const GImportVerdict::Walk Walk = GImportVerdict::WalkOf(World);
        FUZZ_CHECK(Walk.Reached <= Walk.Walkable);
        // And the same map at another scale (one the input's length picks,
        // refused where its tiles make no whole cells there), cropped to its start.
        GWorldBuilder::Options Other;
        Other.Scale = 1 + static_cast<int>(Size % 4);
        Other.CropToStart = true;
        const long long Cells = Map.TileWidth * Other.Scale / 16;  // a side of one tile, where it is whole
        if (Map.TileWidth < 1 || Map.TileWidth > 64 || Map.Width * Map.Height * Cells * Cells > LargestMapBuilt) return 0;
        const GWorld Scaled = GWorldBuilder::Build(Map, Other);
        FUZZ_CHECK(static_cast<long long>(Scaled.Cells.size()) == static_cast<long long>(Scaled.Size) * Scaled.Size * 1600);
    } catch (const GToolError&) {
        // Refused, as the importer refuses it.
    }
    return 0;
}
