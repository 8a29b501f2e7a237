// Wendrake.cpp -- start-up, the frame loop, shut-down, and the arrow keys that steer the player.
#include "app/Wendrake.h"

#include "app/WendrakeIcon.h"
#include "entity/GEntityCol.h"
#include "platform/GBrowser.h"
#include "platform/GDisplay.h"
#include "platform/GQuitSignal.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GWorldLayout.h"

namespace {

// The window's title and icon, which window managers and task bars show; SDL
// 1.2 takes the icon only before the video mode is set. The icon is compiled
// into the game (packaging/icons/wendrake-window.bmp), so no world folder
// needs a file for it, and nothing here can make start-up fail.
void SetWindowTitleAndIcon() {
    SDL_WM_SetCaption("wendrake", "wendrake");
    SDL_Surface* Bmp = SDL_LoadBMP_RW(SDL_RWFromConstMem(WendrakeIconBmp, sizeof WendrakeIconBmp), 1);
    if (Bmp == nullptr) return;
    // SDL builds the icon's mask from a colour key only on 8, 16 and 32-bit
    // surfaces, and the file is 24-bit: copy it to 32 bits first.
    SDL_Surface* Icon = SDL_CreateRGBSurface(SDL_SWSURFACE, Bmp->w, Bmp->h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (Icon != nullptr && SDL_BlitSurface(Bmp, nullptr, Icon, nullptr) == 0) {
        // Black is see-through, as in the sprite sheet; SDL keeps a copy of the icon.
        SDL_SetColorKey(Icon, SDL_SRCCOLORKEY, SDL_MapRGB(Icon->format, 0, 0, 0));
        SDL_WM_SetIcon(Icon, nullptr);
    }
    if (Icon != nullptr) SDL_FreeSurface(Icon);
    SDL_FreeSurface(Bmp);
}

}  // namespace

Wendrake::Wendrake() : GEvent(), Player() {
    Display = nullptr;
    Running = true;
}

Wendrake::~Wendrake() {}

int Wendrake::Run() {
    if (!Init()) return -1;  // Cleanup is not called on this path

    while (Running) RunFrame();

    Cleanup();
    return 0;
}

void Wendrake::RunFrame(bool render) {
    // Ctrl+C or SIGTERM since the last pass: queue SDL's quit event here,
    // where it is safe to (see GQuitSignal.h).
    GQuitSignal::PushPendingQuit();
    // A quit event clears Running, but the events queued behind it are still
    // dispatched, and this pass still updates and renders.
    SDL_Event Event;
    while (SDL_PollEvent(&Event)) Dispatch(&Event);
    Update();
    if (render) Render();
}

// The first step that fails ends start-up, leaving what earlier steps did.
bool Wendrake::Init() {
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) return false;
    GQuitSignal::Install();  // Ctrl+C, SIGTERM and a hang-up quit, without SDL's risk of a hang
    SetWindowTitleAndIcon();

    Display = SDL_SetVideoMode(GDisplay::Width, GDisplay::Height, GDisplay::Bits, GDisplay::Flags);
    if (Display == nullptr) return false;
    GBrowser::DisplayOpened(Display);  // in a browser, the canvas's byte order; nothing on the desktop

    if (!theArea.Load(GWorldLayout::AreaFile)) return false;

    SDL_EnableKeyRepeat(1, 10);  // a held key repeats after 1 ms, then every 10 ms

    if (!Player.Load(GWorldLayout::SpriteSheetFile, GWorldLayout::PlayerFrameWidth, GWorldLayout::PlayerFrameHeight,
                     GPlayer::WalkFrames)) {
        return false;
    }

    theEntities.push_back(&Player);
    theCamera.TargetMode = GCamera::Centred;  // the first entity update aims the camera
    return true;
}

void Wendrake::Update() {
    for (size_t I = 0; I < theEntities.size(); I++) {
        if (theEntities[I] != nullptr) theEntities[I]->Update();
    }

    // The contact pass: each record is passed on, even when a pair appears
    // many times in one frame.
    for (size_t I = 0; I < theContacts.size(); I++) {
        GEntity* Mover = theContacts[I].Mover;
        GEntity* Other = theContacts[I].Other;
        if (Mover != nullptr && Other != nullptr && Mover->Collide(Other)) Other->Collide(Mover);
    }
    theContacts.clear();
}

// The display is never cleared: pixels no tile or sprite covers keep what the
// back buffer held.
void Wendrake::Render() {
    // World pixel (0, 0) is drawn at minus the camera's raw view origin.
    theArea.Render(Display, static_cast<int>(-theCamera.GetRawX()), static_cast<int>(-theCamera.GetRawY()));

    for (size_t I = 0; I < theEntities.size(); I++) {
        if (theEntities[I] != nullptr) theEntities[I]->Render(Display);
    }

    SDL_Flip(Display);
    GBrowser::FrameShown();  // in a browser, give it back control until its next frame; nothing on the desktop
}

void Wendrake::Cleanup() {
    SDL_FreeSurface(Display);  // SDL ignores this for its video surface; harmless
    for (size_t I = 0; I < theEntities.size(); I++) {
        if (theEntities[I] != nullptr) theEntities[I]->Cleanup();
    }
    theEntities.clear();
    theArea.Cleanup();
    SDL_Quit();
}

// Extends nothing: the dispatcher does all the routing.
void Wendrake::Dispatch(const SDL_Event* Event) {
    GEvent::Dispatch(Event);
}

void Wendrake::QuitRequested() {
    Running = false;
}

// The arrow keys set and clear the player's move flags; they are levels, not
// edges, so key repeat changes nothing.
void Wendrake::KeyPressed(SDLKey sym, SDLMod, Uint16) {
    switch (sym) {
    case SDLK_UP: Player.MoveUp = true; break;
    case SDLK_DOWN: Player.MoveDown = true; break;
    case SDLK_RIGHT: Player.MoveRight = true; break;
    case SDLK_LEFT: Player.MoveLeft = true; break;
    default: break;
    }
}

void Wendrake::KeyReleased(SDLKey sym, SDLMod, Uint16) {
    switch (sym) {
    case SDLK_UP: Player.MoveUp = false; break;
    case SDLK_DOWN: Player.MoveDown = false; break;
    case SDLK_RIGHT: Player.MoveRight = false; break;
    case SDLK_LEFT: Player.MoveLeft = false; break;
    default: break;
    }
}
