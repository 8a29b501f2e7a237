// main.cpp -- wendrake-worldgen OUTDIR: write the shipped world and the player's sprite sheet under OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "GNinjaArt.h"
#include "GTilesetArt.h"
#include "GWorldPlan.h"

// Writes OUTDIR/Maps/tileset.bmp, OUTDIR/Maps/test.area, the map files it
// names, and OUTDIR/Resource/ninja.bmp. Every byte depends only on this
// program: no clock, no system random numbers, no floating point in the art.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "wendrake-worldgen");
        return 2;
    }
    const std::string Out = argv[1];
    std::error_code Error;
    std::filesystem::create_directories(Out + "/Maps", Error);
    std::filesystem::create_directories(Out + "/Resource", Error);
    if (Error) {
        std::fprintf(stderr, "wendrake-worldgen: cannot create folders under %s\n", Out.c_str());
        return 1;
    }

    if (!GTilesetArt::Paint().SaveBmp(Out + "/Maps/tileset.bmp")) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the tileset\n");
        return 1;
    }
    const GWorldPlan World = GWorldPlan::Build();
    if (!World.Write(Out)) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the area or its maps\n");
        return 1;
    }
    if (!GNinjaArt::Paint().SaveBmp(Out + "/Resource/ninja.bmp")) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the sprite sheet\n");
        return 1;
    }
    return 0;
}
