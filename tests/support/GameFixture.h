// GameFixture.h -- shared test fixtures: a fresh game state, a dummy display, temporary data folders.
#ifndef WENDRAKE_TESTS_SUPPORT_GAMEFIXTURE_H
#define WENDRAKE_TESTS_SUPPORT_GAMEFIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Puts every process-wide object back in its empty state and freezes the
// clock at 0 before each test, and undoes both after it.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetGlobals();
};

// GameStateTest with SDL started on the dummy driver and a 640 x 480 x 32
// display set, the game's own video mode.
class DisplayTest : public GameStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixel (x, y) of a surface as 0xRRGGBB.
    static Uint32 PixelAt(SDL_Surface* surface, int x, int y);
    // A surface in the display's format filled with one colour.
    static SDL_Surface* MakeSurface(int w, int h, Uint32 rgb);
    static void FillRect(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb);

    SDL_Surface* Display = nullptr;
};

// A private temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }
    // Write `contents` to `name` (creating folders on the way); returns the full path.
    std::string Write(const std::string& name, const std::string& contents) const;
    // Write a BMP of w x h cells of 16 x 16 pixels, each cell filled with its
    // colour from `cellColours` (row-major, 0xRRGGBB); returns the full path.
    std::string WriteTileset(const std::string& name, int columns, int rows,
                             const std::vector<Uint32>& cellColours) const;
    // Write a BMP of w x h filled with one colour.
    std::string WriteBitmap(const std::string& name, int w, int h, Uint32 rgb) const;

private:
    std::string Dir;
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

// A map file's text: 1600 cells, each `cell`, 40 to a line.
std::string UniformMapText(const std::string& cell);

// The colour a test tileset's cell n is filled with.
Uint32 CellColour(int n);

#endif
