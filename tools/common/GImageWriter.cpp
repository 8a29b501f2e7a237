// GImageWriter.cpp -- PNG through libpng; BMP through the shared 24-bit writer.
#include "tools/common/GImageWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "platform/GFile.h"
#include "support/GFiles.h"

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

bool GImageWriter::Writes(const std::string& file) {
    return GFiles::HasExtension(file, ".bmp") || GFiles::HasExtension(file, ".png");
}

bool GImageWriter::Open(const std::string& file, int width, int height) {
    if (!Writes(file)) return Fail("cannot write " + file + ": the image is written as a PNG (.png) or a BMP (.bmp)");
    Bmp = GFiles::HasExtension(file, ".bmp");
    if (Bmp) {
        if (!GBitmapWriter::Fits(width, height)) {
            Bmp = false;
            return Fail("the image is too large for a BMP file; write a PNG instead");
        }
        return BmpOut.Open(file, width, height);
    }
    Height = height;
    FileHandle = GFile::OpenForWriting(file.c_str(), "wb");
    if (FileHandle == nullptr) return Fail("cannot write " + file + ": " + std::strerror(errno));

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

bool GImageWriter::WriteRow(const std::uint8_t* rgb) {
    if (Bmp) return BmpOut.WriteRow(rgb);
    if (FileHandle == nullptr || !Message.empty()) return false;
    if (RowsWritten >= Height) return Fail("more rows than the image has");
    png_structp P = static_cast<png_structp>(Png);
    if (setjmp(png_jmpbuf(P))) return Fail("libpng could not write a row");
    png_write_row(P, const_cast<png_bytep>(rgb));
    RowsWritten++;
    return true;
}

bool GImageWriter::Close() {
    if (Bmp) return BmpOut.Close();
    if (FileHandle == nullptr) return false;
    if (Message.empty() && RowsWritten != Height) Fail("the image was left unfinished");
    if (Message.empty()) {
        png_structp P = static_cast<png_structp>(Png);
        if (setjmp(png_jmpbuf(P))) return Fail("libpng could not finish the file");
        png_write_end(P, nullptr);
    }
    const bool Closed = std::fclose(FileHandle) == 0;
    FileHandle = nullptr;
    if (!Closed) Fail("cannot finish writing the file");
    return Message.empty();
}
