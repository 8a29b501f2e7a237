// GInPlaceLauncher.cpp -- the command line, the folder, the game's Run, and the lines that say why it did not start.
#include "tools/launcher/GInPlaceLauncher.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/Wendrake.h"
#include "support/WendrakeVersion.h"
#include "support/GCommandLine.h"
#include "support/GFileSystem.h"
#include "support/GHeadless.h"
#include "tools/launcher/GStartFailure.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const char* const Me = "wendrake";

// A name of the world's layout ("Maps/test.area") as this system writes paths.
std::string Native(const std::string& name) { return GFileSystem::Text(GFileSystem::Path(name).make_preferred()); }

}  // namespace

GInPlaceLauncher::GInPlaceLauncher(const std::string& programFolder) : Shipped(programFolder) {}

const std::string& GInPlaceLauncher::Usage() {
    static const std::string Text = std::string("usage: wendrake [FOLDER]\n") + "       wendrake --help | --version\n" +
                                    "Plays the world in FOLDER (its " + Native(GWorldLayout::AreaName) + " and " +
                                    Native(GWorldLayout::SpriteSheetName) + "), or without\n" +
                                    "FOLDER the world beside the program. A world folder dropped on the program plays.\n" +
                                    "  -h, --help  this text\n" + "  --version   the version\n" +
                                    "Exit status: 0 after the game is closed, 255 when it could not start (the reason is\n" +
                                    "shown), 2 on a usage error.\n";
    return Text;
}

GInPlaceLauncher::Outcome GInPlaceLauncher::Main(const std::vector<std::string>& args) {
    // Read the way every tool reads its command line, which prints nothing
    // here: the caller shows the lines.
    GCommandLine Line(Me, Usage());
    std::vector<std::string> Operands;
    switch (Line.Read(args, 0, 1, Operands)) {
    case GCommandLine::ShowHelp: return Outcome{Played, {}, Usage(), false};
    case GCommandLine::ShowVersion: return Outcome{Played, {}, std::string(Me) + " " + WendrakeVersion + "\n", false};
    case GCommandLine::Refused: return Outcome{UsageError, {Line.Problem()}, Usage(), true};
    case GCommandLine::Go: break;
    }

    std::error_code Ignored;
    const std::string Given = Operands.empty() ? Shipped : Operands[0];
    const fs::path Absolute = fs::absolute(GFileSystem::Path(Given), Ignored);
    const std::string Folder = Absolute.empty() ? Given : GFileSystem::Text(Absolute.lexically_normal());
    if (!GFileSystem::EnterFolder(Folder)) {
        return Outcome{NotStarted, {"the game could not start: cannot enter " + Folder + ": " + std::strerror(errno)}, "", true};
    }
    // The game plays no sound: SDL's dummy sound driver, unless the player
    // chose one (as the Linux launcher does).
    GHeadless::SetEnvironment("SDL_AUDIODRIVER", "dummy", false);

    Wendrake Game;
    if (Game.Run() == 0) return Outcome{};
    SDL_Quit();  // a failed start-up leaves SDL started (and its window open)

    Outcome Failure{NotStarted, {}, "", true};
    const auto RealName = [&Folder](const std::string& path) {
        const fs::path Path = GFileSystem::Path(path);
        if (Path.is_absolute()) return path;
        return GFileSystem::Text((GFileSystem::Path(Folder) / Path).lexically_normal());
    };
    for (const std::string& L : GStartFailure::Explain(Folder, RealName)) Failure.Lines.push_back(GStartFailure::AsPrinted(L));
    // The Linux launcher lends a world without a sprite sheet the installed
    // one, through a folder of links; here the world needs its own.
    const std::string Sheet = GFileSystem::Text(GFileSystem::Path(Folder) / Native(GWorldLayout::SpriteSheetName));
    const std::string ShippedSheet = GFileSystem::Text(GFileSystem::Path(Shipped) / Native(GWorldLayout::SpriteSheetName));
    if (GFileSystem::KindAt(Sheet) == GFileSystem::Missing && GFileSystem::KindAt(ShippedSheet, true) == GFileSystem::File) {
        Failure.Lines.push_back("a world folder needs a sprite sheet of its own: copy " + ShippedSheet + " to " + Sheet);
    }
    return Failure;
}
