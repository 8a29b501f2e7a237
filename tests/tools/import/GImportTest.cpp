// GImportTest.cpp -- the import called in process: what it decides (its status, the files it writes) and the findings it returns, by their codes, the lines it says split between stdout and stderr as the program prints them.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tools/common/GFindingJson.h"

namespace fs = std::filesystem;

namespace {

// A JSON map of 40 x 40 tiles of 16 pixels over the tileset t.bmp (4 x 2
// cells: tile 1 walkable, tile 2 of kind 2, blocking), every cell `gid` but
// the first, `first`; then `more` (further layers' JSON, each after a comma).
std::string MapJson(int gid, int first, const std::string& more = "") {
    std::string Data = std::to_string(first);
    for (int I = 1; I < 40 * 40; I++) Data += "," + std::to_string(gid);
    return "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 40, \"height\": 40, \"tilewidth\": 16, "
           "\"tileheight\": 16, \"infinite\": false, \"layers\": [{\"type\": \"tilelayer\", \"name\": \"ground\", "
           "\"width\": 40, \"height\": 40, \"data\": [" +
           Data + "]}" + more +
           "], \"tilesets\": [{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": 16, \"tileheight\": 16, \"columns\": 4, "
           "\"tilecount\": 8, \"image\": \"t.bmp\", \"tiles\": [{\"id\": 1, \"properties\": [{\"name\": \"kind\", "
           "\"type\": \"int\", \"value\": 2}]}]}]}\n";
}

const std::string Things =
    ", {\"type\": \"objectgroup\", \"name\": \"things\", \"objects\": [{\"x\": 40, \"y\": 40, "
    "\"width\": 8, \"height\": 8}]}";

class GImportTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Dir.WriteTileset("t.bmp", 4, 2, {0x204060, 0x806040});
        fs::copy_file(WENDRAKE_SOURCE_DIR "/Resource/ninja.bmp", Dir.File("ninja.bmp"));
    }

    // The import of `map` (written as m.tmj) into the folder w, from the
    // test's folder.
    GImport::Result Import(const std::string& map, GImport::Options options = GImport::Options()) {
        if (!map.empty()) Dir.Write("m.tmj", map);
        const ScopedChdir Here(Dir.Path());
        if (options.Map.empty()) options.Map = "m.tmj";
        options.Sprite = options.NoSprite ? "" : "ninja.bmp";
        return GImport::Run(options);
    }
    static GImport::Options Into(const std::string& folder) {
        GImport::Options Options;
        Options.Folder = folder;
        return Options;
    }

    // The codes of the findings, in order, as their stable names.
    static std::vector<std::string> Codes(const GImport::Result& result) {
        std::vector<std::string> Out;
        for (const GFinding& F : result.Findings) Out.push_back(GFinding::Name(F.Code));
        return Out;
    }
    static bool Has(const GImport::Result& result, GFindingCode code) {
        return std::any_of(result.Findings.begin(), result.Findings.end(), [code](const GFinding& F) { return F.Code == code; });
    }

    TempDir Dir;
};

TEST_F(GImportTest, AWorldWrittenSaysWhatItDidAsNotesAndWhatTheGameShowsOtherwiseAsWarnings) {
    // One empty cell (gid 0) is a warning; the object layer is skipped.
    const GImport::Result R = Import(MapJson(1, 0, Things), Into("w"));
    EXPECT_EQ(R.Status, 0);
    EXPECT_TRUE(fs::exists(Dir.File("w/Maps/test.area")));
    ASSERT_FALSE(R.Findings.empty());
    EXPECT_EQ(R.Findings[0].Code, GFindingCode::ImportWarning);
    EXPECT_EQ(R.Findings[0].Level, GFinding::Warning);
    EXPECT_EQ(R.Findings[0].File, "m.tmj");
    EXPECT_EQ(R.Findings[0].Line, 0);
    EXPECT_TRUE(Has(R, GFindingCode::ImportSkipped));
    EXPECT_TRUE(Has(R, GFindingCode::ImportNote));
    EXPECT_FALSE(Has(R, GFindingCode::ImportRefused));
    EXPECT_FALSE(Has(R, GFindingCode::CannotMove));
    // Notes and skipped parts are counted neither way; every warning is.
    int Warnings = 0;
    for (const GFinding& F : R.Findings) Warnings += F.Level == GFinding::Warning ? 1 : 0;
    EXPECT_EQ(R.Warnings, Warnings);
    EXPECT_EQ(R.Errors, 0);
    for (const GFinding& F : R.Findings) {
        if (F.Code == GFindingCode::ImportSkipped || F.Code == GFindingCode::ImportNote) {
            EXPECT_EQ(F.Level, GFinding::Note);
        }
    }
    // The warning and the skipped part on stderr, the rest on stdout, each
    // line the program's.
    for (const GImport::Said& S : R.Lines) {
        EXPECT_EQ(S.Line.rfind("wendrake-import: ", 0) == 0 || S.Line.rfind("w/", 0) == 0, true) << S.Line;
        const bool Said = S.Line.find(": warning: ") != std::string::npos || S.Line.find(": skipped: ") != std::string::npos;
        if (S.Line.rfind("wendrake-import: m.tmj: ", 0) == 0) {
            EXPECT_TRUE(S.ToError && Said) << S.Line;
        }
    }
}

TEST_F(GImportTest, RefusalsAreOneErrorAboutTheFileAtFaultAndWriteNothing) {
    struct Case {
        const char* What;
        std::string Map;
        GImport::Options Options;
        std::string File;
    };
    GImport::Options Missing = Into("w");
    Missing.Map = "nowhere.tmj";
    const std::vector<Case> Cases = {
        {"a map that is not there", "", Missing, "nowhere.tmj"},
        {"no output folder and no --force", MapJson(1, 1), GImport::Options(), ""},
        {"a map that is not JSON", "{\"type\": ", Into("w"), "m.tmj"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        const GImport::Result R = Import(C.Map, C.Options);
        EXPECT_EQ(R.Status, 1);
        EXPECT_EQ(Codes(R), std::vector<std::string>{"import-refused"});
        ASSERT_EQ(R.Findings.size(), 1u);
        EXPECT_EQ(R.Findings[0].Level, GFinding::Error);
        EXPECT_EQ(R.Findings[0].File, C.File);
        EXPECT_EQ(R.Errors, 1);
        ASSERT_EQ(R.Lines.size(), 1u);
        EXPECT_TRUE(R.Lines[0].ToError);
        EXPECT_FALSE(fs::exists(Dir.File("w/Maps/test.area")));
    }
}

TEST_F(GImportTest, AWorldThePlayerCannotMoveInIsWrittenWithStatusThreeAndItsVerdictLast) {
    // Every cell blocks: the start box too.
    GImport::Options Options = Into("w");
    Options.NoFix = true;
    const GImport::Result R = Import(MapJson(2, 2), Options);
    EXPECT_EQ(R.Status, GImport::CannotMove);
    EXPECT_TRUE(fs::exists(Dir.File("w/Maps/test.area")));
    ASSERT_FALSE(R.Findings.empty());
    EXPECT_EQ(R.Findings.back().Code, GFindingCode::CannotMove);
    EXPECT_EQ(R.Findings.back().Level, GFinding::Warning);
    // The checker's finding on the written world comes before it, its file
    // named from where the import was started.
    const auto Blocked = std::find_if(R.Findings.begin(), R.Findings.end(),
                                      [](const GFinding& F) { return F.Code == GFindingCode::StartBlocked; });
    ASSERT_NE(Blocked, R.Findings.end());
    EXPECT_EQ(Blocked->File.rfind("w/Maps/", 0), 0u) << Blocked->File;
    EXPECT_TRUE(Blocked->HasTile);
}

// The smallest maps are read and placed in a world of one map; a map of no
// tiles is refused.
TEST_F(GImportTest, MapsOfOneTileAWideAreImportedAndMapsOfNoneAreRefused) {
    struct Case {
        int Width, Height;
        int Status;
    };
    for (const Case& C : {Case{1, 1, 0}, Case{1, 3, 0}, Case{3, 1, 0}, Case{0, 3, 1}, Case{3, 0, 1}}) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height));
        std::string Data;
        for (int I = 0; I < C.Width * C.Height; I++) Data += std::string(I ? "," : "") + "1";
        const std::string W = std::to_string(C.Width), H = std::to_string(C.Height);
        const std::string Map = "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + W + ", \"height\": " + H +
                                ", \"tilewidth\": 16, \"tileheight\": 16, \"infinite\": false, \"layers\": [{\"type\": "
                                "\"tilelayer\", \"name\": \"ground\", \"width\": " +
                                W + ", \"height\": " + H + ", \"data\": [" + Data +
                                "]}], \"tilesets\": [{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": 16, \"tileheight\": 16, "
                                "\"columns\": 4, \"tilecount\": 8, \"image\": \"t.bmp\"}]}\n";
        GImport::Options Options = Into("w" + W + "x" + H);
        Options.NoFix = true;
        const GImport::Result R = Import(Map, Options);
        EXPECT_EQ(R.Status == 1, C.Status == 1);
        EXPECT_EQ(Has(R, GFindingCode::ImportRefused), C.Status == 1);
        EXPECT_EQ(fs::exists(Dir.File("w" + W + "x" + H + "/Maps/test.area")), C.Status != 1);
    }
}

TEST_F(GImportTest, AWorldWrittenWithNoSpriteSheetHasNoFindingOfItsMissingSheet) {
    GImport::Options Options = Into("w");
    Options.NoSprite = true;
    const GImport::Result R = Import(MapJson(1, 1), Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_FALSE(Has(R, GFindingCode::SheetMissing));
    EXPECT_FALSE(fs::exists(Dir.File("w/Resource/ninja.bmp")));
}

TEST_F(GImportTest, TheFindingsAsJsonAreTheImportersDocumentInTheCheckersForm) {
    const GImport::Result R = Import(MapJson(1, 0, Things), Into("w"));
    const std::string Json = GFindingJson::Document(GImport::Me, R.Findings, R.Errors, R.Warnings, [](const std::string& f) { return f; });
    EXPECT_EQ(Json.rfind("{\"wendrake-import\": 1, \"errors\": 0, \"warnings\": " + std::to_string(R.Warnings) + ", \"findings\": [", 0), 0u)
        << Json;
    EXPECT_NE(Json.find("\"line\": 0, \"column\": 0, \"severity\": \"warning\", \"code\": \"import-warning\""), std::string::npos) << Json;
    EXPECT_NE(Json.find("\"severity\": \"note\", \"code\": \"import-skipped\""), std::string::npos) << Json;
}

}  // namespace
#endif
