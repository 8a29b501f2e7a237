// main.cpp -- wendrake: the command players run; plays the installed world or the world in a folder.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GLauncher.h"

int main(int argc, char** argv) {
    // The launcher's own folder, through any symbolic links to it.
    std::error_code Error;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) {
        std::fprintf(stderr, "wendrake: cannot tell where the launcher is installed: %s\n", Error.message().c_str());
        return GLauncher::NotStarted;
    }
    GLauncher Launcher(Self.parent_path().string());
    return Launcher.Main(std::vector<std::string>(argv + 1, argv + argc));
}
