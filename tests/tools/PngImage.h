// PngImage.h -- a PNG the tools wrote, read back through libpng as RGB pixels for the tool tests.
#ifndef WENDRAKE_TESTS_TOOLS_PNGIMAGE_H
#define WENDRAKE_TESTS_TOOLS_PNGIMAGE_H

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int Width = 0;   ///< pixels; 0 when the file could not be read
    int Height = 0;  ///< pixels
    std::vector<std::uint8_t> Rgb;
    // Pixel (x, y) as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* P = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
        return (std::uint32_t(P[0]) << 16) | (std::uint32_t(P[1]) << 8) | P[2];
    }

    static PngImage Read(const std::string& file) {
        PngImage Out;
        png_image Png{};
        Png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&Png, file.c_str())) return Out;
        Png.format = PNG_FORMAT_RGB;
        Out.Rgb.resize(PNG_IMAGE_SIZE(Png));
        if (!png_image_finish_read(&Png, nullptr, Out.Rgb.data(), 0, nullptr)) return PngImage();
        Out.Width = static_cast<int>(Png.width);
        Out.Height = static_cast<int>(Png.height);
        return Out;
    }
};

#endif
