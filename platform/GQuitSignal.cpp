// GQuitSignal.cpp -- turning quit signals (on Windows, console events) into SDL's quit event outside the signal handler.
#include "platform/GQuitSignal.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Lock-free: safe to set in a signal handler, and from the console
// handler's thread on Windows.
std::atomic<int> QuitSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "a quit signal must be noted without a lock");

#ifndef _WIN32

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

#else

// How long the handler of the console's close keeps the process alive for
// the frame loop to end it, ms: under the five seconds Windows allows.
constexpr DWORD CloseWaitMs = 4000;

// The console handler: true for the events that ask the game to quit
// (noted), false for the rest (the system's default then applies).
BOOL WINAPI NoteConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: QuitSignalled = 1; return TRUE;
    case CTRL_CLOSE_EVENT:
        QuitSignalled = 1;
        // The game's main returns meanwhile and ends the process, this
        // thread with it, with status 0.
        Sleep(CloseWaitMs);
        return TRUE;
    default: return FALSE;
    }
}

#endif

}  // namespace

void GQuitSignal::Install() {
    QuitSignalled = 0;
#ifdef _WIN32
    // Handlers run last-installed first, and one that says it handled the
    // event ends the run: SDL's (the C library's SIGINT) never sees it.
    // Installed once, however often the game starts.
    SetConsoleCtrlHandler(NoteConsoleEvent, FALSE);
    SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
#else
    TakeOver(SIGINT);
    TakeOver(SIGTERM);
    TakeOver(SIGHUP);
#endif
}

bool GQuitSignal::PushPendingQuit() {
    if (QuitSignalled.exchange(0) == 0) return false;
    SDL_Event Quit = {};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    return true;
}
