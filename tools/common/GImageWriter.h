// GImageWriter.h -- writes an RGB image row by row, top to bottom, as PNG (through libpng) or BMP.
#ifndef WENDRAKE_TOOLS_COMMON_GIMAGEWRITER_H
#define WENDRAKE_TOOLS_COMMON_GIMAGEWRITER_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/GBitmapWriter.h"

// Rows go out as they come, so an image far larger than memory (a 64 x 64
// map world is 40960 pixels square) never has to be held whole. A file name
// ending in ".bmp" gives a 24-bit BMP, one ending in ".png" a PNG (either in
// any case); other names are refused.
class GImageWriter {
public:
    GImageWriter() = default;
    ~GImageWriter();
    GImageWriter(const GImageWriter&) = delete;
    GImageWriter& operator=(const GImageWriter&) = delete;

    // Whether `file` names a kind of image this writes.
    static bool Writes(const std::string& file);

    // Start an image of width x height pixels; false (see Error) on failure.
    bool Open(const std::string& file, int width, int height);
    // The next row: width pixels of 3 bytes, red, green, blue.
    bool WriteRow(const std::uint8_t* rgb);
    // Finish the file; false when anything went wrong on the way.
    bool Close();

    const std::string& Error() const { return Bmp ? BmpOut.Error() : Message; }

private:
    bool Fail(const std::string& message);

    bool Bmp = false;
    GBitmapWriter BmpOut;             ///< the BMP, when the name asks for one
    std::FILE* FileHandle = nullptr;  ///< the PNG
    int Height = 0;
    int RowsWritten = 0;
    void* Png = nullptr;      ///< libpng's write structure (png_structp)
    void* PngInfo = nullptr;  ///< libpng's info structure (png_infop)
    std::string Message;
};

#endif
