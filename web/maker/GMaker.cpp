// GMaker.cpp -- the maker page's entry points: the importer, the checker and the renderer called as libraries on the page's files, and the C functions the page's worker calls.
#include "web/maker/GMaker.h"

#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/GBoxReach.h"
#include "tools/check/GAreaCheck.h"
#include "tools/common/GFindingJson.h"
#include "tools/import/GImport.h"
#include "tools/render/GRender.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "world/GWorldLayout.h"
#include "web/maker/ShippedSprite.h"

namespace {

// A line a tool says, where its program would print it: the worker reads
// stdout and stderr.
void Print(bool toError, const std::string& line) { std::fprintf(toError ? stderr : stdout, "%s\n", line.c_str()); }

// Runs in `folder` and goes back to where it was, however it ends.
struct InFolder {
    std::filesystem::path Was;
    explicit InFolder(const std::string& folder) : Was(std::filesystem::current_path()) { std::filesystem::current_path(folder); }
    ~InFolder() {
        std::error_code Error;
        std::filesystem::current_path(Was, Error);
    }
};

}  // namespace

std::unique_ptr<GWorldPicture> GMaker::Picture;
std::string GMaker::ImportJson;
std::vector<std::uint8_t> GMaker::WorldKinds;
std::vector<std::uint8_t> GMaker::ImportKinds;
std::vector<std::uint8_t> GMaker::Pixels;

bool GMaker::WriteShippedSprite() {
    if (std::filesystem::exists(ShippedSprite)) return true;
    std::string Bmp(ShippedSpriteBytes, '\0');
    uLongf Length = static_cast<uLongf>(Bmp.size());
    if (uncompress(reinterpret_cast<Bytef*>(Bmp.data()), &Length, ShippedSpriteZlib, sizeof ShippedSpriteZlib) != Z_OK ||
        Length != Bmp.size()) {
        return false;
    }
    return GFiles::MakeParents(ShippedSprite) && GFiles::Write(ShippedSprite, Bmp);
}

int GMaker::Import(const std::string& folder, const std::string& map, const std::string& sprite, const std::string& out, int scale,
                   bool crop, bool quick) {
    if (sprite.empty() && !WriteShippedSprite()) {
        std::fprintf(stderr, "the game's sprite sheet could not be unpacked\n");
        return 1;
    }
    const InFolder Here(folder);
    GImport::Options Options;
    Options.Map = map;
    Options.Folder = out;
    Options.Sprite = sprite.empty() ? ShippedSprite : sprite;
    Options.Scale = scale > 0 ? scale : 0;
    Options.CropToStart = crop;
    Options.NoFix = quick;
    const GImport::Result Result = GImport::Run(Options);
    for (const GImport::Said& Said : Result.Lines) Print(Said.ToError, Said.Line);
    std::fflush(stdout);
    std::fflush(stderr);
    ImportJson = GFindingJson::Document(GImport::Me, Result.Findings, Result.Errors, Result.Warnings,
                                        [](const std::string& file) { return file; });
    return Result.Status;
}

std::string GMaker::Check(const std::string& folder) {
    nlohmann::json Result = {{"errors", 0}, {"warnings", 0}, {"findings", nlohmann::json::array()}};
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        Result["failed"] = std::string("cannot start SDL: ") + SDL_GetError();
        return Result.dump();
    }
    {
        const InFolder Here(folder);
        GAreaCheck Checker;
        Picture.reset();
        WorldKinds.clear();
        Checker.Loaded = [](GArea& area, const GBoxReach* reach) { Keep(area, reach); };
        Checker.Run(GWorldLayout::AreaFile);
        Result["side"] = Side();
        Result["errors"] = Checker.Errors();
        Result["warnings"] = Checker.Warnings();
        for (const GFinding& Finding : Checker.Findings()) {
            nlohmann::json One = {{"file", Finding.File},
                                  {"line", Finding.Line},
                                  {"column", Finding.Column},
                                  {"severity", Finding.Level == GFinding::Error ? "error" : "warning"},
                                  {"code", GFinding::Name(Finding.Code)},
                                  {"text", Finding.Text},
                                  {"line_text", Finding.Format()},
                                  {"world", nullptr},
                                  {"tiled", nullptr}};
            if (Finding.HasTile) One["world"] = {{"x", Finding.TileX}, {"y", Finding.TileY}};
            // The checker's own reading of the record the importer left
            // beside the world: the same place its line names.
            if (Finding.InTiled) {
                One["tiled"] = {{"x", Finding.TiledX},
                                {"y", Finding.TiledY},
                                {"layer", Finding.TiledLayer.empty() ? nlohmann::json(nullptr) : nlohmann::json(Finding.TiledLayer)}};
            }
            Result["findings"].push_back(One);
        }
    }
    SDL_Quit();
    return Result.dump();
}

// The world's picture and kinds, and the tiles the player's box touches.
void GMaker::Keep(GArea& area, const GBoxReach* reach) {
    Picture = std::make_unique<GWorldPicture>(area);
    const int S = Picture->Side();
    WorldKinds.assign(static_cast<size_t>(S) * S, 0);
    std::vector<char> Touched;
    if (reach != nullptr && reach->Side() == S) Touched.assign(WorldKinds.size(), 0);
    for (int Row = 0; Row < S; Row++) {
        for (int Col = 0; Col < S; Col++) {
            const size_t At = static_cast<size_t>(Row) * S + Col;
            const GTile& Tile = Picture->Tile(Col, Row);
            WorldKinds[At] = static_cast<std::uint8_t>(Tile.Blocks() ? TileKindBlocking : Tile.IsEmpty() ? TileKindEmpty
                                                                                                         : TileKindOrdinary);
            if (!Touched.empty()) Touched[At] = reach->Touches(Col, Row) ? 1 : 0;
        }
    }
    Picture->SetReach(std::move(Touched));
}

int GMaker::Side() { return Picture ? Picture->Side() : 0; }

const std::vector<std::uint8_t>& GMaker::Kinds() { return WorldKinds; }

void GMaker::KeepAsImported() { ImportKinds = WorldKinds; }

long long GMaker::Differing() {
    if (ImportKinds.size() != WorldKinds.size()) return -1;
    long long Count = 0;
    for (size_t I = 0; I < WorldKinds.size(); I++) Count += WorldKinds[I] != ImportKinds[I] ? 1 : 0;
    return Count;
}

const std::uint8_t* GMaker::Draw(const GWorldPicture::View& view) {
    if (!Picture || view.Width <= 0 || view.Height <= 0 || !(view.Step > 0)) return nullptr;
    Pixels.resize(static_cast<size_t>(view.Width) * view.Height * 4);
    Picture->Draw(view, Pixels.data());
    return Pixels.data();
}

int GMaker::Render(const std::string& folder, const std::string& image, bool reach) {
    const InFolder Here(folder);
    GRender::Options Options;
    Options.Image = image;
    Options.Reach = reach;
    GHeadless::UseDummyDrivers();
    const int Status = GRender::Run(Options, Print);
    std::fflush(stdout);
    std::fflush(stderr);
    return Status;
}

// The calls the worker makes (web/maker-worker.js), by these names.
extern "C" {

// `scale` 0 (or left out by the caller) for the importer's own choice;
// `crop` non-zero for --crop-to-start, `quick` for --no-fix.
EMSCRIPTEN_KEEPALIVE int MakerImport(const char* folder, const char* map, const char* sprite, const char* out, int scale, int crop,
                                     int quick) {
    return GMaker::Import(folder, map, sprite, out, scale, crop != 0, quick != 0);
}

// The last import's findings, as wendrake-import --json prints them.
EMSCRIPTEN_KEEPALIVE const char* MakerImportFindings() { return GMaker::ImportFindings().c_str(); }

EMSCRIPTEN_KEEPALIVE const char* MakerCheck(const char* folder) {
    static std::string Json;
    Json = GMaker::Check(folder);
    return Json.c_str();
}

EMSCRIPTEN_KEEPALIVE int MakerRender(const char* folder, const char* image, int reach) {
    return GMaker::Render(folder, image, reach != 0);
}

EMSCRIPTEN_KEEPALIVE int MakerSide() { return GMaker::Side(); }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* MakerKinds() { return GMaker::Kinds().data(); }

EMSCRIPTEN_KEEPALIVE void MakerKeepAsImported() { GMaker::KeepAsImported(); }

EMSCRIPTEN_KEEPALIVE double MakerDiffering() { return static_cast<double>(GMaker::Differing()); }

// A view `width` x `height` picture pixels, each `step` world pixels a side,
// its top-left at world pixel (left, top); RGBA, or null without a world.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* MakerDraw(double left, double top, double step, int width, int height, int reach) {
    GWorldPicture::View View;
    View.Left = left;
    View.Top = top;
    View.Step = step;
    View.Width = width;
    View.Height = height;
    View.Reach = reach != 0;
    return GMaker::Draw(View);
}
}
