// WendrakeCheckTest.cpp -- wendrake-check as a process: one small world per finding, with the exact line it must print.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "tests/tools/ToolProcess.h"

namespace {

// The cells of a map that checks clean: blocking all round the edge (which
// also blocks the first-frame box in the top-left corner), open ground inside.
std::vector<std::string> CleanCells() {
    std::vector<std::string> Cells;
    for (int Row = 0; Row < 40; Row++) {
        for (int Col = 0; Col < 40; Col++) {
            // The checker looks at a 64 x 75 pixel box at world (0, 0), which covers columns 0 to
            // 3 and rows 0 to 4 of 16-pixel tiles. Blocking row 0 and column 0 is enough to block
            // that box, and the closed ring also keeps the player from walking out of the world,
            // so neither warning appears in the clean world.
            const bool Edge = Row == 0 || Row == 39 || Col == 0 || Col == 39;
            // A cell is written as tile index, colon, kind; kind 2 blocks and kind 1 is ground.
            // Both texts are three characters long, so with its separator each cell takes four,
            // and the cell in column C starts at text column 4 * C + 1. The columns in the
            // expected lines rest on this.
            Cells.push_back(Edge ? "1:2" : "1:1");
        }
    }
    // That makes 1600 cells: 38 x 38 = 1444 walkable ones inside and 156 blocking ones round them.
    // The walkable totals in the expected lines start from 1444.
    return Cells;
}

// Cells joined 40 to a line (fewer or more cells simply run on).
std::string MapText(const std::vector<std::string>& cells) {
    std::string Text;
    for (size_t I = 0; I < cells.size(); I++) {
        Text += cells[I];
        Text += (I % 40 == 39 || I + 1 == cells.size()) ? "\n" : " ";
    }
    return Text;
}

// The clean map with `change` applied to its cells.
std::string CellsWith(const std::function<void(std::vector<std::string>&)>& change) {
    std::vector<std::string> Cells = CleanCells();
    // The callback gets the whole vector and may change as many cells as it likes; cells lie row
    // by row, so row R, column C is at R * 40 + C.
    change(Cells);
    return MapText(Cells);
}

// The clean map with one cell replaced. Row and column count from 0 and must both stay within 0 to
// 39, since the index is not checked, while the checker prints lines and columns from 1:
// MapWith(1, 1, ...) replaces cell 41, which is reported at 2:5.
std::string MapWith(int row, int col, const std::string& cell) {
    std::vector<std::string> Cells = CleanCells();
    Cells[row * 40 + col] = cell;
    return MapText(Cells);
}

// A 1 x 1 world the checker passes: Maps/test.area, its 64 x 64 tileset of
// 16 cells, its map, and a 512 x 300 sprite sheet.
void WriteCleanWorld(const TempDir& dir) {
    // An area file gives the tileset path, then Size, then Size x Size map paths, here just one.
    // The checker prints a map's path as it is written here when run in the world's folder, so the
    // expected lines say "Maps/m.map" without a leading "./".
    dir.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\n");
    // Sixteen cells make 0 to 15 the valid tile indexes, which is why index 16 is the first one
    // too high in the tests below.
    dir.WriteTileset("Maps/tiles.bmp", 4, 4, {CellColour(0), CellColour(1), CellColour(2)});
    dir.Write("Maps/m.map", MapText(CleanCells()));
    // The sheet is 8 frames of 64 pixels across and 4 rows of 75 pixels down; another size draws a
    // warning, and a missing sheet is an error.
    dir.WriteBitmap("Resource/ninja.bmp", 512, 300, 0xFF00FF);
}

// The shared tail of the findings that stop the game before it starts. Changing the checker's
// wording means changing it here once, except for the over-long path, whose line words it
// differently and spells it out.
const std::string Exits = "the game will exit with status 255 at start-up";

// One row of the parameterized test: a change to the clean world, the arguments to run with, and
// what must come of it.
struct CheckCase {
    // Also becomes the last part of the test's name, so it must be unique in the list and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* Name;
    std::function<void(const TempDir&)> Change;  // applied to the clean world
    // Passed on as the tool's command line; empty means the world in the working folder, which is
    // the test's own temporary folder.
    std::string Args;
    std::string Line;  // exactly as printed
    // 0 when there are at most warnings, 1 when there is an error, 2 when the command line is
    // wrong or names no world.
    int Status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failing case would be shown as the raw bytes of the struct instead of
// its name.
void PrintTo(const CheckCase& C, std::ostream* Out) { *Out << C.Name; }

// Holds no state of its own: each case builds its world in a fresh temporary folder inside the
// test body, so cases do not depend on each other or on their order.
class WendrakeCheckTest : public ::testing::TestWithParam<CheckCase> {};

}  // namespace

// The ground the other tests stand on: they change this world and look for the finding that
// follows, so it must give none itself. The whole output is compared, and a single stray warning
// fails the test.
TEST(WendrakeCheck, CleanWorldPrintsOnlyTheSummary) {
    TempDir Dir;
    WriteCleanWorld(Dir);
    const ToolRun Run = RunTool("wendrake-check", "", Dir.Path());
    EXPECT_EQ(Run.Text(), "0 errors, 0 warnings\n");
    EXPECT_EQ(Run.Status, 0);
}

// Runs in the source tree itself, not on a copy, so an edit to the world kept there fails this
// test as soon as it causes even a warning, although warnings alone would leave the status at 0.
TEST(WendrakeCheck, ShippedWorldChecksClean) {
    const ToolRun Run = RunTool("wendrake-check", "", WENDRAKE_SOURCE_DIR);
    EXPECT_EQ(Run.Text(), "0 errors, 0 warnings\n");
    EXPECT_EQ(Run.Status, 0);
}

// Compares the complete output, so it pins the order of the findings as well as their count: those
// of the map first, by line and column, then the sprite sheet, then the summary with "1 error" in
// the singular.
TEST(WendrakeCheck, SummaryCountsEveryFinding) {
    TempDir Dir;
    WriteCleanWorld(Dir);
    // Two odd kinds (one line each), one misread cell (which leaves the
    // corner it is in open, and out of the player's reach) and a sprite sheet
    // of the wrong size.
    std::vector<std::string> Cells = CleanCells();
    // Cells 41, 42 and 43 are columns 1 to 3 of row 1. Odd kinds are reported once per kind, at
    // the first tile that has it and with the number of such tiles: kind 7 at 2:5 for one tile,
    // kind 9 at 2:9 for two.
    Cells[41] = "1:7";
    Cells[42] = "1:9";
    Cells[43] = "1:9";
    Cells[1599] = "1 :2";
    Dir.Write("Maps/m.map", MapText(Cells));
    Dir.WriteBitmap("Resource/ninja.bmp", 64, 75, 0xFF00FF);
    const ToolRun Run = RunTool("wendrake-check", "", Dir.Path());
    EXPECT_EQ(Run.Text(),
              "Maps/m.map:2:5: warning: tile kind 7 is not 0, 1 or 2: the game draws it as ordinary ground (walkable; 1 tile of this map)\n"
              "Maps/m.map:2:9: warning: tile kind 9 is not 0, 1 or 2: the game draws it as ordinary ground (walkable; 2 tiles of this map)\n"
              "Maps/m.map:40:157: error: cell \"1 :2\" is misread as 1:0 (a space before the colon)\n"
              "Maps/m.map:40:157: warning: walkable ground the player can never reach: 1 of the world's 1445 walkable tiles (0.1 %), the first here, lie where the player's 64 x 75 box cannot touch them from its start\n"
              "./Resource/ninja.bmp:1:1: warning: the sprite sheet is 64 x 75 pixels, not 512 x 300 (8 frames of 64 x 75 pixels by 4 rows): the game cuts its frames from that grid all the same\n"
              "1 error, 4 warnings\n");
    // One error sets the status, however many warnings stand beside it.
    EXPECT_EQ(Run.Status, 1);
}

// --json gives the same findings as one document on stdout, with each
// finding's place in the Tiled map from the importer's record beside the
// world; what is plainly no world is still a line on stderr.
TEST(WendrakeCheck, JsonGivesTheFindingsAsData) {
    // The text of the record's "cells": 40 strings of 40 digits, each digit the index into
    // "layers" of the layer a cell came from.
    std::string Rows;
    for (int Row = 0; Row < 40; Row++) {
        std::string Marks(40, '0');
        // Marks the cell at column 20, row 15 as coming from layer 1, "rocks", while its
        // neighbours come from layer 0, "ground". A lookup that is off by one cell, or that swaps
        // row and column, would therefore name the wrong layer.
        if (Row == 15) Marks[20] = '1';
        Rows += std::string(Row ? ", " : "") + "\"" + Marks + "\"";
    }
    // Left and top are 0 and the size is 40 x 40, so a tile has the same coordinates in the Tiled
    // map as in the world.
    const std::string Record =
        "{\"wendrake-source\": 1, \"map\": \"m.tmx\", \"size\": 1, \"left\": 0, \"top\": 0, \"width\": 40, "
        "\"height\": 40, \"layers\": [\"ground\", \"rocks\"], \"cells\": [" +
        Rows + "]}\n";
    // Each row is a change to the clean world, the arguments, and then the complete stdout and the
    // status. Between them the rows put --json alone, after the world and before it.
    struct Row {
        const char* Name;
        std::function<void(const TempDir&)> Change;
        std::string Args;
        std::string Out;
        int Status;
    } Cases[] = {
        {"a clean world", [](const TempDir&) {}, "--json", "{\"wendrake-check\": 1, \"errors\": 0, \"warnings\": 0, \"findings\": []}\n", 0},
        {"a blocked start, with its place in Tiled",
         [&Record](const TempDir& D) {
             D.Write("Maps/m.map", MapWith(15, 20, "1:2"));
             D.Write("Maps/source.json", Record);
         },
         ". --json",
         "{\"wendrake-check\": 1, \"errors\": 0, \"warnings\": 1, \"findings\": [\n"
         "  {\"file\": \"Maps/m.map\", \"line\": 16, \"column\": 81, \"severity\": \"warning\", \"code\": \"start-blocked\", "
         "\"text\": \"blocking tile under the player's start box (64 x 75 pixels at world (320, 240)): the player cannot move\", "
         "\"world\": {\"x\": 20, \"y\": 15}, \"tiled\": {\"map\": \"m.tmx\", \"layer\": \"rocks\", \"x\": 20, \"y\": 15}}\n]}\n",
         0},
        {"an error", [](const TempDir& D) { std::filesystem::remove(D.File("Resource/ninja.bmp")); }, "--json",
         "{\"wendrake-check\": 1, \"errors\": 1, \"warnings\": 0, \"findings\": [\n"
         "  {\"file\": \"./Resource/ninja.bmp\", \"line\": 1, \"column\": 1, \"severity\": \"error\", \"code\": \"sheet-missing\", "
         "\"text\": \"cannot open the player's sprite sheet: " +
             Exits + "\", \"world\": null, \"tiled\": null}\n]}\n",
         1},
        {"no world", [](const TempDir& D) { D.Write("file", "not a world\n"); }, "--json file/", "", 2},
    };
    for (const Row& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Declared inside the loop so that each row starts from an untouched world; otherwise the
        // blocked start and the removed sprite sheet would carry over into later rows.
        TempDir Dir;
        WriteCleanWorld(Dir);
        C.Change(Dir);
        // Keeps stdout and stderr apart, because the JSON document must be alone on stdout for a
        // program to read it.
        const GProcess::Result Run = RunToolOutput("wendrake-check", C.Args, Dir.Path(), false);
        EXPECT_EQ(Run.Out, C.Out);
        EXPECT_EQ(Run.Status, C.Status);
        // With status 2 there is no document at all: the expected stdout is empty and the reason
        // goes to stderr as plain text, even under --json.
        if (C.Status == 2) {
            EXPECT_EQ(Run.Err, "wendrake-check: file/: file is not a folder\n");
        }
    }
}

// The checker reads a world from anywhere as the game started in its folder
// reads it, and names its files from where it was started; what is plainly
// no world is said so, with status 2.
TEST(WendrakeCheck, TakesAWorldFolderOrItsAreaFileFromAnywhere) {
    TempDir Dir;
    const TempDir& D = Dir;
    WriteCleanWorld(D);  // a world in the test folder itself...
    for (const char* Name : {"w/Maps/test.area", "w/Maps/m.map"}) {
        // Both names have the parent w/Maps; create_directories accepts a folder that already
        // exists, so the second round does nothing.
        std::filesystem::create_directories(std::filesystem::path(Dir.File(Name)).parent_path());
    }
    // ...and one in w/, with "./"-paths as the tools write them, and a misread cell.
    Dir.Write("w/Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/m.map\n");
    std::filesystem::copy_file(Dir.File("Maps/tiles.bmp"), Dir.File("w/Maps/tiles.bmp"));
    // Makes this world differ from the clean one beside it. A run that reads the wrong one of the
    // two then shows in the status, 1 against 0, as well as in the path printed.
    Dir.Write("w/Maps/m.map", MapWith(1, 1, "51"));
    std::filesystem::create_directories(Dir.File("w/Resource"));
    std::filesystem::copy_file(Dir.File("Resource/ninja.bmp"), Dir.File("w/Resource/ninja.bmp"));
    Dir.Write("file", "not a world\n");
    // Serves twice: as a folder without a world, and as the working folder from which "../w" is
    // given.
    std::filesystem::create_directories(Dir.File("empty"));
    // Creates a folder at the place where the area file should be, so a test for mere existence
    // would take "odd" for a world.
    std::filesystem::create_directories(Dir.File("odd/Maps/test.area"));
    Dir.Write("loose/test.area", "./Maps/tiles.bmp\n1\n./Maps/m.map\n");  // an area file, but not in a Maps/ folder
    std::filesystem::create_directories(Dir.File("bare/Maps"));
    // A working folder below w/Maps, so that ".." means the Maps folder without its name standing
    // in the argument.
    std::filesystem::create_directories(Dir.File("w/Maps/notes"));
    std::filesystem::create_directories(Dir.File("linked"));
    // The target of a relative link is resolved from the folder the link lies in, so this leads
    // from linked/ to w/Maps.
    std::filesystem::create_directory_symlink("../w/Maps", Dir.File("linked/Maps"));
    // With loose/ above and bare/Maps, this covers both halves of the rule for the hint: these two
    // folders hold an area file but are not named Maps, and bare/Maps has the name but no area
    // file.
    Dir.Write("levels/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\n");
    // The part of the line that does not depend on where the tool was started. Only the path
    // before it changes: "w/Maps/m.map" from the parent, "../w/Maps/m.map" from a folder beside
    // it, and "./Maps/m.map", as the area file writes it, from inside.
    const std::string Misread = ":2:5: error: cell \"51\" is misread as 51:0 (no colon after the tile index)";
    // The rows fall into worlds that are found, whose findings give status 0 or 1, and arguments
    // that name no world, which give status 2 and a line starting with the tool's name. A missing
    // name ending in .area counts as an area file and gets a finding; one without that ending is a
    // missing folder.
    struct Row {
        const char* Name;
        std::string Args;
        std::string Cwd;  ///< relative to the test folder
        std::string Line;
        int Status;
    } Rows[] = {
        {"the world folder from its parent", "w", "", "w/Maps/m.map" + Misread, 1},
        {"with a slash", "w/", "", "w/Maps/m.map" + Misread, 1},
        {"its area file from its parent", "w/Maps/test.area", "", "w/Maps/m.map" + Misread, 1},
        {"from a folder beside it", "../w", "empty", "../w/Maps/m.map" + Misread, 1},
        {"the working folder's world, as before", "", "w", "./Maps/m.map" + Misread, 1},
        {"its own area file, as before", "Maps/test.area", "w", "./Maps/m.map" + Misread, 1},
        {"an area file elsewhere reads from the working folder, as before", "Maps/test.area", "", "0 errors, 0 warnings", 0},
        {"a file on the way", "file/Maps/test.area", "", "wendrake-check: file/Maps/test.area: file is not a folder", 2},
        {"a mistyped world folder", "ww", "", "wendrake-check: ww: no such folder", 2},
        {"a missing area file, named as one", "none.area", "", "none.area:1:1: error: cannot open the area file: " + Exits, 1},
        {"a file with a slash", "file/", "", "wendrake-check: file/: file is not a folder", 2},
        {"a file further on the way", "w/Maps/m.map/Maps/test.area", "",
         "wendrake-check: w/Maps/m.map/Maps/test.area: w/Maps/m.map is not a folder", 2},
        {"a folder without a world", "empty", "",
         "wendrake-check: empty: no Maps/test.area here: give a world folder (one that holds Maps/test.area) or an area file", 2},
        {"a folder with an area file of its own, not named Maps", "loose", "",
         "wendrake-check: loose: no Maps/test.area here: give a world folder (one that holds Maps/test.area) or an area file", 2},
        {"a world's Maps folder", "w/Maps", "",
         "wendrake-check: w/Maps: no Maps/test.area here: it is a world's Maps folder; give the folder that holds it", 2},
        {"a world's Maps folder, as the working folder", ".", "w/Maps",
         "wendrake-check: .: no Maps/test.area here: it is a world's Maps folder; give the folder that holds it", 2},
        {"a world's Maps folder, as the folder above", "..", "w/Maps/notes",
         "wendrake-check: ..: no Maps/test.area here: it is a world's Maps folder; give the folder that holds it", 2},
        {"a world's Maps folder, through a link of that name", "linked/Maps", "",
         "wendrake-check: linked/Maps: no Maps/test.area here: it is a world's Maps folder; give the folder that holds it", 2},
        // The hint only for a folder that is one: named Maps, holding an area file.
        {"a folder named Maps without an area file", "bare/Maps", "",
         "wendrake-check: bare/Maps: no Maps/test.area here: give a world folder (one that holds Maps/test.area) or an area file", 2},
        {"a folder of another name holding an area file", "levels", "",
         "wendrake-check: levels: no Maps/test.area here: give a world folder (one that holds Maps/test.area) or an area file", 2},
        {"an area file that is a folder", "odd", "", "wendrake-check: odd: the area file odd/Maps/test.area is a folder", 2},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const ToolRun Run = RunTool("wendrake-check", R.Args, R.Cwd.empty() ? Dir.Path() : Dir.File(R.Cwd));
        // Asks for one whole line among those printed, so a row may bring other findings too; the
        // full output is shown on failure.
        EXPECT_NE(std::find(Run.Lines.begin(), Run.Lines.end(), R.Line), Run.Lines.end()) << Run.Text();
        EXPECT_EQ(Run.Status, R.Status);
        // What is no world is said in one line, without a word on the working folder's sprite sheet.
        if (R.Status == 2) {
            EXPECT_EQ(Run.Lines.size(), 1u) << Run.Text();
        }
    }
    // A missing area file in a world's Maps/ folder is the game's own failure.
    const ToolRun Missing = RunTool("wendrake-check", "w/Maps/none.area", Dir.Path());
    EXPECT_EQ(Missing.Lines.front(), "w/Maps/none.area:1:1: error: cannot open the area file: " + Exits);
}

// Runs once for each CheckCase in the list below: build the clean world, change it, run the tool
// in its folder, then look for the line and compare the status.
TEST_P(WendrakeCheckTest, PrintsTheFinding) {
    const CheckCase& Case = GetParam();
    TempDir Dir;
    WriteCleanWorld(Dir);
    // Must come after the clean world is written, since the changes overwrite or remove its files.
    Case.Change(Dir);
    const ToolRun Run = RunTool("wendrake-check", Case.Args, Dir.Path());
    // Needs the exact line but allows others beside it, because one change can rightly cause
    // several findings. The summary test above is the one that compares a complete output.
    EXPECT_NE(std::find(Run.Lines.begin(), Run.Lines.end(), Case.Line), Run.Lines.end())
        << "expected: " << Case.Line << "\nprinted:\n"
        << Run.Text();
    EXPECT_EQ(Run.Status, Case.Status);
}

// Some inputs sit right on a limit. "Maps/" and 250 letters make 255 characters, one over the 254
// allowed. Size 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits. The map with 1599
// cells is reported at 40:156, just past its last cell, as 39 cells fill 38 * 4 + 3 = 155 columns.
// A misread cell 41 that derails the reading loses 1600 - 42 = 1558 cells. For "5:" the next
// cell's "1" is taken as the kind, leaving ":1", which is not a number.
INSTANTIATE_TEST_SUITE_P(
    Findings, WendrakeCheckTest,
    ::testing::Values(
        // Errors: the game fails at start-up, or misreads a file.
        CheckCase{"AreaMissing", [](const TempDir&) {}, "Maps/none.area",
                  "Maps/none.area:1:1: error: cannot open the area file: " + Exits, 1},
        CheckCase{"AreaEmpty", [](const TempDir& D) { D.Write("Maps/test.area", "\n"); }, "",
                  "./Maps/test.area:2:1: error: the area file is empty: it names no tileset; " + Exits, 1},
        CheckCase{"TilesetMissing", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/gone.bmp\n1\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:1:1: error: cannot open the tileset \"Maps/gone.bmp\": " + Exits, 1},
        CheckCase{"TilesetNotABitmap", [](const TempDir& D) { D.Write("Maps/tiles.bmp", "not a bitmap"); }, "",
                  "./Maps/test.area:1:1: error: cannot load the tileset \"Maps/tiles.bmp\" as a BMP: " + Exits, 1},
        CheckCase{"TilesetNarrow", [](const TempDir& D) { D.WriteBitmap("Maps/tiles.bmp", 8, 64, 0x00FF00); }, "",
                  "./Maps/test.area:1:1: error: the tileset \"Maps/tiles.bmp\" is 8 pixels wide, narrower than one 16-pixel cell: " + Exits, 1},
        CheckCase{"MapMissing", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n1\n  Maps/gone.map\n"); }, "",
                  "./Maps/test.area:3:3: error: cannot open the map \"Maps/gone.map\": " + Exits, 1},
        CheckCase{"SpriteSheetMissing", [](const TempDir& D) { std::filesystem::remove(D.File("Resource/ninja.bmp")); }, "",
                  "./Resource/ninja.bmp:1:1: error: cannot open the player's sprite sheet: " + Exits, 1},
        CheckCase{"SpaceBeforeColon", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "3 :2")); }, "",
                  "Maps/m.map:2:5: error: cell \"3 :2\" is misread as 3:0 (a space before the colon); the game reads the 1558 cells after it as empty (0:0)", 1},
        CheckCase{"NotANumber", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "x:1")); }, "",
                  "Maps/m.map:2:5: error: cell \"x:1\" is misread as 0:0 (not a number); the game reads the 1558 cells after it as empty (0:0)", 1},
        CheckCase{"NothingAfterTheColon", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "5:")); }, "",
                  "Maps/m.map:2:5: error: cell \"5:\" is misread as 5:1 (no kind after the colon: the game takes the next cell's index for it); the game reads the 1558 cells after it as empty (0:0)", 1},
        CheckCase{"NoColon", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "51")); }, "",
                  "Maps/m.map:2:5: error: cell \"51\" is misread as 51:0 (no colon after the tile index)", 1},
        CheckCase{"KindIsALoneMinusSign", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "5:-")); }, "",
                  "Maps/m.map:2:5: error: cell \"5:-\" is misread as 5:0 (the kind after the colon is not a number)", 1},
        CheckCase{"AreaFileWithByteOrderMark", [](const TempDir& D) { D.Write("Maps/test.area", "\xEF\xBB\xBFMaps/tiles.bmp\n1\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:1:1: error: cannot open the tileset \"Maps/tiles.bmp\" (the area file starts with a UTF-8 byte-order mark, which the game reads as part of this path: save the file without it): " + Exits, 1},
        CheckCase{"KindNotANumber", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(39, 38, "1:y")); }, "",
                  "Maps/m.map:40:153: error: cell \"1:y\" is misread as 1:0 (the kind after the colon is not a number); the game reads the 1 cell after it as empty (0:0)", 1},
        CheckCase{"SizeMissing", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n"); }, "",
                  "./Maps/test.area:2:1: error: Size is missing (the file ends here): the area has no maps and the game starts in an empty world", 1},
        CheckCase{"SizeNotANumber", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\none\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:2:1: error: Size is missing (\"one\" is not a number): the area has no maps and the game starts in an empty world", 1},
        CheckCase{"SizeZero", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n0\n"); }, "",
                  "./Maps/test.area:2:1: error: Size 0: the area has no maps and the game starts in an empty world", 1},
        CheckCase{"SizeNegative", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n-2\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:2:1: error: Size -2: the area has no maps and the game starts in an empty world", 1},
        CheckCase{"SizeTooLarge", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n65\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:2:1: error: Size 65 is outside what the game accepts (at most 64): " + Exits, 1},
        CheckCase{"SizeBeyondInt", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n4294967297\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:2:1: error: Size 4294967297 is outside what the game accepts (at most 64): " + Exits, 1},
        CheckCase{"TooFewMapPaths", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n2\nMaps/m.map Maps/m.map\n"); }, "",
                  "./Maps/test.area:3:12: error: only 2 map paths where Size 2 needs 4: the game loads \"Maps/m.map\" again for the other 2 maps", 1},
        CheckCase{"NoMapPath", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n1\n"); }, "",
                  "./Maps/test.area:3:1: error: the area file ends before its first map path (Size 1 needs 1): " + Exits, 1},
        CheckCase{"PathTooLong", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/" + std::string(250, 'm') + "\n"); }, "",
                  "./Maps/test.area:3:1: error: path longer than 254 characters: the game refuses it and will exit with status 255 at start-up", 1},
        // Warnings: what the game quietly does with odd data.
        CheckCase{"FewerCells", [](const TempDir& D) { std::vector<std::string> C = CleanCells(); C.pop_back(); D.Write("Maps/m.map", MapText(C)); }, "",
                  "Maps/m.map:40:156: warning: the map has 1599 cells, fewer than 1600: the game reads the last 1 as empty (0:0)", 0},
        CheckCase{"MoreCells", [](const TempDir& D) { std::vector<std::string> C = CleanCells(); C.push_back("1:2"); C.push_back("1:2"); D.Write("Maps/m.map", MapText(C)); }, "",
                  "Maps/m.map:41:1: warning: the map has 1602 cells, more than 1600: the game ignores the last 2", 0},
        CheckCase{"MoreMapPaths", [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\nMaps/m.map\n"); }, "",
                  "./Maps/test.area:4:1: warning: 1 word after the 1 map paths Size 1 needs: the game ignores it", 0},
        CheckCase{"IndexOutsideTileset", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "16:1")); }, "",
                  "Maps/m.map:2:5: warning: tile index 16 is outside the tileset's 16 cells (0 to 15): the game draws nothing there (1 tile of this map)", 0},
        CheckCase{"NegativeIndex", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "-1:2")); }, "",
                  "Maps/m.map:2:5: warning: tile index -1 is outside the tileset's 16 cells (0 to 15): the game draws nothing there (1 tile of this map)", 0},
        CheckCase{"OddKind", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(1, 1, "1:3")); }, "",
                  "Maps/m.map:2:5: warning: tile kind 3 is not 0, 1 or 2: the game draws it as ordinary ground (walkable; 1 tile of this map)", 0},
        CheckCase{"TilesetNotWholeCells", [](const TempDir& D) { D.WriteBitmap("Maps/tiles.bmp", 72, 40, 0x00FF00); }, "",
                  "./Maps/test.area:1:1: warning: the tileset \"Maps/tiles.bmp\" is 72 x 40 pixels, not a multiple of 16: its right 8 pixels are never drawn and its last row of cells is 8 pixels high, so tiles drawn from it are cut short", 0},
        CheckCase{"SpriteSheetSize", [](const TempDir& D) { D.WriteBitmap("Resource/ninja.bmp", 512, 75, 0xFF00FF); }, "",
                  "./Resource/ninja.bmp:1:1: warning: the sprite sheet is 512 x 75 pixels, not 512 x 300 (8 frames of 64 x 75 pixels by 4 rows): the game cuts its frames from that grid all the same", 0},
        CheckCase{"BlockedStartBox", [](const TempDir& D) { D.Write("Maps/m.map", MapWith(19, 23, "1:2")); }, "",
                  "Maps/m.map:20:93: warning: blocking tile under the player's start box (64 x 75 pixels at world (320, 240)): the player cannot move", 0},
        CheckCase{"EmptyTiles", [](const TempDir& D) {
                      // Emptiness goes by the kind alone: "5:0" counts although it names a tile.
                      // The two cells give one warning, placed at the first of them, cell 41 at
                      // 2:5.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  C[41] = "0:0";
                                  C[90] = "5:0";
                              }));
                  },
                  "", "Maps/m.map:2:5: warning: 2 tiles of this map are empty (kind 0): the game never clears the screen, so an empty tile shows whatever was drawn there before", 0},
        // The top-left corner open and walled off, as a pocket for the first movement test.
        CheckCase{"OpenFirstFrameBox", [](const TempDir& D) {
                      // Opens columns 0 to 3 and rows 0 to 4, 64 x 80 pixels, just enough for the
                      // 64 x 75 box. Column 4 and row 5 close the pocket off, so the open edge
                      // tiles are not joined to the ground the player walks.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Row = 0; Row <= 5; Row++)
                                      for (int Col = 0; Col <= 4; Col++) C[Row * 40 + Col] = Row == 5 || Col == 4 ? "1:2" : "1:1";
                              }));
                  },
                  "", "Maps/m.map:1:1: warning: the first-frame box (64 x 75 pixels at world (0, 0)) is open ground, so an arrow held through a slow start can carry the player off; hint: make the first map's top row and left column blocking (wendrake-import does)", 0},
        // The same pocket a tile to the right, its corner blocking: the first
        // step of an arrow held through half a second lands in it.
        CheckCase{"FirstStepOnOpenGround", [](const TempDir& D) {
                      // Column 0 stays blocking, so the box at (0, 0) is still blocked. One tile
                      // to the right it covers columns 1 to 4, which are open, hence world (16, 0)
                      // and the reported column 1 * 4 + 1 = 5.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Row = 0; Row <= 5; Row++)
                                      for (int Col = 1; Col <= 9; Col++) C[Row * 40 + Col] = Row == 5 || Col == 9 ? "1:2" : "1:1";
                              }));
                  },
                  "", "Maps/m.map:1:5: warning: an arrow (Right) held through a start-up of 500 ms carries the game's very first movement test from the first-frame box (64 x 75 pixels at world (0, 0)) to open ground at world (16, 0), so that the player can be carried off; hint: make the first map's top row and left column blocking (wendrake-import does)", 0},
        // A hole in the bottom wall as wide as the player's box.
        CheckCase{"OpenEdge", [](const TempDir& D) {
                      // Columns 10 to 13 are 4 x 16 = 64 pixels, exactly the width of the box, so
                      // it passes only when lined up with the tiles. Column 10 gives the reported
                      // 41.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Col = 10; Col <= 13; Col++) C[39 * 40 + Col] = "1:1";
                              }));
                  },
                  "", "Maps/m.map:40:41: warning: the world's bottom edge is open here (4 tiles the player can reach): the player can walk out of the world", 0},
        // One tile narrower: the box cannot get into it, so it is no way out,
        // only a gap.
        CheckCase{"NarrowHoleInTheEdge", [](const TempDir& D) {
                      // Three tiles are 48 pixels, too narrow for the 64-pixel box, so the finding
                      // at the same place changes from an open edge to a gap.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Col = 10; Col <= 12; Col++) C[39 * 40 + Col] = "1:1";
                              }));
                  },
                  "", "Maps/m.map:40:41: warning: a gap narrower than the player: 3 walkable tiles from here on open onto ground the player walks, but its 64 x 75 box does not fit in (a passage needs 4 tiles across and 5 down, 5 x 6 off the tile grid)", 0},
        // A wall across the map with a doorway 3 tiles wide: the ground
        // beyond is a gap; a walled-off tile is only out of reach.
        CheckCase{"NarrowDoorway", [](const TempDir& D) {
                      // The wall in row 20 starts at pixel 320, below the start box, which ends at
                      // 240 + 75 = 315, so the start stays free. Out of reach are the 3 doorway
                      // tiles and rows 21 to 38 with 38 tiles each: 3 + 18 * 38 = 687.
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Col = 1; Col <= 38; Col++) C[20 * 40 + Col] = Col >= 10 && Col <= 12 ? "1:1" : "1:2";
                              }));
                  },
                  "", "Maps/m.map:21:41: warning: a gap narrower than the player: 687 walkable tiles from here on open onto ground the player walks, but its 64 x 75 box does not fit in (a passage needs 4 tiles across and 5 down, 5 x 6 off the tile grid)", 0},
        CheckCase{"UnreachableGround", [](const TempDir& D) {
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Row = 30; Row <= 32; Row++)
                                      for (int Col = 30; Col <= 32; Col++) C[Row * 40 + Col] = Row == 31 && Col == 31 ? "1:1" : "1:2";
                              }));
                  },
                  "", "Maps/m.map:32:125: warning: walkable ground the player can never reach: 1 of the world's 1436 walkable tiles (0.1 %), the first here, lie where the player's 64 x 75 box cannot touch them from its start", 0},
        // Twenty gaps are listed one by one, the rest in one line: here 19
        // nooks in the wall above the bottom one and 3 in the wall below the top.
        CheckCase{"ManyGaps", [](const TempDir& D) {
                      D.Write("Maps/m.map", CellsWith([](std::vector<std::string>& C) {
                                  for (int Col = 1; Col <= 38; Col++) C[1 * 40 + Col] = Col == 2 || Col == 4 || Col == 6 ? "1:1" : "1:2";
                                  for (int Col = 1; Col <= 38; Col++) C[38 * 40 + Col] = Col % 2 == 0 ? "1:1" : "1:2";
                              }));
                  },
                  "", "Maps/m.map:39:145: warning: gaps narrower than the player, not listed: 2 more from here on, with 2 walkable tiles behind them", 0},
        // Usage.
        CheckCase{"TwoAreas", [](const TempDir&) {}, "a.area b.area", "usage: wendrake-check [--json] [WORLD | AREA]", 2}, CheckCase{"UnknownOption", [](const TempDir&) {}, "--fast", "usage: wendrake-check [--json] [WORLD | AREA]", 2}),
    [](const ::testing::TestParamInfo<CheckCase>& Info) { return std::string(Info.param.Name); });

#endif  // WENDRAKE_HAVE_TOOLS
