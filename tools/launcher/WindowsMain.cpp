// WindowsMain.cpp -- wendrake.exe: the game's program on Windows, which is its own launcher (GInPlaceLauncher); what it has to say goes into a message box.
#include <SDL.h>  // renames main to SDL_main, which SDL's WinMain calls
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/GFile.h"
#include "support/GCommandLine.h"
#include "support/GFiles.h"
#include "tools/launcher/GInPlaceLauncher.h"

// A program of the GUI subsystem: no console opens with it. Started from one
// with its output redirected (a script, a test), it writes what it shows
// there too, as the Linux launcher does.
int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);
    std::string Why;
    const std::string Folder = GFiles::ProgramFolder(Why);
    GInPlaceLauncher::Outcome Said;
    if (Folder.empty()) {
        Said = {GInPlaceLauncher::NotStarted, {"the game could not start: cannot tell where wendrake.exe is: " + Why}, "", true};
    } else {
        GInPlaceLauncher Launcher(Folder);
        Said = Launcher.Main(std::vector<std::string>(argv + 1, argv + argc));
    }
    if (Said.Lines.empty() && Said.Help.empty()) return Said.Status;

    std::FILE* Out = Said.Failed ? stderr : stdout;
    std::string Text;
    for (const std::string& Line : Said.Lines) {
        std::fprintf(Out, "wendrake: %s\n", Line.c_str());
        Text += Line + "\n";
    }
    std::fputs(Said.Help.c_str(), Out);
    std::fflush(Out);
    Text += Said.Help;
    MessageBoxW(nullptr, GFile::Widen(Text).c_str(), L"wendrake",
                MB_OK | MB_SETFOREGROUND | (Said.Failed ? MB_ICONERROR : MB_ICONINFORMATION));
    return Said.Status;
}
