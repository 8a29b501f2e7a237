// GLayerData.h -- a tile layer's cells from the text Tiled saves them as: CSV, or base64 plain or compressed with zlib, gzip or zstd.
#ifndef WENDRAKE_TOOLS_IMPORT_GLAYERDATA_H
#define WENDRAKE_TOOLS_IMPORT_GLAYERDATA_H

#include <cstdint>
#include <string>
#include <vector>

// Every failure is a GToolError naming `file` and starting with the layer's
// name. The cells come back as read; whether there are as many as the layer
// needs is for the caller to say, except that compressed data is never
// inflated beyond `cells` ids (and a little more, to tell that it holds more):
// what a layer can decompress to is bounded by its width x height, however
// small its compressed text.
class GLayerData {
public:
    // `encoding` is "csv" or "base64"; `compression` "", "zlib", "gzip" or "zstd".
    static std::vector<std::uint32_t> Decode(const std::string& text, const std::string& encoding,
                                             const std::string& compression, long long cells,
                                             const std::string& file, const std::string& layer);

    // Tiled's CSV: ids separated by commas, with line breaks after each row.
    static std::vector<std::uint32_t> Csv(const std::string& text, long long cells, const std::string& file,
                                          const std::string& layer);

    // The bytes that base64 `text` holds (whitespace between its characters
    // is allowed, as Tiled writes line breaks into it); false when it is not
    // base64. Decoding stops once `bytes` holds more than `limit`, the rest
    // unread.
    static bool Base64(const std::string& text, std::string& bytes, size_t limit = static_cast<size_t>(-1));

    // The message for layer data in an encoding the importer does not read.
    static std::string Refusal(const std::string& layer, const std::string& encoding, const std::string& compression);
};

#endif
