// GImageWriter.cpp -- PNG through libpng, BMP by hand (SDL's own BMP writer needs the whole image in one surface).
#include "GImageWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t I = 0; I < tail.size(); I++) {
        const char C = s[s.size() - tail.size() + I];
        if (std::tolower(static_cast<unsigned char>(C)) != tail[I]) return false;
    }
    return true;
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = v & 255;
    p[1] = (v >> 8) & 255;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// BMP rows are 4-byte aligned.
long long BmpStride(int width) { return (static_cast<long long>(width) * 3 + 3) / 4 * 4; }
constexpr long long BmpHeaderBytes = 54;

}  // namespace

GImageWriter::~GImageWriter() {
    if (Png != nullptr) {
        png_structp P = static_cast<png_structp>(Png);
        png_infop I = static_cast<png_infop>(PngInfo);
        png_destroy_write_struct(&P, &I);
    }
    if (FileHandle != nullptr) std::fclose(FileHandle);
}

bool GImageWriter::Fail(const std::string& message) {
    if (Message.empty()) Message = message;
    return false;
}

bool GImageWriter::Open(const std::string& file, int width, int height) {
    Width = width;
    Height = height;
    Bmp = EndsWith(file, ".bmp");
    if (Bmp && BmpHeaderBytes + BmpStride(width) * height > 0xFFFFFFFFLL) {
        return Fail("the image is too large for a BMP file; write a PNG instead");
    }
    FileHandle = std::fopen(file.c_str(), "wb");
    if (FileHandle == nullptr) return Fail("cannot write " + file + ": " + std::strerror(errno));
    if (Bmp) return WriteBmpHeader();

    png_structp P = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (P == nullptr) return Fail("libpng could not start");
    png_infop I = png_create_info_struct(P);
    Png = P;
    PngInfo = I;
    if (I == nullptr) return Fail("libpng could not start");
    if (setjmp(png_jmpbuf(P))) return Fail("libpng could not write " + file);
    png_init_io(P, FileHandle);
    png_set_IHDR(P, I, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(P, I);
    return true;
}

// 24-bit, bottom-up as BMP readers expect: each row is written at its own
// place in the file, so rows can still come top to bottom.
bool GImageWriter::WriteBmpHeader() {
    const long long Stride = BmpStride(Width);
    const long long PixelBytes = Stride * Height;
    std::uint8_t Header[BmpHeaderBytes] = {'B', 'M'};
    Put32(Header + 2, static_cast<std::uint32_t>(BmpHeaderBytes + PixelBytes));
    Put32(Header + 10, BmpHeaderBytes);
    Put32(Header + 14, 40);  // the size of the info header that follows
    Put32(Header + 18, static_cast<std::uint32_t>(Width));
    Put32(Header + 22, static_cast<std::uint32_t>(Height));
    Put16(Header + 26, 1);   // one colour plane
    Put16(Header + 28, 24);  // bits per pixel
    Put32(Header + 34, static_cast<std::uint32_t>(PixelBytes));
    Put32(Header + 38, 2835);  // 72 dots per inch, in dots per metre
    Put32(Header + 42, 2835);
    if (std::fwrite(Header, 1, sizeof Header, FileHandle) != sizeof Header) return Fail("cannot write the BMP header");
    return true;
}

bool GImageWriter::WriteRow(const std::uint8_t* rgb) {
    if (FileHandle == nullptr || !Message.empty()) return false;
    if (RowsWritten >= Height) return Fail("more rows than the image has");
    if (Bmp) {
        const long long Stride = BmpStride(Width);
        std::vector<std::uint8_t> Row(static_cast<size_t>(Stride), 0);
        for (int X = 0; X < Width; X++) {  // BMP keeps blue, green, red
            Row[X * 3] = rgb[X * 3 + 2];
            Row[X * 3 + 1] = rgb[X * 3 + 1];
            Row[X * 3 + 2] = rgb[X * 3];
        }
        const long long At = BmpHeaderBytes + Stride * (Height - 1 - RowsWritten);
        if (fseeko(FileHandle, static_cast<off_t>(At), SEEK_SET) != 0 ||
            std::fwrite(Row.data(), 1, Row.size(), FileHandle) != Row.size()) {
            return Fail("cannot write the BMP rows");
        }
    } else {
        png_structp P = static_cast<png_structp>(Png);
        if (setjmp(png_jmpbuf(P))) return Fail("libpng could not write a row");
        png_write_row(P, const_cast<png_bytep>(rgb));
    }
    RowsWritten++;
    return true;
}

bool GImageWriter::Close() {
    if (FileHandle == nullptr) return false;
    if (Message.empty() && RowsWritten != Height) Fail("the image was left unfinished");
    if (!Bmp && Message.empty()) {
        png_structp P = static_cast<png_structp>(Png);
        if (setjmp(png_jmpbuf(P))) return Fail("libpng could not finish the file");
        png_write_end(P, nullptr);
    }
    const bool Closed = std::fclose(FileHandle) == 0;
    FileHandle = nullptr;
    if (!Closed) Fail("cannot finish writing the file");
    return Message.empty();
}
