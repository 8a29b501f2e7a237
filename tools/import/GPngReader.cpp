// GPngReader.cpp -- libpng's reader on a PNG in memory, its errors and warnings kept as text, with the transformations that give 8-bit RGBA.
#include "tools/import/GPngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// libpng's messages are kept for the refusal instead of going to stderr.
struct PngReading {
    const unsigned char* Data = nullptr;
    size_t Size = 0;
    size_t At = 0;
    char Message[160] = "";
};

void PngFailed(png_structp png, png_const_charp message) {
    auto* R = static_cast<PngReading*>(png_get_error_ptr(png));
    std::snprintf(R->Message, sizeof R->Message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t bytes) {
    auto* R = static_cast<PngReading*>(png_get_io_ptr(png));
    if (bytes > R->Size - R->At) png_error(png, "cut short");
    std::memcpy(out, R->Data + R->At, bytes);
    R->At += bytes;
}

}  // namespace

// Nothing in this function may need a destructor: libpng leaves it by longjmp.
bool GPngReader::Read(const std::string& bytes, SDL_Surface* image, std::string& why) {
    PngReading Reading;
    Reading.Data = reinterpret_cast<const unsigned char*>(bytes.data());
    Reading.Size = bytes.size();
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Reading, PngFailed, PngWarned);
    png_infop Info = Png != nullptr ? png_create_info_struct(Png) : nullptr;
    if (Info == nullptr) {
        png_destroy_read_struct(&Png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        why = Reading.Message;
        return false;
    }
    png_set_read_fn(Png, &Reading, PngRead);
    png_set_user_limits(Png, static_cast<png_uint_32>(image->w), static_cast<png_uint_32>(image->h));
    png_read_info(Png, Info);
    if (png_get_image_width(Png, Info) != static_cast<png_uint_32>(image->w) ||
        png_get_image_height(Png, Info) != static_cast<png_uint_32>(image->h)) {
        png_error(Png, "its size is not its header's");
    }
    png_set_strip_16(Png);
    png_set_packing(Png);
    png_set_expand(Png);
    png_set_gray_to_rgb(Png);
    png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
    const int Passes = png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    if (png_get_rowbytes(Png, Info) != static_cast<png_size_t>(image->w) * 4) png_error(Png, "an unexpected pixel layout");
    for (int Pass = 0; Pass < Passes; Pass++) {
        for (int Y = 0; Y < image->h; Y++) png_read_row(Png, static_cast<png_bytep>(image->pixels) + Y * image->pitch, nullptr);
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    return true;
}
