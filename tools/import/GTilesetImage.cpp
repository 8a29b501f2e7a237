// GTilesetImage.cpp -- PNG and BMP headers read by hand, other formats named by their magic bytes, and each decoder called on the checked bytes.
#include "tools/import/GTilesetImage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/import/GPngReader.h"
#include "support/GToolError.h"

namespace {

const char* const ReadsOnly = "; the importer reads PNG and BMP images only: save it as PNG";

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t Little(const unsigned char* p, int bytes) {
    std::uint32_t V = 0;
    for (int I = bytes - 1; I >= 0; I--) V = (V << 8) | p[I];
    return V;
}

bool StartsWith(const std::string& bytes, size_t at, const char* magic, size_t length) {
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
}

std::string Pixels(long long w, long long h) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

}  // namespace

std::string GTilesetImage::OtherFormat(const std::string& b) {
    struct Magic {
        size_t At;
        const char* Bytes;
        size_t Length;
        const char* Name;
    };
    static const Magic Table[] = {
        {0, "GIF8", 4, "GIF"},
        {0, "\xFF\xD8\xFF", 3, "JPEG"},
        {0, "II*\0", 4, "TIFF"},
        {0, "MM\0*", 4, "TIFF"},
        {8, "WEBP", 4, "WebP"},
        {0, "gimp xcf", 8, "XCF (GIMP)"},
        {0, "/* XPM */", 9, "XPM"},
        {8, "ILBM", 4, "IFF ILBM"},
        {8, "PBM ", 4, "IFF PBM"},
        {0, "P7 332", 6, "XV thumbnail"},
        {0, "\0\0\1\0", 4, "ICO"},
        {0, "\0\0\2\0", 4, "CUR"},
        {0, "qoif", 4, "QOI"},
        {4, "ftyp", 4, "ISO media (AVIF, HEIF)"},
        {0, "\xFF\x0A", 2, "JPEG XL"},
        {0, "\0\0\0\x0CJXL ", 8, "JPEG XL"},
        {0, "8BPS", 4, "Photoshop"},
        {0, "<svg", 4, "SVG"},
        {0, "<?xml", 5, "XML"},
    };
    for (const Magic& M : Table) {
        if (StartsWith(b, M.At, M.Bytes, M.Length)) return M.Name;
    }
    if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && (b[2] == ' ' || b[2] == '\n' || b[2] == '\r' || b[2] == '\t')) {
        return "PNM";
    }
    if (b.size() >= 3 && b[0] == '\x0A' && static_cast<unsigned char>(b[1]) <= 5 && b[2] == '\x01') return "PCX";
    return "";
}

GTilesetImage::Header GTilesetImage::Look(const std::string& bytes, const std::string& file, const std::string& whose) {
    const auto* B = reinterpret_cast<const unsigned char*>(bytes.data());
    Header H;
    if (bytes.empty()) throw GToolError(file, whose + " is empty");
    if (StartsWith(bytes, 0, "\x89PNG\r\n\x1a\n", 8)) {
        // The first chunk is IHDR: its width and height, big-endian.
        if (bytes.size() < 24 || std::memcmp(B + 12, "IHDR", 4) != 0) {
            throw GToolError(file, whose + " is a PNG image cut short or damaged before its size");
        }
        H.Kind = Format::Png;
        H.Width = Big32(B + 16);
        H.Height = Big32(B + 20);
    } else if (StartsWith(bytes, 0, "BM", 2)) {
        // The header as the game's bitmap reader checks it (GSurface): one
        // it knows, a depth it decodes, a palette no larger than the depth
        // allows, and no more pixels than it reads.
        const std::uint32_t InfoSize = bytes.size() >= 18 ? Little(B + 14, 4) : 0;
        std::uint32_t Depth = 0, PaletteEntries = 0;
        if (InfoSize == 12 && bytes.size() >= 26) {
            H.Width = Little(B + 18, 2);
            H.Height = Little(B + 20, 2);
            Depth = Little(B + 24, 2);
        } else if (InfoSize >= 40 && bytes.size() >= 54) {
            H.Width = static_cast<std::int32_t>(Little(B + 18, 4));
            H.Height = static_cast<std::int32_t>(Little(B + 22, 4));
            Depth = Little(B + 28, 2);
            PaletteEntries = Little(B + 46, 4);
        } else {
            throw GToolError(file, whose + " is a BMP image cut short, or with a header the game does not read");
        }
        if (H.Height < 0) H.Height = -H.Height;  // rows stored top to bottom
        if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 15 && Depth != 16 && Depth != 24 && Depth != 32) {
            throw GToolError(file, whose + " is a BMP image of " + std::to_string(Depth) +
                                       " bits a pixel, which the game does not read: save it as PNG");
        }
        if (Depth <= 8 && PaletteEntries > (1u << Depth)) {
            throw GToolError(file, whose + " is a BMP image whose palette has more colours than its depth allows");
        }
        if (H.Width > 0 && H.Height > 0 && H.Width <= MaxWidth && H.Width * H.Height > GSurface::MaxBitmapPixels) {
            throw GToolError(file, whose + " is a BMP image of " + Pixels(H.Width, H.Height) + ", more than the game reads of a BMP (" +
                                       std::to_string(GSurface::MaxBitmapPixels) + " in all): save it as PNG");
        }
        H.Kind = Format::Bmp;
    } else {
        const std::string Other = OtherFormat(bytes);
        if (!Other.empty()) throw GToolError(file, whose + " is in " + Other + " format" + ReadsOnly);
        throw GToolError(file, whose + " is neither a PNG nor a BMP image" + ReadsOnly);
    }
    if (H.Width <= 0 || H.Height <= 0) throw GToolError(file, whose + " is " + Pixels(H.Width, H.Height) + ": no image");
    if (H.Width > MaxWidth) {
        throw GToolError(file, whose + " is " + Pixels(H.Width, H.Height) + ": too wide; the importer reads images at most " +
                                   std::to_string(MaxWidth) + " pixels wide (SDL 1.2 holds rows of at most 65535 bytes)");
    }
    if (H.Width * H.Height > MaxPixels) {
        throw GToolError(file, whose + " is " + Pixels(H.Width, H.Height) + ", more than the importer reads (" +
                                   std::to_string(MaxPixels) + " in all)");
    }
    return H;
}

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

SDL_Surface* DecodePng(const std::string& bytes, const GTilesetImage::Header& h, std::string& why) {
    // The bytes in memory are red, green, blue, alpha, whatever the machine.
    const bool Little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> Image(SDL_CreateRGBSurface(
        SDL_SWSURFACE, static_cast<int>(h.Width), static_cast<int>(h.Height), 32, Little ? 0x000000FFu : 0xFF000000u,
        Little ? 0x0000FF00u : 0x00FF0000u, Little ? 0x00FF0000u : 0x0000FF00u, Little ? 0xFF000000u : 0x000000FFu));
    if (!Image) {
        why = SDL_GetError();
        return nullptr;
    }
    return GPngReader::Read(bytes, Image.get(), why) ? Image.release() : nullptr;
}

}  // namespace

unsigned long long GTilesetImage::MostBytes(const Header& h) {
    // 8 bytes a pixel and one a row: a 16-bit RGBA PNG's rows, twice over
    // (deflate's stored blocks and one-byte chunks add far less), or every
    // pixel of a run-length BMP a run of its own; and 16 MB for the rest (a
    // palette, colour masks, text chunks, a gap before a BMP's pixels).
    return 16ULL * 1024 * 1024 + 2ULL * static_cast<unsigned long long>(h.Width * 8 + 1) * static_cast<unsigned long long>(h.Height);
}

SDL_Surface* GTilesetImage::Decode(const std::string& bytes, const std::string& file, const std::string& whose, bool cut) {
    const Header H = Look(bytes, file, whose);
    SDL_Surface* Image = nullptr;
    std::string Why;
    if (H.Kind == Format::Png) {
        Image = DecodePng(bytes, H, Why);
    } else {
        // The game's own reader, on the bytes in memory: GTiledFiles never
        // gives more than a gigabyte, well within an int.
        SDL_RWops* Source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_ClearError();
        Image = GSurface::ReadBitmap(Source);
        if (Source != nullptr) SDL_RWclose(Source);
        if (Image == nullptr) Why = *SDL_GetError() != '\0' ? SDL_GetError() : "the game's bitmap reader refuses it";
    }
    const std::string Kind = H.Kind == Format::Png ? "PNG" : "BMP";
    if (Image == nullptr) {
        if (Why.find("Out of memory") != std::string::npos || Why.find("out of memory") != std::string::npos) {
            throw GToolError(file, "out of memory decoding " + whose + " (" + Pixels(H.Width, H.Height) + ")");
        }
        if (cut) {
            throw GToolError(file, whose + " is a " + Kind + " image that does not decode within the " + std::to_string(bytes.size()) +
                                       " bytes an image of " + Pixels(H.Width, H.Height) +
                                       " can need; the rest of the file is not read (" + Why + ")");
        }
        throw GToolError(file, whose + " is a " + Kind + " image that does not decode (" + Why + ")");
    }
    if (Image->w != H.Width || Image->h != H.Height || Image->format->BytesPerPixel < 1 || Image->format->BytesPerPixel > 4 ||
        (Image->format->BitsPerPixel <= 8 && Image->format->palette == nullptr)) {
        SDL_FreeSurface(Image);
        throw GToolError(file, whose + " is a " + Kind + " image that decodes to something other than its header says");
    }
    return Image;
}
