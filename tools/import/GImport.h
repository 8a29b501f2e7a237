// GImport.h -- wendrake-import as a call: a Tiled map read, built into a world, written into a folder and checked, every line it says and every finding returned as data.
#ifndef WENDRAKE_TOOLS_IMPORT_GIMPORT_H
#define WENDRAKE_TOOLS_IMPORT_GIMPORT_H

#include <string>
#include <vector>

#include "tools/common/GFinding.h"

// The importer's program (main.cpp) and the maker page (web/maker/) both run
// an import through Run and only print what it returns. Paths are as the
// caller names them, from the working folder.
class GImport {
public:
    struct Options {
        std::string Map;            ///< the Tiled map (.tmj, .json or .tmx)
        std::string Folder;         ///< where to write the world; empty: the working folder, which needs Force
        bool Force = false;         ///< replace the world the folder holds
        std::string Sprite;         ///< the sprite sheet to give the world; empty: DefaultSprite
        std::string DefaultSprite;  ///< the game's own sprite sheet, where the caller found it
        bool NoSprite = false;      ///< write no sprite sheet
        long long FillGid = 0;      ///< the map's tile (a global tile id) around a smaller map; 0: its outermost tiles continued
        bool OpenEdges = false;     ///< keep the world's outermost ring of cells as drawn
        int Scale = 0;              ///< map pixels to world pixels, 1 to 4; 0: the importer's choice
        bool CropToStart = false;   ///< leave out what lies before a start object too far in
        bool NoFix = false;         ///< where the world plays badly, try no other import
    };

    // One line the importer says, as the program prints it (its name first,
    // made Printable), and on which stream.
    struct Said {
        bool ToError = false;  ///< stderr (warnings, skipped parts, refusals) rather than stdout
        std::string Line;
    };

    struct Result {
        // 0 when the world was written, 1 when it was refused, 3 when it was
        // written but the player cannot move from its start.
        int Status = 0;
        std::vector<Said> Lines;  ///< in the order said
        // The same as data: the importer's own findings about the map
        // (ImportWarning, ImportSkipped, ImportNote, ImportRefused, then
        // CannotMove or PlaysBadly), and the checker's on the world written,
        // in the order said; files named as the lines name them.
        std::vector<GFinding> Findings;
        int Errors = 0;    ///< findings of severity Error
        int Warnings = 0;  ///< of severity Warning
    };

    static constexpr const char* Me = "wendrake-import";
    // The exit status of a world written in which the player cannot move.
    static constexpr int CannotMove = 3;

    static Result Run(const Options& options);
};

#endif
