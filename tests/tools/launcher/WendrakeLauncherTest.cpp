// WendrakeLauncherTest.cpp -- the launcher's command line, the folder the game runs in, and its explanation of a failed start.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/launcher/GLauncher.h"
#include "tools/launcher/GPlayFolder.h"
#include "tools/launcher/GStartFailure.h"
#include "tools/launcher/GTiledExtension.h"
#include "tests/support/GameFixture.h"
#include "support/GFiles.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// One command line and what Parse must make of it. The expected Problem has no field, because it
// follows from What: a Bad command must explain itself and the other kinds must not.
struct ParseCase {
    const char* Name;
    std::vector<std::string> Args;
    GLauncher::Command::Kind What;
    std::string Folder;
};

TEST(LauncherParseTest, EachCommandLine) {
    using C = GLauncher::Command;
    // "--" ends the options, so "-w" after it is a folder, and a lone "-" is a folder too. Help
    // wins even when it comes after a folder, which is why {"my-world", "--help"} expects an empty
    // Folder. --install-tiled-extension takes no folder: adding one makes the command Bad.
    const std::vector<ParseCase> Cases = {
        {"nothing: the installed world", {}, C::Play, ""},
        {"a folder", {"my-world"}, C::Play, "my-world"},
        {"help", {"--help"}, C::Help, ""},
        {"short help", {"-h"}, C::Help, ""},
        {"version", {"--version"}, C::Version, ""},
        {"help wins over a folder", {"my-world", "--help"}, C::Help, ""},
        {"a folder named like an option, after --", {"--", "-w"}, C::Play, "-w"},
        {"a folder named -", {"-"}, C::Play, "-"},
        {"install the Tiled extension", {"--install-tiled-extension"}, C::InstallTiled, ""},
        {"install into a folder", {"--install-tiled-extension", "my-world"}, C::Bad, ""},
        {"an unknown option", {"--fullscreen"}, C::Bad, ""},
        {"two folders", {"a", "b"}, C::Bad, ""},
    };
    for (const ParseCase& Case : Cases) {
        // Names the row in a failure message; without it a failed expectation in the loop would
        // not tell which command line broke.
        SCOPED_TRACE(Case.Name);
        const C Got = GLauncher::Parse(Case.Args);
        EXPECT_EQ(Got.What, Case.What);
        EXPECT_EQ(Got.Folder, Case.Folder);
        EXPECT_EQ(Got.Problem.empty(), Case.What != C::Bad);
    }
}

// The argument is the folder holding the launcher. Its last part is dropped and the four paths
// hang from what remains: /opt/somewhere/games gives /opt/somewhere, then lib, share and bin below
// that. An installation can therefore be moved to another prefix as a whole.
TEST(LauncherLayoutTest, FindsTheGameAndTheWorldFromItsOwnFolder) {
    const GLauncher Launcher("/opt/somewhere/games");
    EXPECT_EQ(Launcher.Game, "/opt/somewhere/lib/games/wendrake/wendrake");
    EXPECT_EQ(Launcher.Data, "/opt/somewhere/share/games/wendrake");
    EXPECT_EQ(Launcher.Tools, "/opt/somewhere/bin");
    EXPECT_EQ(Launcher.Extension, "/opt/somewhere/share/games/wendrake/tiled");
}


// Every path below `root`, relative to it, links included.
std::set<std::string> Listing(const std::string& root) {
    // A sorted set, so two listings compare equal whatever order the file system returns entries
    // in. It holds names alone: a file whose contents changed still gives the same listing, so
    // tests that care about contents read the files as well. fs::relative resolves links, which is
    // why a link to a folder appears under its target's name.
    std::set<std::string> Names;
    for (const auto& Entry : fs::recursive_directory_iterator(root))
        Names.insert(fs::relative(Entry.path(), root).generic_string());
    return Names;
}

// XDG_CONFIG_HOME counts only when it is an absolute path; unset, empty or relative, it gives way
// to .config under HOME. With no usable HOME either, there is no folder to name.
TEST(GTiledExtensionTest, TiledsFolderOfAUsersExtensions) {
    const struct Row {
        const char* Name;
        const char* XdgConfigHome;
        const char* Home;
        // Empty where no folder can be found; UserFolder must then give the reason in Why.
        std::string Folder;
    } Rows[] = {
        {"XDG_CONFIG_HOME", "/x/config", "/home/u", "/x/config/tiled/extensions"},
        {"no XDG_CONFIG_HOME: HOME's .config", nullptr, "/home/u", "/home/u/.config/tiled/extensions"},
        {"an empty one, as none", "", "/home/u", "/home/u/.config/tiled/extensions"},
        {"a relative one, as none", "config", "/home/u", "/home/u/.config/tiled/extensions"},
        {"neither", nullptr, nullptr, ""},
        {"neither, HOME empty", nullptr, "", ""},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::string Why;
        EXPECT_EQ(GTiledExtension::UserFolder(R.XdgConfigHome, R.Home, Why), R.Folder);
        // Why is filled exactly when no folder is returned, so a caller can test either one. It is
        // declared inside the loop so that one row's reason cannot leak into the next.
        EXPECT_EQ(Why.empty(), !R.Folder.empty());
    }
}

// The extension's files as a source folder: an entry file and a module in a folder.
void WriteExtension(const TempDir& dir, const std::string& version) {
    // The version goes into the text of both files, so a test can tell which source an installed
    // file came from: "two" gives "// two" in the entry file and "// tools two" in the module.
    dir.Write("tiled/wendrake.mjs", "// " + version + "\n");
    dir.Write("tiled/lib/tools.mjs", "// tools " + version + "\n");
}

TEST(GTiledExtensionTest, InstallsACopyWithItsSettings) {
    TempDir Dir;
    WriteExtension(Dir, "one");
    std::string Why;
    // Nothing exists yet below config, so Install has to make the parent folders too. The tools
    // folder has quotes in its name to show that it is escaped when written as JSON: /opt/x
    // "y"/bin becomes /opt/x \"y\"/bin in settings.json.
    ASSERT_TRUE(GTiledExtension::Install(Dir.File("tiled"), Dir.File("config/tiled/extensions"), "/opt/x \"y\"/bin", Why)) << Why;
    const std::string Installed = Dir.File("config/tiled/extensions/wendrake");
    // Lists the extensions folder rather than the installed copy, so a working folder left beside
    // it would show up as an extra name. settings.json is not among the source files: Install
    // writes it.
    EXPECT_EQ(Listing(Dir.File("config/tiled/extensions")),
              (std::set<std::string>{"wendrake", "wendrake/lib", "wendrake/lib/tools.mjs", "wendrake/settings.json", "wendrake/wendrake.mjs"}));
    EXPECT_EQ(GFiles::Read(Installed + "/lib/tools.mjs"), "// tools one\n");
    EXPECT_EQ(GFiles::Read(Installed + "/settings.json"), "{\"tools\": \"/opt/x \\\"y\\\"/bin\"}\n");
    EXPECT_FALSE(fs::is_symlink(Installed));
}

// Installing again replaces the copy whole: a file the new version no
// longer has goes (Tiled would load it), and so do the folders an install
// killed half-way left; the other extensions stay.
TEST(GTiledExtensionTest, InstallingAgainReplacesTheCopyWhole) {
    TempDir Dir;
    const std::string Extensions = Dir.File("ext");
    // WriteExtension makes no old.mjs, so this file survives if Install merely copies over the old
    // folder instead of replacing it.
    Dir.Write("ext/wendrake/old.mjs", "// gone in the new version\n");
    Dir.Write("ext/wendrake/settings.json", "{\"tools\": \"/mine\"}\n");
    Dir.Write("ext/.wendrake.new-abc123/half.mjs", "x");
    Dir.Write("ext/.wendrake.old-abc123/wendrake.mjs", "x");
    Dir.Write("ext/other/other.js", "// another extension\n");
    // This and the next two entries resemble leftovers but must stay: a name with neither "new-"
    // nor "old-", a plain file, and a link. Only real folders named .wendrake.new-* or
    // .wendrake.old-* are cleared here, as the two above are.
    Dir.Write("ext/.wendrake.notes", "not a leftover\n");
    Dir.Write("ext/.wendrake.new-file", "a file, named so but no leftover\n");
    fs::create_symlink(Dir.File("ext/other"), Dir.File("ext/.wendrake.old-link"));
    WriteExtension(Dir, "two");
    std::string Why;
    ASSERT_TRUE(GTiledExtension::Install(Dir.File("tiled"), Extensions, "/usr/bin", Why)) << Why;
    // (Listing names a link to a folder as that folder.)
    EXPECT_EQ(Listing(Extensions), (std::set<std::string>{".wendrake.new-file", ".wendrake.notes", "other", "other/other.js", "wendrake",
                                                          "wendrake/lib", "wendrake/lib/tools.mjs", "wendrake/settings.json",
                                                          "wendrake/wendrake.mjs"}));
    // The link has to be checked by itself, since the listing shows it as "other", a name already
    // in the set, and would look the same if it were gone.
    EXPECT_TRUE(fs::is_symlink(Extensions + "/.wendrake.old-link"));
    EXPECT_EQ(GFiles::Read(Extensions + "/other/other.js"), "// another extension\n");
    EXPECT_EQ(GFiles::Read(Extensions + "/wendrake/wendrake.mjs"), "// two\n");
    EXPECT_EQ(GFiles::Read(Extensions + "/wendrake/settings.json"), "{\"tools\": \"/usr/bin\"}\n");
}

// Each row must fail with its exact message and leave the tree as it was. The rows share one tree,
// which works because none of them may change it.
TEST(GTiledExtensionTest, WhatItCannotInstallChangesNothing) {
    TempDir Dir;
    WriteExtension(Dir, "one");
    Dir.Write("repo/wendrake.mjs", "// the repository's own copy\n");
    Dir.Write("ext/plain", "");
    fs::create_directories(Dir.File("ext"));
    // Stands for a developer's setup, where the installed extension is a link into a working copy.
    // Installing through the link would overwrite the files in repo.
    fs::create_symlink(Dir.File("repo"), Dir.File("ext/wendrake"));
    Dir.Write("other/wendrake", "a file\n");
    Dir.Write("odd/wendrake.mjs", "");
    // A FIFO must be refused by its type. Opening one to read would block until something opened
    // it for writing, and the install would hang.
    ASSERT_EQ(mkfifo(Dir.File("odd/pipe").c_str(), 0600), 0);
    // The folder exists beforehand, so a half-made copy left in it by the FIFO row would show as a
    // difference in the listing.
    fs::create_directories(Dir.File("ext2"));
    // Why holds the whole message, including the system's own error text. /proc/self serves as a
    // place where no folder can be made even by root, whom ordinary permission bits would not
    // stop. "fresh" is not created beforehand, so a failed install that made it would be noticed.
    const struct Row {
        const char* Name;
        std::string Source;
        std::string Extensions;
        std::string Why;
    } Rows[] = {
        {"no extension", Dir.File("none"), Dir.File("fresh"),
         "the extension is not where the game's files are: " + Dir.File("none") + " is No such file or directory"},
        {"a file for the extension", Dir.File("repo/wendrake.mjs"), Dir.File("fresh"),
         "the extension is not where the game's files are: " + Dir.File("repo/wendrake.mjs") + " is not a folder"},
        {"no folder can be made there", Dir.File("tiled"), "/proc/self", "cannot make a folder in /proc/self: No such file or directory"},
        {"a link where it goes", Dir.File("tiled"), Dir.File("ext"),
         Dir.File("ext/wendrake") + " is a link: it is left as it is (remove it to install the extension there)"},
        {"a file where it goes", Dir.File("tiled"), Dir.File("other"),
         Dir.File("other/wendrake") + " is not a folder: it is left as it is (remove it to install the extension there)"},
        {"no folder for the extensions", Dir.File("tiled"), Dir.File("ext/plain/tiled"),
         "cannot make " + Dir.File("ext/plain/tiled") + ": Not a directory"},
        {"a FIFO in the extension", Dir.File("odd"), Dir.File("ext2"), Dir.File("odd/pipe") + " is neither a file nor a folder"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const std::set<std::string> Before = Listing(Dir.Path());
        std::string Why;
        EXPECT_FALSE(GTiledExtension::Install(R.Source, R.Extensions, "/usr/bin", Why));
        EXPECT_EQ(Why, R.Why);
        EXPECT_EQ(Listing(Dir.Path()), Before);
    }
    // The listings compare names only; this shows that the file behind the link kept its contents
    // too.
    EXPECT_EQ(GFiles::Read(Dir.File("repo/wendrake.mjs")), "// the repository's own copy\n");
}

// With a sheet of its own the world is played in place, so Path is the world's folder and the
// installed sheet's path goes unused. Cleanup then has nothing to remove and must leave the
// world's files alone.
TEST(GPlayFolderTest, AWorldWithItsOwnSheetPlaysInItsFolder) {
    TempDir World;
    World.Write("Maps/test.area", "x\n");
    World.Write("Resource/ninja.bmp", "x");
    GPlayFolder Play;
    ASSERT_TRUE(Play.Prepare(World.Path(), "/installed/Resource/ninja.bmp"));
    EXPECT_FALSE(Play.BorrowsSheet());
    EXPECT_EQ(Play.Path(), World.Path());
    EXPECT_EQ(Play.RealName("./Resource/ninja.bmp"), World.Path() + "/Resource/ninja.bmp");
    Play.Cleanup();
    EXPECT_TRUE(fs::exists(World.File("Resource/ninja.bmp")));
}

TEST(GPlayFolderTest, AWorldWithoutASheetBorrowsTheInstalledOneAndIsNeverWrittenTo) {
    TempDir World, Installed;
    World.Write("Maps/test.area", "./Tiles/t.bmp\n1\n./Maps/a.map\n");
    World.Write("Tiles/t.bmp", "tiles");
    // Resource/ is where the two sources meet: the play folder must offer this file of the world's
    // beside a sheet that comes from elsewhere.
    World.Write("Resource/notes.txt", "kept");
    const std::string Sheet = Installed.Write("Resource/ninja.bmp", "sheet");
    const std::set<std::string> Before = Listing(World.Path());

    GPlayFolder Play;
    ASSERT_TRUE(Play.Prepare(World.Path(), Sheet)) << Play.Error();
    ASSERT_TRUE(Play.BorrowsSheet());
    // Kept as a copy, so that the folder can still be looked for after Cleanup.
    const std::string Here = Play.Path();
    EXPECT_NE(Here, World.Path());
    // The game's relative paths reach the world's files and the installed sheet.
    EXPECT_EQ(GFiles::Read(Here + "/Maps/test.area"), "./Tiles/t.bmp\n1\n./Maps/a.map\n");
    EXPECT_EQ(GFiles::Read(Here + "/Tiles/t.bmp"), "tiles");
    EXPECT_EQ(GFiles::Read(Here + "/Resource/notes.txt"), "kept");
    EXPECT_EQ(GFiles::Read(Here + "/Resource/ninja.bmp"), "sheet");
    // Messages name the files the player knows.
    EXPECT_EQ(Play.RealName("./Resource/ninja.bmp"), Sheet);
    EXPECT_EQ(Play.RealName("./Maps/test.area"), World.Path() + "/Maps/test.area");
    EXPECT_EQ(Play.RealName("Tiles/t.bmp"), World.Path() + "/Tiles/t.bmp");
    // An absolute path does not go through the play folder, so RealName returns it unchanged.
    EXPECT_EQ(Play.RealName("/elsewhere/x.map"), "/elsewhere/x.map");

    // The play folder's contents lead to the world and the installed sheet. Cleanup must remove
    // the way there without following it, or it would delete the player's files.
    Play.Cleanup();
    EXPECT_FALSE(fs::exists(Here));
    EXPECT_EQ(Listing(World.Path()), Before);
    EXPECT_TRUE(fs::exists(Sheet));
}

// A world whose sheet link dangles still counts as having one: it is the
// world's own, and the checker says what is wrong with it.
TEST(GPlayFolderTest, ABrokenSheetLinkIsTheWorldsOwn) {
    TempDir World;
    World.Write("Maps/test.area", "x\n");
    fs::create_directories(World.File("Resource"));
    fs::create_symlink("/nowhere/ninja.bmp", World.File("Resource/ninja.bmp"));
    GPlayFolder Play;
    // A check that follows links, as fs::exists does, finds nothing at a dangling link and would
    // borrow the installed sheet. Prepare has to count the link itself.
    ASSERT_TRUE(Play.Prepare(World.Path(), "/installed/Resource/ninja.bmp"));
    EXPECT_FALSE(Play.BorrowsSheet());
}

TEST(LauncherDriversTest, ARealDisplayOrNoneAndNoSound) {
    // An empty WantVideo or WantAudio means ChooseDrivers picks nothing, either because the player
    // has already chosen or, for video, because there is no display. Variables set to an empty
    // string count as unset.
    struct Case {
        const char* Name;
        const char *Video, *Display, *Wayland, *Audio;
        std::string WantVideo, WantAudio;
        bool NoDisplay;
    };
    const Case Cases[] = {
        {"an X display", nullptr, ":0", nullptr, nullptr, "x11", "dummy", false},
        {"X and Wayland: X, which both SDL 1.2s draw on", nullptr, ":0", "wayland-0", nullptr, "x11", "dummy", false},
        {"only Wayland", nullptr, nullptr, "wayland-0", nullptr, "wayland", "dummy", false},
        {"neither", nullptr, nullptr, nullptr, nullptr, "", "dummy", true},
        {"both set but empty", "", "", "", "", "", "dummy", true},
        {"the player's video driver, even a text one, without a display", "caca", nullptr, nullptr, nullptr, "", "dummy", false},
        {"the player's video driver over the display", "dummy", ":0", nullptr, nullptr, "", "dummy", false},
        {"the player's sound driver", nullptr, ":1", nullptr, "alsa", "x11", "", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const GLauncher::Drivers D = GLauncher::ChooseDrivers(C.Video, C.Display, C.Wayland, C.Audio);
        EXPECT_EQ(D.Video, C.WantVideo);
        EXPECT_EQ(D.Audio, C.WantAudio);
        // In Drivers, NoDisplay is a text, filled when there is nowhere to draw. A video driver
        // set by the player keeps it empty even without a display: "caca" with no display is
        // accepted.
        EXPECT_EQ(!D.NoDisplay.empty(), C.NoDisplay);
    }
}

// After a failed start the launcher only explains it, which may take a
// while: the stop signals it passed on to the game are its own again, so
// that a Ctrl+C then ends it. (After a game that played, they stay passed on
// to nobody until the launcher exits: LauncherProcess.EveryStopSignal...)
TEST(LauncherSignalsTest, AfterAFailedStartTheStopSignalsAreTheLaunchersOwnAgain) {
    TempDir Dir, Bin;
    // The world is complete and has its own sheet, so the failure comes from the game's exit
    // status and not from the world.
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    Dir.Write("Maps/one.map", UniformMapText(0, 1));
    Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    Dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);
    GLauncher Launcher(Bin.Path());
    Launcher.Game = Bin.Write("game", "#!/bin/sh\nexit 255\n");  // a game whose start fails
    // The script has to be executable before the launcher can run it as the game.
    ASSERT_EQ(chmod(Launcher.Game.c_str(), 0755), 0);
    const int Stops[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction Before[3];
    // A null new action makes sigaction report the current handler without changing it.
    for (int I = 0; I < 3; I++) sigaction(Stops[I], nullptr, &Before[I]);
    {
        ScopedChdir Stay(fs::current_path().string());  // the launcher enters the folder the game runs in
        EXPECT_EQ(Launcher.Play(Dir.Path()), GLauncher::NotStarted);
    }
    for (int I = 0; I < 3; I++) {
        struct sigaction After;
        sigaction(Stops[I], nullptr, &After);
        EXPECT_EQ(After.sa_handler, Before[I].sa_handler) << strsignal(Stops[I]);
    }
}

// AsPrinted cuts the clause about status 255 together with what joins it to the sentence: ": the
// game will exit with..." goes with its colon, while "the game refuses it and will exit with..."
// keeps "the game refuses it". A line without such a clause comes back unchanged.
TEST(LauncherLinesTest, TheGamesStatusIsLeftOutOfWhatIsPrinted) {
    const std::pair<std::string, std::string> Cases[] = {
        {"the game could not start: w/Maps/test.area:1:1: error: cannot open the tileset \"t.bmp\": the game will "
         "exit with status 255 at start-up",
         "the game could not start: w/Maps/test.area:1:1: error: cannot open the tileset \"t.bmp\""},
        {"the game could not start: w/Maps/test.area:3:1: error: path longer than 254 characters: the game refuses "
         "it and will exit with status 255 at start-up",
         "the game could not start: w/Maps/test.area:3:1: error: path longer than 254 characters: the game refuses it"},
        {"and 2 more errors: wendrake-check in w lists them all", "and 2 more errors: wendrake-check in w lists them all"},
    };
    for (const auto& C : Cases) EXPECT_EQ(GLauncher::AsPrinted(C.first), C.second);
}

// Resolved from the borrowing folder of links, does the path lead where it
// would from the world's own folder?
TEST(GPlayFolderTest, OnlyPathsThatClimbOutOfTheWorldLeadElsewhere) {
    // ResourceIsLink says whether the world's own Resource is a link. It matters because the
    // system resolves ".." from the folder a link leads to, not from the folder holding the link.
    struct Case {
        const char* Path;
        bool ResourceIsLink;
        bool Elsewhere;
    };
    // In the play folder Maps is a link to the world's Maps, so Maps/.. is the world itself and
    // climbing on from there gives the same place either way. Resource is a real folder there, so
    // Resource/.. is the play folder: Resource/../Maps/a.map still arrives through the Maps link,
    // but Resource/../../x.map ends up beside the play folder instead of beside the world.
    // Resource/tiles is a link again, so climbing from it starts in the world's files.
    const Case Cases[] = {
        {"./Maps/a.map", false, false},
        {"Maps/a.map", false, false},
        {"/abs/a.map", false, false},
        {"../outside.map", false, true},
        {"./../outside.map", false, true},
        {".//..//x", false, true},
        {"..", false, true},
        {"Maps/../../x.map", false, false},  // from the world's own Maps/, the same either way
        {"Maps/sub/../../../x.map", false, false},
        {"Resource/../Maps/a.map", false, false},
        {"Resource/../../x.map", false, true},
        {"Resource/../Maps/a.map", true, true},  // the world's Resource/ is a link: its ".." is elsewhere
        {"Resource/tiles/../../../x", true, false},
        {"Resource/ninja.bmp", false, false},
        {"", false, false},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(GPlayFolder::LeadsElsewhere(C.Path, C.ResourceIsLink), C.Elsewhere)
            << C.Path << (C.ResourceIsLink ? " (Resource a link)" : "");
    }
}

TEST(GPlayFolderTest, AWorldThatBorrowsTheSheetMayNotNameFilesOutsideIt) {
    TempDir World, Tmp;
    // The world has no sheet, so it must borrow one, and the offending path is the last one in the
    // list: Prepare has to look past the first map names to find it.
    World.Write("Maps/test.area", "./Maps/t.bmp\n2\n./Maps/a.map ./Maps/a.map\n../b.map\n");
    const char* Before = std::getenv("TMPDIR");
    // Copied, because setenv may invalidate the pointer getenv returned. Before is used afterwards
    // only to tell an unset variable from a set one.
    const std::string Saved = Before != nullptr ? Before : "";
    setenv("TMPDIR", Tmp.Path().c_str(), 1);
    GPlayFolder Play;
    EXPECT_FALSE(Play.Prepare(World.Path(), "/installed/Resource/ninja.bmp"));
    EXPECT_NE(Play.Error().find("names \"../b.map\", which leads out of " + World.Path()), std::string::npos) << Play.Error();
    // TMPDIR points at a folder of the test's own, so whatever a refused Prepare left behind would
    // be seen here.
    EXPECT_TRUE(fs::is_empty(Tmp.Path()));

    // With a sheet of its own it plays in its own folder, where the path
    // leads where its maker meant.
    World.Write("Resource/ninja.bmp", "x");
    // The same object is used again after its failed Prepare; the refusal must not stick.
    EXPECT_TRUE(Play.Prepare(World.Path(), "/installed/Resource/ninja.bmp"));
    EXPECT_EQ(Play.Path(), World.Path());
    if (Before != nullptr) setenv("TMPDIR", Saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

// What killed launchers left is removed: this user's unlocked folders of the
// launcher's naming, and nothing else.
TEST(GPlayFolderTest, RemoveStaleTakesOnlyThisUsersUnheldFoldersOfItsNaming) {
    TempDir Tmp;
    const char* Before = std::getenv("TMPDIR");
    const std::string Saved = Before != nullptr ? Before : "";
    setenv("TMPDIR", Tmp.Path().c_str(), 1);
    // mkdtemp fills in exactly six characters, so a name of the launcher's is this prefix plus
    // six. Stale1, Stale2, File12 and Other1 fit; "short" has five and "toolong1" eight.
    const std::string Prefix = std::string(GPlayFolder::TempPrefix) + "-";
    Tmp.Write(Prefix + "Stale1/Maps/test.area", "x");
    Tmp.Write(Prefix + "Stale2/x", "x");
    Tmp.Write(Prefix + "short/x", "x");      // not a name mkdtemp gives
    Tmp.Write(Prefix + "toolong1/x", "x");   // nor this
    Tmp.Write(Prefix + "File12", "a file");  // not a folder
    // Giving a folder to another user takes root, so that part of the test runs only for root.
    const bool AsRoot = geteuid() == 0;
    if (AsRoot) {
        Tmp.Write(Prefix + "Other1/x", "x");
        ASSERT_EQ(chown(Tmp.File(Prefix + "Other1").c_str(), 65534, 65534), 0);
    }
    // The result is the number of folders removed, here Stale1 and Stale2.
    EXPECT_EQ(GPlayFolder::RemoveStale(), 2);
    EXPECT_FALSE(fs::exists(Tmp.File(Prefix + "Stale1")));
    EXPECT_FALSE(fs::exists(Tmp.File(Prefix + "Stale2")));
    EXPECT_TRUE(fs::exists(Tmp.File(Prefix + "short/x")));
    EXPECT_TRUE(fs::exists(Tmp.File(Prefix + "toolong1/x")));
    EXPECT_TRUE(fs::exists(Tmp.File(Prefix + "File12")));
    if (AsRoot) {
        EXPECT_TRUE(fs::exists(Tmp.File(Prefix + "Other1/x"))) << "another user's folder was removed";
    }

    // A folder the launcher makes is held while it is in use, and goes with it.
    TempDir World;
    World.Write("Maps/test.area", "./Maps/t.bmp\n1\n./Maps/a.map\n");
    {
        GPlayFolder Play;
        ASSERT_TRUE(Play.Prepare(World.Path(), "/installed/Resource/ninja.bmp")) << Play.Error();
        ASSERT_TRUE(Play.BorrowsSheet());
        // The folder has the right owner and the right form of name; being held by Play is what
        // keeps RemoveStale from taking it.
        EXPECT_EQ(GPlayFolder::RemoveStale(), 0);
        EXPECT_TRUE(fs::exists(Play.Path() + "/Maps"));
    }
    // Zero shows that Play's destructor removed its folder. Had it merely let go of it,
    // RemoveStale would have found one to take.
    EXPECT_EQ(GPlayFolder::RemoveStale(), 0);
    if (Before != nullptr) setenv("TMPDIR", Saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

// Each row: a world in a folder, how SDL's video driver is set, and the
// lines the launcher must print.
class LauncherExplainTest : public GameStateTest {
protected:
    // The environment belongs to the whole process, so a driver set by one test would reach the
    // tests after it. Both spellings are put back to "dummy": SDL 3 reads SDL_VIDEO_DRIVER,
    // earlier versions SDL_VIDEODRIVER.
    void TearDown() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_VIDEO_DRIVER", "dummy", 1);
        GameStateTest::TearDown();
    }
    // Prepares the world as the launcher does and returns the lines explaining why it would not
    // start. Prepare is checked with EXPECT because a fatal ASSERT can only be used in a function
    // returning void.
    std::vector<std::string> Explain(const TempDir& world, const std::string& sheet) {
        GPlayFolder Play;
        EXPECT_TRUE(Play.Prepare(world.Path(), sheet));
        std::vector<std::string> Lines;
        {
            // Explain runs from inside the play folder, where the world's relative paths resolve.
            // The inner scope leaves that folder again before Cleanup removes it.
            ScopedChdir Here(Play.Path());
            Lines = GLauncher::Explain(Play);
        }
        Play.Cleanup();
        return Lines;
    }
};

// A world that is sound except for having no sheet, so a test decides what is wrong with it: a
// missing installed sheet, or files overwritten afterwards.
void WriteWorld(const TempDir& dir) {
    dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    dir.Write("Maps/one.map", UniformMapText(0, 1));
    dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
}

TEST_F(LauncherExplainTest, AMissingInstalledSheetIsNamedByItsRealPath) {
    TempDir World, Installed;
    WriteWorld(World);
    // Prepare still succeeds with a sheet that does not exist; the fault comes out in Explain. The
    // message must give this path, not the one in the temporary play folder, which is gone by the
    // time the player reads it.
    const std::string Sheet = Installed.File("Resource/ninja.bmp");  // never written
    const std::vector<std::string> Lines = Explain(World, Sheet);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0], "the game could not start: " + Sheet +
                            ":1:1: error: cannot open the player's sprite sheet: the game will exit with status 255 "
                            "at start-up");
}

TEST_F(LauncherExplainTest, AnUnreadableTilesetIsTheFirstErrorAndTheRestAreCounted) {
    TempDir World;
    WriteWorld(World);
    World.Write("Maps/tiles.bmp", "not a bitmap");
    // The second error. A file that is no bitmap still counts as the world's own sheet, so the
    // world is played in place and "/unused" is not used. Of the two errors the tileset's is
    // printed in full and one remains, hence "1 more error" in the singular.
    World.Write("Resource/ninja.bmp", "not a bitmap either");
    const std::vector<std::string> Lines = Explain(World, "/unused");
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], "the game could not start: " + World.Path() +
                            "/Maps/test.area:1:1: error: cannot load the tileset \"./Maps/tiles.bmp\" as a BMP: the "
                            "game will exit with status 255 at start-up");
    EXPECT_EQ(Lines[1], "and 1 more error: wendrake-check in " + World.Path() + " lists them all");
}

// "no display" names the display the environment pointed SDL at: the X
// display, the Wayland one, or the driver asked for.
TEST_F(LauncherExplainTest, NoDisplayNamesTheDisplayTried) {
    // A display is named only if the driver is unset or matches it: "wayland" with both displays
    // set gives WAYLAND_DISPLAY, and no driver with only Wayland gives the same. A driver without
    // its display, as x11 without DISPLAY, is named itself, and so is one that uses neither, as
    // fbcon. With nothing set there is nothing to name.
    const struct {
        const char *Driver, *X, *Wayland;
        std::string Tried;
    } Rows[] = {
        {nullptr, ":5", nullptr, " at DISPLAY=:5"},
        {"x11", ":5", "wayland-0", " at DISPLAY=:5"},
        {"wayland", ":5", "wayland-0", " at WAYLAND_DISPLAY=wayland-0"},
        {nullptr, nullptr, "wayland-0", " at WAYLAND_DISPLAY=wayland-0"},
        {"x11", nullptr, "wayland-0", " on SDL_VIDEODRIVER=x11"},
        {"fbcon", ":5", nullptr, " on SDL_VIDEODRIVER=fbcon"},
        {nullptr, nullptr, nullptr, ""},
    };
    const char* X = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string SavedX = X != nullptr ? X : "", SavedWayland = Wayland != nullptr ? Wayland : "";
    // A null value removes the variable, since unset and empty are different states.
    auto Set = [](const char* name, const char* value) {
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    };
    for (const auto& R : Rows) {
        Set("SDL_VIDEODRIVER", R.Driver);
        Set("DISPLAY", R.X);
        Set("WAYLAND_DISPLAY", R.Wayland);
        EXPECT_EQ(GStartFailure::DisplayTried(), R.Tried) << (R.Driver ? R.Driver : "-") << " " << (R.X ? R.X : "-");
    }
    // DISPLAY and WAYLAND_DISPLAY are put back here because TearDown restores only the driver
    // variables.
    Set("DISPLAY", X != nullptr ? SavedX.c_str() : nullptr);
    Set("WAYLAND_DISPLAY", Wayland != nullptr ? SavedWayland.c_str() : nullptr);
}

TEST_F(LauncherExplainTest, NoDisplayComesFirst) {
    TempDir World;  // no world at all: the display is what the game meets first
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const std::vector<std::string> Lines = Explain(World, "/unused");
    // A single line: the empty world's own faults are neither listed nor counted once the display
    // has failed.
    ASSERT_EQ(Lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the line is SDL's own wording, which
    // the test leaves open.
    EXPECT_EQ(Lines[0].rfind("the game could not start: no display on SDL_VIDEODRIVER=no-such-driver (SDL: ", 0), 0u) << Lines[0];
}

}  // namespace
#endif
