// GQuitSignal.cpp -- turning quit signals into SDL's quit event outside the signal handler.
#include "platform/GQuitSignal.h"

#include <SDL.h>
#include <signal.h>

namespace {

volatile sig_atomic_t QuitSignalled = 0;

// Async-signal-safe: it only notes that a quit was asked for.
extern "C" void NoteQuitSignal(int) {
    QuitSignalled = 1;
}

void TakeOver(int sig) {
    struct sigaction Current;
    if (sigaction(sig, nullptr, &Current) != 0) return;
    if (Current.sa_handler == SIG_IGN) return;  // left ignored, as SDL itself does

    struct sigaction Mine = {};
    Mine.sa_handler = NoteQuitSignal;
    sigemptyset(&Mine.sa_mask);
    Mine.sa_flags = SA_RESTART;
    sigaction(sig, &Mine, nullptr);
}

}  // namespace

void GQuitSignal::Install() {
    QuitSignalled = 0;
    TakeOver(SIGINT);
    TakeOver(SIGTERM);
    TakeOver(SIGHUP);
}

bool GQuitSignal::PushPendingQuit() {
    if (!QuitSignalled) return false;
    QuitSignalled = 0;
    SDL_Event Quit = {};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    return true;
}
