// WendrakeLauncherInstallTest.cpp -- wendrake --install-tiled-extension as a process: the build's extension and tools, found from the launcher's folder, into the folder the environment names.
// Built only with the tools (WENDRAKE_TOOLS). The launcher is build/games/wendrake,
// which finds tiled/ and the tools through the build folder's links.
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "support/GProcess.h"
#include "support/GameFixture.h"

namespace {

GProcess::Result Install(const std::vector<std::string>& env) {
    GProcess::Launch L;
    L.Program = "/usr/bin/env";
    L.Args = env;
    L.Args.push_back(WENDRAKE_BIN_DIR "/games/wendrake");
    L.Args.push_back("--install-tiled-extension");
    return GProcess::Run(L, 30 * 1000);
}

TEST(LauncherInstallTest, InstallsTheBuildsExtensionPointedAtTheBuildsTools) {
    TempDir Home;
    const GProcess::Result Run = Install({"-u", "XDG_CONFIG_HOME", "HOME=" + Home.Path()});
    const std::string Installed = Home.File(".config/tiled/extensions/wendrake");
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out, "wendrake: installed the Tiled extension into " + Installed + ", with the tools in " WENDRAKE_BIN_DIR
                                                                                     "/bin: Tiled loads it at once (or at its next start); its Map menu has \"Play in wendrake\" (F5) and "
                                                                                     "\"Check in wendrake\" (Shift+F5)\n");
    EXPECT_EQ(GFiles::Read(Installed + "/wendrake.mjs"), GFiles::Read(WENDRAKE_SOURCE_DIR "/tiled/wendrake.mjs"));
    EXPECT_EQ(GFiles::Read(Installed + "/settings.json"), "{\"tools\": \"" WENDRAKE_BIN_DIR "/bin\"}\n");
}

// Every path below `root`, relative to it, with each file's bytes.
std::set<std::string> Contents(const std::string& root) {
    std::set<std::string> All;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(root)) {
        All.insert(std::filesystem::relative(Entry.path(), root).string() + "=" +
                   (Entry.is_regular_file() ? GFiles::Read(Entry.path().string()) : std::string("folder")));
    }
    return All;
}

// A write or a rename that fails (the fault shim makes it fail) leaves the
// copy installed before as it was, and nothing of the new one.
TEST(LauncherInstallTest, AFailedInstallLeavesTheEarlierCopy) {
    int Files = 0;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(WENDRAKE_SOURCE_DIR "/tiled")) Files += Entry.is_regular_file();
    const std::string Why = "wendrake: cannot install the Tiled extension: ";
    const struct Row {
        const char* Name;
        std::string Fault;
        std::string Said;  ///< how stderr begins
    } Rows[] = {
        {"a file of the extension", "write:1:eio", Why + "cannot copy " WENDRAKE_BIN_DIR "/share/games/wendrake/tiled/"},
        {"its settings", "write:" + std::to_string(Files + 1) + ":eio", Why + "cannot write "},
        {"the old copy going aside", "rename:1:eio", Why + "cannot move the installed copy "},
        {"the new copy taking its place", "rename:2:eio", Why + "cannot put the new copy in "},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TempDir Home;
        Home.Write(".config/tiled/extensions/wendrake/wendrake.mjs", "// an earlier version\n");
        Home.Write(".config/tiled/extensions/wendrake/settings.json", "{\"tools\": \"/earlier\"}\n");
        const std::set<std::string> Before = Contents(Home.Path());
        const GProcess::Result Run = Install({"-u", "XDG_CONFIG_HOME", "HOME=" + Home.Path(), "WENDRAKE_FAULT=" + R.Fault,
                                              "LD_PRELOAD=" WENDRAKE_FAULT_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0"});
        EXPECT_EQ(Run.Status, 1);
        EXPECT_EQ(Run.Err.rfind(R.Said, 0), 0u) << Run.Err;
        EXPECT_EQ(Contents(Home.Path()), Before);
    }
}

TEST(LauncherInstallTest, WithoutAConfigurationFolderItSaysSo) {
    const GProcess::Result Run = Install({"-u", "XDG_CONFIG_HOME", "-u", "HOME"});
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err,
              "wendrake: cannot install the Tiled extension: neither XDG_CONFIG_HOME nor HOME is set, so there is no Tiled "
              "configuration folder to install into\n");
}

}  // namespace

#endif
