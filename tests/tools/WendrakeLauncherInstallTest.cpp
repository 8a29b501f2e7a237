// WendrakeLauncherInstallTest.cpp -- wendrake --install-tiled-extension as a process: the build's extension and tools, found from the launcher's folder, into the folder the environment names.
// Built only with the tools (WENDRAKE_TOOLS). The launcher is build/games/wendrake,
// which finds tiled/ and the tools through the build folder's links.
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>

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
