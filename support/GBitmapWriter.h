// GBitmapWriter.h -- writes a 24-bit BMP, whole or row by row from the top, byte for byte as SDL 1.2's SDL_SaveBMP would.
#ifndef WENDRAKE_SUPPORT_GBITMAPWRITER_H
#define WENDRAKE_SUPPORT_GBITMAPWRITER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Uncompressed, 24 bits a pixel, bottom-up, rows padded to 4 bytes with
// zeros, a 54-byte header without a resolution. Rows go out as they come, so
// an image far larger than memory (a 64 x 64 map world is 40960 pixels
// square) is never held whole. The same bytes on every machine: no byte order
// or library decides them.
class GBitmapWriter {
public:
    GBitmapWriter() = default;
    ~GBitmapWriter();
    GBitmapWriter(const GBitmapWriter&) = delete;
    GBitmapWriter& operator=(const GBitmapWriter&) = delete;

    // Whether a width x height image fits a BMP's 32-bit sizes.
    static bool Fits(int width, int height);

    // The whole image at once: width x height colours 0xRRGGBB, row-major
    // from the top. False when it cannot be written (nothing is said why).
    static bool Save(const std::string& file, int width, int height, const std::vector<std::uint32_t>& rgb);

    // Start a width x height image (both at least 1); false (see Error) on failure.
    bool Open(const std::string& file, int width, int height);
    // The next row from the top: width pixels of 3 bytes, red, green, blue.
    bool WriteRow(const std::uint8_t* rgb);
    // Finish the file; false when anything went wrong on the way, or when
    // fewer rows came than the image has.
    bool Close();

    const std::string& Error() const { return Message; }

private:
    bool Fail(const std::string& message);

    std::FILE* FileHandle = nullptr;
    int Width = 0;   ///< pixels
    int Height = 0;  ///< pixels
    int RowsWritten = 0;
    std::vector<std::uint8_t> Row;  ///< one row as the file holds it
    std::string Message;
};

#endif
