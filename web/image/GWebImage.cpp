// GWebImage.cpp -- PNG and BMP tileset images for the browser build, and SDL_image's two loading calls on top of them.
#include "web/image/GWebImage.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "web/image/SDL_image.h"

namespace {

// libpng reads from the bytes in memory.
struct PngSource {
    const std::string* Bytes;
    size_t At;
};

void ReadPng(png_structp png, png_bytep out, png_size_t length) {
    auto* Source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (Source->At + length > Source->Bytes->size()) png_error(png, "the file is cut short");
    std::memcpy(out, Source->Bytes->data() + Source->At, length);
    Source->At += length;
}

// libpng's errors end the decode (longjmp) with its message kept.
void PngError(png_structp png, png_const_charp message) {
    SDL_SetError("Error reading the PNG file: %s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// The whole of an SDL_RWops, at most INT_MAX bytes.
bool ReadAll(SDL_RWops* src, std::string& bytes) {
    char Chunk[65536];
    for (;;) {
        const int Got = SDL_RWread(src, Chunk, 1, sizeof Chunk);
        if (Got <= 0) return true;
        if (bytes.size() + static_cast<size_t>(Got) > static_cast<size_t>(INT_MAX)) return false;
        bytes.append(Chunk, static_cast<size_t>(Got));
    }
}

}  // namespace

SDL_Surface* GWebImage::Decode(const std::string& bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' && bytes.size() <= static_cast<size_t>(INT_MAX)) {
        return SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
    SDL_SetError("Unsupported image format");
    return nullptr;
}

SDL_Surface* GWebImage::DecodePng(const std::string& bytes) {
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (Png == nullptr) {
        SDL_SetError("Couldn't allocate memory for PNG file");
        return nullptr;
    }
    png_infop Info = png_create_info_struct(Png);
    // Declared before setjmp, so that a longjmp leaves them as they were set.
    SDL_Surface* volatile Surface = nullptr;
    std::vector<png_bytep> Rows;
    PngSource Source{&bytes, 0};
    if (Info == nullptr || setjmp(png_jmpbuf(Png))) {
        if (Info == nullptr) SDL_SetError("Couldn't create image information for PNG file");
        if (Surface != nullptr) SDL_FreeSurface(Surface);
        png_destroy_read_struct(&Png, Info != nullptr ? &Info : nullptr, nullptr);
        return nullptr;
    }
    png_set_read_fn(Png, &Source, ReadPng);
    png_read_info(Png, Info);
    png_uint_32 Width = 0, Height = 0;
    int Depth = 0, Colour = 0;
    png_get_IHDR(Png, Info, &Width, &Height, &Depth, &Colour, nullptr, nullptr, nullptr);
    // Every kind of PNG to 8-bit RGBA: the same values SDL_image reads.
    png_set_strip_16(Png);
    png_set_packing(Png);
    if (Colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
    if (Colour == PNG_COLOR_TYPE_GRAY && Depth < 8) png_set_expand_gray_1_2_4_to_8(Png);
    if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
    if (Colour == PNG_COLOR_TYPE_GRAY || Colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
    png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    if (Width > static_cast<png_uint_32>(INT_MAX / 4) || Height > static_cast<png_uint_32>(INT_MAX)) {
        png_error(Png, "the image is too large");
    }
    // R, G, B, A bytes in memory order (little-endian masks).
    Surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(Width), static_cast<int>(Height), 32, 0x000000FF,
                                   0x0000FF00, 0x00FF0000, 0xFF000000);
    if (Surface == nullptr) png_error(Png, "out of memory");
    Rows.resize(Height);
    for (png_uint_32 Y = 0; Y < Height; Y++) Rows[Y] = static_cast<png_bytep>(Surface->pixels) + Y * Surface->pitch;
    png_read_image(Png, Rows.data());
    png_read_end(Png, nullptr);
    png_destroy_read_struct(&Png, &Info, nullptr);
    return Surface;
}

extern "C" SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, char* /*type*/) {
    if (src == nullptr) return nullptr;  // SDL_RWFromFile said why
    std::string Bytes;
    const bool Whole = ReadAll(src, Bytes);
    if (freesrc) SDL_RWclose(src);
    if (!Whole) {
        SDL_SetError("the image is too large to decode");
        return nullptr;
    }
    return GWebImage::Decode(Bytes);
}

extern "C" SDL_Surface* IMG_Load(const char* file) {
    const char* Extension = std::strrchr(file, '.');
    return IMG_LoadTyped_RW(SDL_RWFromFile(file, "rb"), 1, const_cast<char*>(Extension != nullptr ? Extension + 1 : nullptr));
}
