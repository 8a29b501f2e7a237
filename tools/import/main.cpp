// main.cpp -- wendrake-import: turn a map drawn in the Tiled map editor into the game's area, map and tileset files.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "GImportError.h"
#include "GStagedFolder.h"
#include "GTiledReader.h"
#include "GWorldBuilder.h"
#include "support/GCommandLine.h"

namespace {

const char* const Help =
    "usage: wendrake-import TILED_MAP [-o FOLDER]\n"
    "Reads a Tiled map (.tmj/.json, or .tmx with CSV layers) and writes FOLDER/Maps/test.area,\n"
    "one FOLDER/Maps/ROW-COLUMN.map per 40 x 40 tiles and FOLDER/Maps/tileset.bmp.\n"
    "FOLDER is the folder the game runs in; it defaults to the working directory.\n"
    "  -o, --output FOLDER  where to write the world\n"
    "  -h, --help           this text\n"
    "  --version            the version\n"
    "Exit status: 0 when the world was written, 1 when it was refused, 2 on a usage error.\n";

int Refuse(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "wendrake-import: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string Folder = ".";
    GCommandLine Line("wendrake-import", Help);
    Line.Text("output", 'o', &Folder);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    const std::string MapFile = Operands[0];

    try {
        const GTiledMap Map = GTiledReader::ReadMap(MapFile);
        const GWorld World = GWorldBuilder::Build(Map);
        for (const std::string& Warning : World.Warnings) {
            std::fprintf(stderr, "wendrake-import: %s: warning: %s\n", MapFile.c_str(), Warning.c_str());
        }

        GStagedFolder Out(Folder);
        for (const GWorld::File& File : World.Maps) Out.StageText(File.Name, File.Text);
        Out.StageBitmap(World.TilesetName, World.TilesetWidth, World.TilesetHeight, World.TilesetPixels);
        Out.StageText(World.Area.Name, World.Area.Text);
        Out.Commit();

        std::printf("wendrake-import: wrote %s: %d x %d maps, a tileset of %d cells (%d x %d pixels)\n",
                    Out.PathOf(World.Area.Name).c_str(), World.Size, World.Size, World.CellCount,
                    World.TilesetWidth, World.TilesetHeight);
        return 0;
    } catch (const GImportError& Error) {
        return Refuse(Error.File, Error.what());
    } catch (const std::bad_alloc&) {
        return Refuse(MapFile, "out of memory");
    } catch (const std::exception& Error) {
        return Refuse(MapFile, Error.what());
    }
}
