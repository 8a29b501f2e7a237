// SpriteSheet.h -- writes test sprite sheets: each frame a coloured block inside a black border.
#ifndef WENDRAKE_TESTS_SUPPORT_SPRITESHEET_H
#define WENDRAKE_TESTS_SUPPORT_SPRITESHEET_H

#include <SDL.h>

#include <filesystem>
#include <string>

#include "support/GameFixture.h"

// The colour of frame (column, row) of a test sheet, 0xRRGGBB: never black and
// never one of CellColour's tile colours (their blue is below 0xC0).
inline Uint32 SheetColour(int column, int row) {
    return (Uint32(0x40 + column * 0x18) << 16) | (Uint32(0x40 + row * 0x30) << 8) | 0xC0u;
}

// Write a 24-bit BMP sheet of columns x rows frames, each frameW x frameH
// pixels: black (transparent in the game) for `border` pixels all round, and
// SheetColour(column, row) inside. Returns the full path.
inline std::string WriteSpriteSheet(const TempDir& dir, const std::string& name, int frameW, int frameH,
                                    int columns, int rows, int border) {
    SDL_Surface* S = SDL_CreateRGBSurface(SDL_SWSURFACE, frameW * columns, frameH * rows, 24, 0xFF0000,
                                          0x00FF00, 0x0000FF, 0);
    SDL_FillRect(S, nullptr, SDL_MapRGB(S->format, 0, 0, 0));
    for (int Row = 0; Row < rows; Row++) {
        for (int Col = 0; Col < columns; Col++) {
            SDL_Rect R;
            R.x = static_cast<Sint16>(Col * frameW + border);
            R.y = static_cast<Sint16>(Row * frameH + border);
            R.w = static_cast<Uint16>(frameW - 2 * border);
            R.h = static_cast<Uint16>(frameH - 2 * border);
            const Uint32 C = SheetColour(Col, Row);
            SDL_FillRect(S, &R, SDL_MapRGB(S->format, (C >> 16) & 255, (C >> 8) & 255, C & 255));
        }
    }
    const std::string Full = dir.File(name);
    std::filesystem::create_directories(std::filesystem::path(Full).parent_path());
    SDL_SaveBMP(S, Full.c_str());
    SDL_FreeSurface(S);
    return Full;
}

#endif
