// GStartFailure.cpp -- the display's start, the checker's findings, and the lines that tell them.
#include "tools/launcher/GStartFailure.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/GDisplay.h"
#include "support/GHeadless.h"
#include "tools/check/GAreaCheck.h"
#include "tools/common/GWords.h"
#include "world/GWorldLayout.h"

std::string GStartFailure::AsPrinted(const std::string& line) {
    std::string Line = line;
    for (const std::string Clause : {": the game will exit with status 255 at start-up",
                                     " and will exit with status 255 at start-up"}) {
        for (size_t At = Line.find(Clause); At != std::string::npos; At = Line.find(Clause)) Line.erase(At, Clause.size());
    }
    return Line;
}

std::string GStartFailure::DisplayTried() {
    auto Set = [](const char* value) { return value != nullptr && *value != '\0'; };
    const char* Driver = std::getenv("SDL_VIDEODRIVER");
    const char* X = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string Named = Set(Driver) ? Driver : "";
    if ((Named.empty() || Named == "x11") && Set(X)) return std::string(" at DISPLAY=") + X;
    if ((Named.empty() || Named == "wayland") && Set(Wayland)) return std::string(" at WAYLAND_DISPLAY=") + Wayland;
    return Named.empty() ? "" : " on SDL_VIDEODRIVER=" + Named;
}

std::vector<std::string> GStartFailure::Explain(const std::string& world, const RealName& realName) {
    const std::string Start = "the game could not start: ";
    // The display, with the player's own settings, as the game's first step
    // starts it (SDL_Init opens no window).
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string Why = SDL_GetError();
        SDL_Quit();
        return {Start + "no display" + DisplayTried() + " (SDL: " + Why + ")"};
    }
    SDL_Quit();
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) {
        const std::string Why = SDL_GetError();
        SDL_Quit();
        return {Start + "SDL does not start (" + Why + ")"};
    }
    SDL_Quit();

    // The world, read as the game reads it. The checker loads tilesets
    // through a video mode, which the dummy driver gives without a window.
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        return {Start + "SDL starts, but not on the dummy driver that checks its world (SDL: " + SDL_GetError() + ")"};
    }
    GAreaCheck Check;
    Check.Run(GWorldLayout::AreaFile);
    SDL_Quit();

    // The errors, with their files named as the player knows them rather
    // than as the game does.
    std::vector<std::string> Errors;
    for (const GFinding& Finding : Check.Findings()) {
        if (Finding.Level == GFinding::Error) Errors.push_back(Finding.Format(realName(Finding.File)));
    }
    if (Errors.empty()) {
        return {Start + "the display starts and wendrake-check finds no error in " + world + "; the display may have refused a " +
                std::to_string(GDisplay::Width) + " x " + std::to_string(GDisplay::Height) + " window"};
    }
    std::vector<std::string> Lines = {Start + Errors[0]};
    if (Errors.size() > 1) {
        Lines.push_back("and " + GWords::Plural(static_cast<int>(Errors.size()) - 1, "more error", "more errors") +
                        ": wendrake-check in " + world + " lists them all");
    }
    return Lines;
}
