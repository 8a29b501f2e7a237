// main.cpp -- wendrake-import: turn a map drawn in the Tiled map editor into the game's area, map and tileset files.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "GImportError.h"
#include "GStagedFolder.h"
#include "GTiledReader.h"
#include "GWorldBuilder.h"
#include "app/WendrakeVersion.h"

namespace {

const char* const Usage =
    "usage: wendrake-import TILED_MAP [-o FOLDER]\n"
    "       wendrake-import --help | --version\n"
    "Reads a Tiled map (.tmj/.json, or .tmx with CSV layers) and writes FOLDER/Maps/test.area,\n"
    "one FOLDER/Maps/rROWcCOLUMN.map per 40 x 40 tiles and FOLDER/Maps/tileset.bmp.\n"
    "FOLDER is the folder the game runs in; it defaults to the working directory.\n";

int Refuse(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "wendrake-import: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string MapFile;
    std::string Folder = ".";
    for (int I = 1; I < argc; I++) {
        const std::string Argument = argv[I];
        if (Argument == "-h" || Argument == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (Argument == "--version") {
            std::printf("wendrake-import %s\n", WendrakeVersion);
            return 0;
        }
        if (Argument == "-o") {
            if (I + 1 >= argc) {
                std::fputs("wendrake-import: -o needs a folder\n", stderr);
                std::fputs(Usage, stderr);
                return 1;
            }
            Folder = argv[++I];
        } else if (!Argument.empty() && Argument[0] == '-' && Argument != "-") {
            std::fprintf(stderr, "wendrake-import: unknown option %s\n", Argument.c_str());
            std::fputs(Usage, stderr);
            return 1;
        } else if (MapFile.empty()) {
            MapFile = Argument;
        } else {
            std::fputs("wendrake-import: one map at a time\n", stderr);
            std::fputs(Usage, stderr);
            return 1;
        }
    }
    if (MapFile.empty()) {
        std::fputs(Usage, stderr);
        return 1;
    }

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
