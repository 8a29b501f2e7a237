// GameFixture.h -- shared test fixtures: a fresh game state, a dummy display, temporary data folders.
#ifndef WENDRAKE_TESTS_SUPPORT_GAMEFIXTURE_H
#define WENDRAKE_TESTS_SUPPORT_GAMEFIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/GPixels.h"
#include "support/GTempDir.h"
#include "support/GTestImages.h"
#include "world/GTile.h"

// Puts every process-wide object back in its empty state and freezes the
// clock at 0 before each test, and undoes both after it.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetGlobals();
};

// GameStateTest with SDL started on the dummy driver and the game's own
// video mode set (GHeadless::StartVideo).
class DisplayTest : public GameStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixel (x, y) of a surface as 0xRRGGBB.
    static Uint32 PixelAt(SDL_Surface* surface, int x, int y) { return GPixels::Get(surface, x, y); }
    // A surface in the display's format filled with one colour.
    static SDL_Surface* MakeSurface(int w, int h, Uint32 rgb) { return GPixels::MakeDisplaySurface(w, h, rgb); }
    static void FillRect(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb) {
        GPixels::Fill(surface, x, y, w, h, rgb);
    }

    SDL_Surface* Display = nullptr;
};

// A private temporary folder, removed with everything in it at the end; the
// writers create the folders on the way to the file and return its full path.
class TempDir : public GTempDir {
public:
    TempDir() : GTempDir("wendrake-test") {}
    // One made under the folder `under` instead.
    explicit TempDir(const std::string& under) : GTempDir("wendrake-test", under) {}

    std::string Write(const std::string& name, const std::string& contents) const;
    // A BMP of columns x rows cells of 16 x 16 pixels, cell n filled with
    // cellColours[n] (row-major, 0xRRGGBB; black past the list).
    std::string WriteTileset(const std::string& name, int columns, int rows,
                             const std::vector<Uint32>& cellColours) const;
    // A BMP of w x h pixels of one colour.
    std::string WriteBitmap(const std::string& name, int w, int h, Uint32 rgb) const;
    // A world of size x size maps in `folder` (relative; "." for this one),
    // written as the tools write one (GWorldWriter): map `id` (row-major)
    // holding tiles(id), a tileset of columns x rows cells in CellColour(n),
    // no sprite sheet. Returns the folder's full path.
    std::string WriteWorld(const std::string& folder, int size, int columns, int rows,
                           const std::function<std::vector<GTile>(int id)>& tiles) const;
};

// Changes the working directory for the scope's lifetime.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string Previous;
};

// A map file's text (GMapWriter's): 1600 cells, every one index:kind.
std::string UniformMapText(int index, int kind);

// The colour a test tileset's cell n is filled with.
inline Uint32 CellColour(int n) { return GTestImages::CellColour(n); }

#endif
