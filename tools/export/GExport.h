// GExport.h -- wendrake-export as a call: a world the game plays written as a Tiled map and its tileset image, every line it says and every finding returned as data.
#ifndef WENDRAKE_TOOLS_EXPORT_GEXPORT_H
#define WENDRAKE_TOOLS_EXPORT_GEXPORT_H

#include <string>
#include <vector>

#include "tools/common/GFinding.h"

// The exporter's program (main.cpp) runs an export through Run and only
// prints what it returns; its command line is checked before (the output's
// extension, the tileset image's name).
class GExport {
public:
    struct Options {
        std::string Area;    ///< the world's folder or area file as given; empty for the working folder's world
        std::string Output;  ///< the Tiled map to write, .tmj, .json or .tmx, from the working folder
        std::string Tiles;   ///< the tileset image's name beside it; empty: FILE-tiles.png (FILE-tmx-tiles.png for TMX)
        bool Force = false;  ///< replace the map and its image if they exist
    };

    // One line said, as the program prints it, and on which stream.
    struct Said {
        bool ToError = false;  ///< stderr (findings, refusals) rather than stdout
        std::string Line;
    };

    struct Result {
        int Status = 1;  ///< 0 when the map was written, 1 when it was refused, 2 when the world given is not one
        std::vector<Said> Lines;
        // What the game reads that a Tiled map cannot hold (warnings, their
        // files named from where the export was started), and the refusal
        // (ExportRefused, about the file at fault as a whole).
        std::vector<GFinding> Findings;
        int Errors = 0;
        int Warnings = 0;

        // "wendrake-export: FILE: what" said (made Printable, unless
        // `asSaid`: a folder's refusal says its own), and kept as an
        // ExportRefused finding.
        void Refuse(const std::string& file, const std::string& what, bool asSaid = false);
    };

    static constexpr const char* Me = "wendrake-export";

    static Result Run(const Options& options);
};

#endif
