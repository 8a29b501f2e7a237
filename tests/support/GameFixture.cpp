// GameFixture.cpp -- shared test fixtures.
#include "support/GameFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "entity/GEntity.h"
#include "entity/GEntityCol.h"
#include "platform/GClock.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

namespace fs = std::filesystem;

void GameStateTest::ResetGlobals() {
    theArea.Cleanup();
    theArea = GArea();
    theCamera = GCamera();
    theEntities.clear();
    theContacts.clear();
    theFrameTimer = GFrameTimer();
}

void GameStateTest::SetUp() {
    ResetGlobals();
    GClock::Set(0);
}

void GameStateTest::TearDown() {
    ResetGlobals();
    GClock::UseSystem();
}

void DisplayTest::SetUp() {
    GameStateTest::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Display = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    ASSERT_NE(Display, nullptr) << SDL_GetError();
}

void DisplayTest::TearDown() {
    GameStateTest::TearDown();  // frees the tileset while SDL is still up
    SDL_Quit();
    Display = nullptr;
}

Uint32 DisplayTest::PixelAt(SDL_Surface* surface, int x, int y) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Uint8 Bpp = surface->format->BytesPerPixel;
    const Uint8* P = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * Bpp;
    Uint32 Raw = 0;
    switch (Bpp) {
    case 1: Raw = *P; break;
    case 2: Raw = *reinterpret_cast<const Uint16*>(P); break;
    case 3: Raw = P[0] | (P[1] << 8) | (P[2] << 16); break;
    default: Raw = *reinterpret_cast<const Uint32*>(P); break;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Uint8 R, G, B;
    SDL_GetRGB(Raw, surface->format, &R, &G, &B);
    return (Uint32(R) << 16) | (Uint32(G) << 8) | B;
}

void DisplayTest::FillRect(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect R;
    R.x = static_cast<Sint16>(x);
    R.y = static_cast<Sint16>(y);
    R.w = static_cast<Uint16>(w);
    R.h = static_cast<Uint16>(h);
    SDL_FillRect(surface, &R, SDL_MapRGB(surface->format, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
}

SDL_Surface* DisplayTest::MakeSurface(int w, int h, Uint32 rgb) {
    SDL_Surface* Raw = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface* Converted = SDL_DisplayFormat(Raw);
    SDL_FreeSurface(Raw);
    FillRect(Converted, 0, 0, w, h, rgb);
    return Converted;
}

TempDir::TempDir() {
    char Template[] = "/tmp/wendrake-test-XXXXXX";
    const char* Made = mkdtemp(Template);
    Dir = Made != nullptr ? Made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code Ignored;
    if (Dir != "/tmp") fs::remove_all(Dir, Ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
    const std::string Full = File(name);
    fs::create_directories(fs::path(Full).parent_path());
    std::ofstream Out(Full, std::ios::binary);
    Out << contents;
    return Full;
}

namespace {
// Save a 24-bit BMP through SDL itself; no display is needed.
std::string SaveBitmap(const std::string& full, SDL_Surface* surface) {
    fs::create_directories(fs::path(full).parent_path());
    SDL_SaveBMP(surface, full.c_str());
    SDL_FreeSurface(surface);
    return full;
}

SDL_Surface* MakeRgbSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
}
}  // namespace

std::string TempDir::WriteTileset(const std::string& name, int columns, int rows,
                                  const std::vector<Uint32>& cellColours) const {
    SDL_Surface* S = MakeRgbSurface(columns * 16, rows * 16);
    for (int N = 0; N < columns * rows && N < static_cast<int>(cellColours.size()); N++) {
        SDL_Rect R;
        R.x = static_cast<Sint16>((N % columns) * 16);
        R.y = static_cast<Sint16>((N / columns) * 16);
        R.w = 16;
        R.h = 16;
        const Uint32 C = cellColours[N];
        SDL_FillRect(S, &R, SDL_MapRGB(S->format, (C >> 16) & 255, (C >> 8) & 255, C & 255));
    }
    return SaveBitmap(File(name), S);
}

std::string TempDir::WriteBitmap(const std::string& name, int w, int h, Uint32 rgb) const {
    SDL_Surface* S = MakeRgbSurface(w, h);
    SDL_FillRect(S, nullptr, SDL_MapRGB(S->format, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
    return SaveBitmap(File(name), S);
}

ScopedChdir::ScopedChdir(const std::string& dir) {
    char Buffer[4096];
    if (getcwd(Buffer, sizeof Buffer) != nullptr) Previous = Buffer;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

ScopedChdir::~ScopedChdir() {
    if (!Previous.empty() && chdir(Previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << Previous;
}

std::string UniformMapText(const std::string& cell) {
    std::string Text;
    for (int Row = 0; Row < 40; Row++) {
        for (int Col = 0; Col < 40; Col++) {
            Text += cell;
            Text += Col < 39 ? " " : "\n";
        }
    }
    return Text;
}

Uint32 CellColour(int n) {
    // Distinct, easily told apart colours, none of them black.
    return 0x102030u + static_cast<Uint32>(n) * 0x0A1F07u;
}
