// GFindingJsonTest.cpp -- findings as JSON: every field of the record, null where a finding has no place, and text from hostile files kept JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/GFindingJson.h"

namespace {

GFinding StartBlocked() {
    GFinding F;
    F.File = "./Maps/0-0.map";
    F.Line = 18;
    F.Column = 89;
    F.HasTile = true;
    F.TileX = 22;
    F.TileY = 17;
    F.Level = GFinding::Warning;
    F.Code = GFindingCode::StartBlocked;
    F.Text = "blocking tile under the start box";
    F.InTiled = true;
    F.TiledMap = "island.tmx";
    F.TiledLayer = "rocks";
    F.TiledX = 7;
    F.TiledY = 6;
    return F;
}

TEST(GFindingJsonTest, EachFindingIsItsRecord) {
    GFinding Sheet;
    Sheet.File = "./Resource/ninja.bmp";
    Sheet.Level = GFinding::Error;
    Sheet.Code = GFindingCode::SheetMissing;
    Sheet.Text = "cannot open the player's sprite sheet";
    GFinding Empty = StartBlocked();
    Empty.Code = GFindingCode::TilesEmpty;
    Empty.TiledLayer = "";  // no layer decided an empty cell
    const struct Row {
        const char* Name;
        GFinding Finding;
        std::string Json;
    } Rows[] = {
        {"a place in the world and in Tiled", StartBlocked(),
         "{\"file\": \"w/Maps/0-0.map\", \"line\": 18, \"column\": 89, \"severity\": \"warning\", \"code\": \"start-blocked\", "
         "\"text\": \"blocking tile under the start box\", \"world\": {\"x\": 22, \"y\": 17}, "
         "\"tiled\": {\"map\": \"island.tmx\", \"layer\": \"rocks\", \"x\": 7, \"y\": 6}}"},
        {"a whole file: no places", Sheet,
         "{\"file\": \"w/Maps/0-0.map\", \"line\": 1, \"column\": 1, \"severity\": \"error\", \"code\": \"sheet-missing\", "
         "\"text\": \"cannot open the player's sprite sheet\", \"world\": null, \"tiled\": null}"},
        {"no layer", Empty,
         "{\"file\": \"w/Maps/0-0.map\", \"line\": 18, \"column\": 89, \"severity\": \"warning\", \"code\": \"tiles-empty\", "
         "\"text\": \"blocking tile under the start box\", \"world\": {\"x\": 22, \"y\": 17}, "
         "\"tiled\": {\"map\": \"island.tmx\", \"layer\": null, \"x\": 7, \"y\": 6}}"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(GFindingJson::Object(R.Finding, "w/Maps/0-0.map"), R.Json);
    }
}

// Names and cells come from files anyone writes: the file and the text as
// the lines print them (Printable, then JSON's escapes), the Tiled names as
// Tiled has them, only escaped, so that the layer can be found by its name.
TEST(GFindingJsonTest, TextFromFilesStaysJson) {
    GFinding F = StartBlocked();
    F.Text = "cell \"3 :2\" \\ \x1b[31m";
    F.TiledMap = "a\"b.tmx";
    F.TiledLayer = "sea\tside \xff";
    EXPECT_EQ(GFindingJson::Object(F, "odd\n.map"),
              "{\"file\": \"odd\\\\x0a.map\", \"line\": 18, \"column\": 89, \"severity\": \"warning\", \"code\": \"start-blocked\", "
              "\"text\": \"cell \\\"3 :2\\\" \\\\ \\\\x1b[31m\", \"world\": {\"x\": 22, \"y\": 17}, "
              "\"tiled\": {\"map\": \"a\\\"b.tmx\", \"layer\": \"sea\\u0009side \\ufffd\", \"x\": 7, \"y\": 6}}");
}

TEST(GFindingJsonTest, TheDocumentCountsAndNamesEachFile) {
    EXPECT_EQ(GFindingJson::Document({}, 0, 0, [](const std::string& f) { return f; }),
              "{\"wendrake-check\": 1, \"errors\": 0, \"warnings\": 0, \"findings\": []}\n");
    GFinding Second = StartBlocked();
    Second.File = "./Maps/0-1.map";
    const std::string Doc = GFindingJson::Document({StartBlocked(), Second}, 3, 4, [](const std::string& f) { return "W/" + f; });
    EXPECT_EQ(Doc, "{\"wendrake-check\": 1, \"errors\": 3, \"warnings\": 4, \"findings\": [\n  " +
                       GFindingJson::Object(StartBlocked(), "W/./Maps/0-0.map") + ",\n  " +
                       GFindingJson::Object(Second, "W/./Maps/0-1.map") + "\n]}\n");
}

}  // namespace
