// GBitmapWriter.cpp -- the 24-bit BMP layout, written by hand.
#include "support/GBitmapWriter.h"

#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include "platform/GFile.h"

namespace {

// The 14-byte file header and the 40-byte info header; the pixels start right after them. It is a
// long long so that sizes and offsets built on it are worked out in 64 bits.
constexpr long long HeaderBytes = 54;

// The low byte goes first whatever the machine's own byte order: 0x1234 is stored as 34 12.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = v & 255;
    p[1] = (v >> 8) & 255;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// The bytes a row takes in the file, rounded up to a multiple of 4: width 5 gives 15 bytes, and 18
// / 4 * 4 makes 16; width 4 gives 12 and stays 12.
long long Stride(int width) { return (static_cast<long long>(width) * 3 + 3) / 4 * 4; }

}  // namespace

// Reached with the file still open when Close was not called; whatever was written so far stays on
// disk.
GBitmapWriter::~GBitmapWriter() {
    if (FileHandle != nullptr) std::fclose(FileHandle);
}

bool GBitmapWriter::Fits(int width, int height) {
    // The header keeps the whole file's size in 32 bits: 30000 x 30000 needs about 2.7 billion
    // bytes and fits, 40000 x 40000 needs 4.8 billion and does not.
    return width > 0 && height > 0 && HeaderBytes + Stride(width) * height <= 0xFFFFFFFFLL;
}

bool GBitmapWriter::Fail(const std::string& message) {
    // The first failure is the one kept. A message that is not empty also marks the writer as
    // failed: WriteRow then refuses rows and Close returns false.
    if (Message.empty()) Message = message;
    return false;
}

bool GBitmapWriter::Open(const std::string& file, int width, int height) {
    if (!Fits(width, height)) return Fail("the image is too large for a BMP file");
    Width = width;
    Height = height;
    FileHandle = GFile::OpenForWriting(file.c_str(), "wb");
    if (FileHandle == nullptr) return Fail("cannot write " + file + ": " + std::strerror(errno));

    const long long PixelBytes = Stride(Width) * Height;
    std::uint8_t Header[HeaderBytes] = {'B', 'M'};
    Put32(Header + 2, static_cast<std::uint32_t>(HeaderBytes + PixelBytes));
    Put32(Header + 10, HeaderBytes);
    Put32(Header + 14, 40);  // the size of the info header that follows
    Put32(Header + 18, static_cast<std::uint32_t>(Width));
    Put32(Header + 22, static_cast<std::uint32_t>(Height));
    Put16(Header + 26, 1);   // one colour plane
    Put16(Header + 28, 24);  // bits per pixel; no compression, resolution or palette
    Put32(Header + 34, static_cast<std::uint32_t>(PixelBytes));
    if (std::fwrite(Header, 1, sizeof Header, FileHandle) != sizeof Header) return Fail("cannot write the BMP header");
    // Zeroed once here: WriteRow overwrites just the first Width * 3 bytes, so the padding at the
    // end stays zero for each row.
    Row.assign(static_cast<size_t>(Stride(Width)), 0);
    return true;
}

// Each row goes to its own place in the file, so that rows can come top to
// bottom while the file keeps them bottom-up.
bool GBitmapWriter::WriteRow(const std::uint8_t* rgb) {
    if (FileHandle == nullptr || !Message.empty()) return false;
    if (RowsWritten >= Height) return Fail("more rows than the image has");
    for (int X = 0; X < Width; X++) {  // BMP keeps blue, green, red
        Row[X * 3] = rgb[X * 3 + 2];
        Row[X * 3 + 1] = rgb[X * 3 + 1];
        Row[X * 3 + 2] = rgb[X * 3];
    }
    // For a 5 x 3 image (stride 16) the rows go to offsets 86, 70 and 54: the top row ends the
    // file.
    const long long At = HeaderBytes + Stride(Width) * (Height - 1 - RowsWritten);
    if (fseeko(FileHandle, static_cast<off_t>(At), SEEK_SET) != 0 ||
        std::fwrite(Row.data(), 1, Row.size(), FileHandle) != Row.size()) {
        return Fail("cannot write the BMP rows");
    }
    RowsWritten++;
    return true;
}

bool GBitmapWriter::Close() {
    if (FileHandle == nullptr) return false;
    if (Message.empty() && RowsWritten != Height) Fail("the image was left unfinished");
    // fclose writes out what is still buffered, so a full disk may show up only here. The handle
    // is cleared even on failure, since the destructor must not close it again.
    const bool Closed = std::fclose(FileHandle) == 0;
    FileHandle = nullptr;
    if (!Closed) Fail("cannot finish writing the file");
    return Message.empty();
}

bool GBitmapWriter::Save(const std::string& file, int width, int height, const std::vector<std::uint32_t>& rgb) {
    if (rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    // On an early return below, the destructor closes the file.
    GBitmapWriter Out;
    if (!Out.Open(file, width, height)) return false;
    std::vector<std::uint8_t> Row(static_cast<size_t>(width) * 3);
    for (int Y = 0; Y < height; Y++) {
        for (int X = 0; X < width; X++) {
            const std::uint32_t C = rgb[static_cast<size_t>(Y) * width + X];
            Row[X * 3] = (C >> 16) & 255;
            Row[X * 3 + 1] = (C >> 8) & 255;
            Row[X * 3 + 2] = C & 255;
        }
        if (!Out.WriteRow(Row.data())) return false;
    }
    return Out.Close();
}
