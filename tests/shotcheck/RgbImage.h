// RgbImage.h -- a BMP read into plain 0xRRGGBB pixels, whatever its depth or palette.
#ifndef WENDRAKE_TESTS_SHOTCHECK_RGBIMAGE_H
#define WENDRAKE_TESTS_SHOTCHECK_RGBIMAGE_H

#include <SDL.h>

#include <string>
#include <vector>

// An image held as one 0xRRGGBB value per pixel, row-major, so that pictures
// from different sources (a screenshot, the tileset, the sprite sheet) compare
// by plain equality.
class RgbImage {
public:
    // False (with a message in Error) when the file is missing or not a BMP SDL reads.
    bool Load(const std::string& file);

    int GetWidth() const { return Width; }    ///< pixels
    int GetHeight() const { return Height; }  ///< pixels
    // Pixel (x, y), both inside the image.
    Uint32 At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }

    std::string Error;

private:
    int Width = 0;
    int Height = 0;
    std::vector<Uint32> Pixels;
};

#endif
