// GImport.cpp -- the import from a Tiled map to a folder that plays: read, build, claim the folder, stage, commit, say what was done, check the world written.
#include "tools/import/GImport.h"

#include <SDL.h>

#include <exception>
#include <filesystem>
#include <new>

#include "platform/GSurface.h"
#include "support/GFileSystem.h"
#include "support/GHeadless.h"
#include "support/GToolError.h"
#include "support/GWorldWriter.h"
#include "tools/check/GAreaCheck.h"
#include "tools/common/GWords.h"
#include "tools/common/GWorldFolder.h"
#include "tools/import/GImportVerdict.h"
#include "tools/import/GOutputFolder.h"
#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/GWorldBuilder.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

// What one run says: each line as printed, and each finding beside it.
class Report {
public:
    explicit Report(GImport::Result& result) : Out(result) {}

    // A line of the importer's own, "wendrake-import: ...": every line goes
    // out Printable, since names and paths come from the map's files.
    void Say(bool toError, const std::string& line) { Out.Lines.push_back({toError, std::string(GImport::Me) + ": " + GWords::Printable(line)}); }

    // The same line as a finding about `file` (the map as a whole): `line`
    // is what it says of it.
    void Find(bool toError, const std::string& file, GFinding::Severity level, GFindingCode code, const std::string& text,
              const std::string& line) {
        Say(toError, line);
        GFinding Finding;
        Finding.File = file;
        Finding.Line = 0;
        Finding.Column = 0;
        Finding.Level = level;
        Finding.Code = code;
        Finding.Text = text;
        Keep(Finding);
    }
    // A note on stdout about the map.
    void Note(const std::string& file, const std::string& text) { Find(false, file, GFinding::Note, GFindingCode::ImportNote, text, text); }

    // A finding printed as the checker prints it.
    void Checked(const GFinding& finding) {
        Out.Lines.push_back({false, GWords::Printable(finding.Format())});
        Keep(finding);
    }

    void Refuse(const std::string& file, const std::string& what) {
        Find(true, file, GFinding::Error, GFindingCode::ImportRefused, what, file.empty() ? what : file + ": " + what);
        Out.Status = 1;
    }

private:
    void Keep(const GFinding& finding) {
        Out.Findings.push_back(finding);
        if (finding.Level == GFinding::Error) Out.Errors++;
        if (finding.Level == GFinding::Warning) Out.Warnings++;
    }

    GImport::Result& Out;
};

// The sprite sheet's bytes (read once, without waiting on a FIFO), once
// the game's own bitmap reader takes them.
std::string ReadSprite(const std::string& file) {
    std::string Why;
    if (!GTiledFiles::Disk().Readable(file, Why)) throw GToolError(file, "cannot read the sprite sheet: " + Why);
    const std::string Bytes = GTiledFiles::Disk().Read(file);
    SDL_RWops* Source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
    SDL_Surface* Sheet = GSurface::ReadBitmap(Source);
    if (Source != nullptr) SDL_RWclose(Source);
    if (Sheet == nullptr) throw GToolError(file, "the sprite sheet is not a BMP the game loads");
    SDL_FreeSurface(Sheet);
    return Bytes;
}

// The world written into `folder` checked as wendrake-check checks it, its
// findings said as the checker prints them (their files named from where
// the import was started), then counted; the missing sprite sheet of a
// world written --no-sprite is no news.
void CheckWritten(const std::string& folder, bool noSprite, Report& report) {
    const GWorldFolder World(folder);
    std::string Why;
    if (World.Refused() || !World.Enter(Why)) {
        report.Say(true, "cannot check the world it wrote: " + (World.Refused() ? World.Refusal() : Why));
        return;
    }
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        report.Say(true, std::string("cannot check the world it wrote: cannot start SDL: ") + SDL_GetError());
        return;
    }
    GAreaCheck Check;
    Check.Run(World.Area());
    SDL_Quit();
    int Errors = 0, Warnings = 0;
    for (GFinding Finding : Check.Findings()) {
        if (noSprite && Finding.Code == GFindingCode::SheetMissing) continue;
        (Finding.Level == GFinding::Error ? Errors : Warnings)++;
        Finding.File = World.Shown(Finding.File);
        report.Checked(Finding);
    }
    report.Say(false, "checked the world as wendrake-check does: " + GWords::Plural(Errors, "error", "errors") + ", " +
                          GWords::Plural(Warnings, "warning", "warnings"));
}

// The exit status of a world written (0, or CannotMove).
int Import(const GImport::Options& options, Report& report) {
    const std::string& MapFile = options.Map;
    const std::string Folder = options.Folder.empty() ? "." : options.Folder;
    std::string Sprite = options.Sprite;
    if (options.Folder.empty() && !options.Force) {
        const GOutputFolder Here(Folder);
        throw GToolError("", "no output folder: give -o FOLDER" +
                                 std::string(Here.HoldsWorld() ? " (the working folder holds a world, " + Here.AreaName() + ")" : "") +
                                 ", or --force to write the world into the working folder");
    }
    GTiledMap Map = GWorldBuilder::ReadMap(MapFile);
    GWorldBuilder::Options Build;
    Build.FillGid = options.FillGid;
    Build.OpenEdges = options.OpenEdges;
    Build.Scale = options.Scale;
    Build.CropToStart = options.CropToStart;
    GWorld World = GWorldBuilder::Build(Map, Build);

    // The folder is this import's alone from here (another writer's is
    // refused), and holds the world it held (an old Maps/ a killed run had
    // moved aside comes back), before it is looked at; a refused run changes
    // nothing else.
    GWorldWriter Staged(Folder);
    Staged.Claim();
    GOutputFolder Out(Folder);
    const bool WriteSprite = !options.NoSprite && !Out.HasSprite();
    GWorldWriter::CheckFolder(Folder, WriteSprite);
    std::vector<std::string> Names;
    for (const GWorld::File& File : World.Maps) Names.push_back(File.Name);
    Names.push_back(World.TilesetName);
    Names.push_back(GWorldLayout::SourceName);
    Names.push_back(World.Area.Name);
    const std::vector<std::string> Stale = Out.OldMapsBeyond(Names);
    // Every file the import would replace needs --force, world or not: a
    // sprite sheet at a dangling link too.
    if (WriteSprite) Names.push_back(GWorldLayout::SpriteSheetName);
    const std::string Refusal = Out.Refusal(Out.Replaced(Names), Stale);
    if (!Refusal.empty() && !options.Force) throw GToolError(Out.HoldsWorld() ? Out.AreaName() : Folder, Refusal);

    std::string SpriteBytes;
    if (WriteSprite) {
        if (Sprite.empty()) {
            Sprite = options.DefaultSprite;
            std::error_code Error;
            if (Sprite.empty() || !fs::exists(GFileSystem::Path(Sprite), Error)) {
                throw GToolError(Sprite,
                                 "the game's sprite sheet is not where the importer looks for it: give "
                                 "--sprite FILE, or --no-sprite");
            }
        }
        SpriteBytes = ReadSprite(Sprite);
    }

    for (const std::string& Warning : World.Warnings) {
        report.Find(true, MapFile, GFinding::Warning, GFindingCode::ImportWarning, Warning, MapFile + ": warning: " + Warning);
    }
    for (const std::string& Skipped : World.Skipped) {
        report.Find(true, MapFile, GFinding::Note, GFindingCode::ImportSkipped, Skipped, MapFile + ": skipped: " + Skipped);
    }

    for (size_t Id = 0; Id < World.Maps.size(); Id++) {
        Staged.StageMapText(static_cast<int>(Id) / World.Size, static_cast<int>(Id) % World.Size, World.Maps[Id].Text);
    }
    Staged.StageTileset(World.TilesetWidth, World.TilesetHeight, World.TilesetPixels);
    if (WriteSprite) Staged.StageSpriteSheetBytes(SpriteBytes);
    Staged.StageSourceRecord(World.Source.Text());
    for (const std::string& Old : Stale) Staged.StageRemoval(Old);
    Staged.Commit(World.Size);

    // The tileset's cells as the game counts them (wendrake-render --tileset
    // too): whole rows, the last one's blank cells included.
    const int Cells = (World.TilesetWidth / TileSize) * (World.TilesetHeight / TileSize);
    const int Blank = Cells - World.CellCount;
    report.Note(MapFile, "wrote " + Staged.PathOf(GWorldLayout::AreaName) + ": " + std::to_string(World.Size) + " x " +
                             std::to_string(World.Size) + " maps, a tileset of " + std::to_string(Cells) + " cells (" +
                             std::to_string(World.TilesetWidth) + " x " + std::to_string(World.TilesetHeight) + " pixels" +
                             (Blank > 0 ? "; the last " + std::to_string(Blank) + " blank" : "") + ")");
    for (const std::string& Note : World.Notes) report.Note(MapFile, Note);
    if (WriteSprite) report.Note(MapFile, "gave the world the sprite sheet " + Sprite);
    if (!options.NoSprite && !WriteSprite && !Sprite.empty()) {
        report.Note(MapFile, "kept the folder's own sprite sheet " + Staged.PathOf(GWorldLayout::SpriteSheetName) + "; --sprite " +
                                 Sprite + " was not used");
    }
    if (!Stale.empty()) report.Note(MapFile, "removed " + GWords::Plural(Stale.size(), "map file", "map files") + " of the world it replaced");

    // The world as the player meets it, last: the checker's findings on what
    // was written, then, where the player cannot move or reaches too little,
    // what would help most. The verdict reads the map's files again from
    // here, before the check enters the folder.
    const GImportVerdict::Verdict Verdict = GImportVerdict::Of(Map, Build, World, GTiledFiles::Disk(), !options.NoFix);
    // The check loads the world again, as the game does: what was built of
    // it here is let go first.
    World = GWorld();
    Map = GTiledMap();
    CheckWritten(Folder, options.NoSprite, report);
    if (!Verdict.Sentence.empty()) {
        report.Find(false, MapFile, GFinding::Warning, Verdict.CannotMove ? GFindingCode::CannotMove : GFindingCode::PlaysBadly,
                    Verdict.Sentence, Verdict.Sentence);
    }
    return Verdict.CannotMove ? GImport::CannotMove : 0;
}

}  // namespace

GImport::Result GImport::Run(const Options& options) {
    Result Done;
    Report Said(Done);
    try {
        Done.Status = Import(options, Said);
    } catch (const GToolError& Error) {
        Said.Refuse(Error.File, Error.what());
    } catch (const std::bad_alloc&) {
        Said.Refuse(options.Map, "out of memory");
    } catch (const std::exception& Error) {
        Said.Refuse(options.Map, Error.what());
    }
    return Done;
}
