// GPngFile.h -- writes an RGBA picture as a PNG file, byte for byte the same on every run and every machine.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GPNGFILE_H
#define WENDRAKE_TOOLS_WORLDGEN_GPNGFILE_H

#include <cstdint>
#include <string>
#include <vector>

// The image data is compressed by a small deflate encoder of our own (fixed
// codes, greedy matching) rather than a compression library, so that no
// library's version can change a byte of the output.
class GPngFile {
public:
    // `pixels` holds width x height colours, row-major, as 0xAARRGGBB.
    static bool Save(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
    // The same file's bytes.
    static std::string Encode(int width, int height, const std::vector<uint32_t>& pixels);
};

#endif
