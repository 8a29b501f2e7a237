// main.cpp -- the game's entry point: run the application and return its exit code.
#include <SDL.h>

#include "app/Wendrake.h"

// SDL 1.2 may rename main to SDL_main on some platforms, so the signature
// keeps argc and argv, which the game does not use.
int main(int, char*[]) {
    Wendrake theWendrake;
    return theWendrake.Run();
}
