// main.cpp -- wendrake-export: writes a world the game plays as a Tiled map (.tmj or .tmx) with its tileset as a PNG, so that wendrake-import gives the same cells back.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GCommandLine.h"
#include "support/GFiles.h"
#include "support/GFileSystem.h"
#include "tools/common/GFindingJson.h"
#include "tools/common/GWords.h"
#include "tools/export/GExport.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const char* const Me = GExport::Me;

const std::string Help = std::string("usage: wendrake-export [WORLD | AREA] -o FILE.tmj|FILE.tmx [--force] [--tiles IMAGE]\n") +
                         "Writes the world (the folder WORLD's " + GWorldLayout::AreaName + ", or the area file AREA; default\n" +
                         GWorldLayout::AreaFile + ") as one Tiled map of the whole world, JSON for .tmj (or .json), TMX for\n" +
                         ".tmx, with its tileset as FILE-tiles.png beside it (FILE-tmx-tiles.png for TMX, so that\n" +
                         "both formats can lie side by side); wendrake-import of that map gives the same map cells\n" +
                         "back. The area's paths are read from the world's folder, as wendrake-check reads them.\n" +
                         "  -o, --output FILE  the Tiled map to write\n"
                         "  --tiles IMAGE      the tileset image's name instead (a .png beside FILE)\n"
                         "  --force            replace FILE and its tileset image if they exist\n"
                         "  --json             print the findings and the refusal as one JSON document instead\n"
                         "  -h, --help         this text\n"
                         "  --version          the version\n"
                         "What the game reads that a Tiled map cannot hold is reported as file:line:column: warning:\n" +
                         "lines. Exit status: 0 when the map was written, 1 when it was refused, 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    GExport::Options Options;
    std::string& Output = Options.Output;
    std::string& Tiles = Options.Tiles;
    bool Json = false;
    GCommandLine Line(Me, Help);
    Line.Text("output", 'o', &Output);
    Line.Text("tiles", 0, &Tiles);
    Line.Flag("force", 0, &Options.Force);
    Line.Flag("json", 0, &Json);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    if (Output.empty()) return Line.UsageError("-o FILE.tmj or -o FILE.tmx is needed");
    const bool Tmj = GFiles::HasExtension(Output, ".tmj") || GFiles::HasExtension(Output, ".json");
    if (!Tmj && !GFiles::HasExtension(Output, ".tmx")) {
        return Line.UsageError("the output " + GWords::Quoted(Output) + " must end in .tmj, .json or .tmx");
    }
    const std::string OutputName = GFileSystem::Text(GFileSystem::Path(Output).filename());
    if (!Tiles.empty() && (Tiles.find('/') != std::string::npos ||
                           Tiles.find(static_cast<char>(fs::path::preferred_separator)) != std::string::npos || Tiles == "." ||
                           Tiles == ".." || !GFiles::HasExtension(Tiles, ".png") || Tiles == OutputName)) {
        return Line.UsageError("--tiles " + GWords::Quoted(Tiles) + " must be the name of a .png beside the map, with no folder");
    }
    // The output's name becomes the tileset's name and the image's inside the
    // map; bytes that are no printable UTF-8 text would leave a JSON or TMX
    // file that Tiled refuses, or an image name it cannot find again.
    for (const std::string& Name : {OutputName, Tiles}) {
        if (GWords::Printable(Name) != Name) {
            return Line.UsageError("the name " + GWords::Quoted(Name) +
                                   " holds bytes that are no printable UTF-8 text, which the map could not name: rename it");
        }
    }
    if (!Operands.empty()) Options.Area = Operands[0];
    const GExport::Result Result = GExport::Run(Options);
    if (Json) {
        const auto AsSaid = [](const std::string& file) { return file; };
        std::fputs(GFindingJson::Document(Me, Result.Findings, Result.Errors, Result.Warnings, AsSaid).c_str(), stdout);
    } else {
        for (const GExport::Said& Said : Result.Lines) std::fprintf(Said.ToError ? stderr : stdout, "%s\n", Said.Line.c_str());
    }
    return Result.Status;
}
