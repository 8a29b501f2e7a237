// GMaker.h -- what the maker page's worker calls: import a Tiled map with the importer (GImport), check the world with the checker, draw it with the renderer (GRender), all in the page's own file system.
#ifndef WENDRAKE_WEB_MAKER_GMAKER_H
#define WENDRAKE_WEB_MAKER_GMAKER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/GWorldPicture.h"

// The tools' libraries run as the desktop's programs run them, on files the
// page wrote into its file system (Emscripten's, in memory): the lines they
// say go to the page through stdout and stderr, as the programs print them,
// their files stay there for the page to read back.
class GBoxReach;

class GMaker {
public:
    // The import wendrake-import MAP -o OUT --sprite SPRITE does (the game's own sprite sheet
    // where `sprite` is empty) [--scale SCALE, where it is 1 or more]
    // [--crop-to-start, where `crop`] [--no-fix, where `quick`: the import
    // after a stroke of paint, which says whether the world plays but tries
    // no other scale] in `folder`, where the page put the files it was
    // given, so that the importer names them as it would in a folder on the
    // desktop; its exit status (3: written, but the player cannot move from
    // its start).
    static int Import(const std::string& folder, const std::string& map, const std::string& sprite, const std::string& out,
                      int scale = 0, bool crop = false, bool quick = false);
    // The last Import's findings, the document wendrake-import --json prints.
    static const std::string& ImportFindings() { return ImportJson; }

    // The checker's findings on the world in `folder`, as JSON: counts of
    // errors and warnings, then each finding with its file, line, column,
    // code, severity and text, its world tile, and where that tile lies in
    // the Tiled map (its layer and tile), as the checker reads it from the
    // record the importer wrote beside the world (Maps/source.json); and
    // "side", the world's tiles a side. The world the checker loaded and the
    // player's walk over it stay for Draw, Kinds and Differing, until the
    // next Check.
    static std::string Check(const std::string& folder);

    // The last checked world's tiles a side; 0 when it had no maps.
    static int Side();
    // Its kinds, one byte per world tile row by row: 0 empty, 1 ground, 2
    // blocking, as the game tells them (any other kind is ground).
    static const std::vector<std::uint8_t>& Kinds();
    // Keep the last checked world's kinds as the import's, which Differing
    // compares with.
    static void KeepAsImported();
    // World tiles whose kind differs from the import's; -1 when the worlds
    // differ in size.
    static long long Differing();
    // The last checked world as `view` shows it (GWorldPicture::Draw), in a
    // buffer that lives until the next Draw; null without a world.
    static const std::uint8_t* Draw(const GWorldPicture::View& view);

    // What wendrake-render -o IMAGE [--reach] does in `folder`; its exit status.
    static int Render(const std::string& folder, const std::string& image, bool reach);

    // Where the game's own sprite sheet is put for the importer.
    static constexpr const char* ShippedSprite = "/shipped/ninja.bmp";

private:
    static bool WriteShippedSprite();
    static void Keep(GArea& area, const GBoxReach* reach);

    static std::string ImportJson;                  ///< ImportFindings
    static std::unique_ptr<GWorldPicture> Picture;  ///< the last checked world, with the player's reach
    static std::vector<std::uint8_t> WorldKinds;    ///< its kinds (Kinds)
    static std::vector<std::uint8_t> ImportKinds;   ///< the import's (KeepAsImported)
    static std::vector<std::uint8_t> Pixels;        ///< the last Draw's picture
};

#endif
