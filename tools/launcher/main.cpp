// main.cpp -- wendrake: the command players run; plays the installed world or the world in a folder.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/launcher/GLauncher.h"
#include "support/GFiles.h"

int main(int argc, char** argv) {
    // The launcher's own folder, through any symbolic links to it.
    std::string Why;
    const std::string Folder = GFiles::ProgramFolder(Why);
    if (Folder.empty()) {
        std::fprintf(stderr, "wendrake: cannot tell where the launcher is installed: %s\n", Why.c_str());
        return GLauncher::NotStarted;
    }
    GLauncher Launcher(Folder);
    return Launcher.Main(std::vector<std::string>(argv + 1, argv + argc));
}
