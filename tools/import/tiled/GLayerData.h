// GLayerData.h -- a tile layer's cells from the text Tiled saves them as: CSV, or base64 plain or compressed with zlib, gzip or zstd.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GLAYERDATA_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GLAYERDATA_H

#include <cstdint>
#include <memory>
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

    // A tile layer's data kept as its file holds it (base64 or CSV text,
    // however compressed), or as ids where the file's own form is parsed
    // already (a JSON list, XML <tile> elements), so that a layer is decoded
    // only while it is used: the builder decodes, stacks and forgets each in
    // turn, and its memory is one layer's. Decode gives what the reader got
    // when it first decoded the data, which it refuses then, if ever.
    class Kept {
    public:
        static std::shared_ptr<const Kept> Text(std::string text, std::string encoding, std::string compression, long long cells,
                                                std::string file, std::string layer);
        static std::shared_ptr<const Kept> Ids(std::vector<std::uint32_t> ids);

        std::vector<std::uint32_t> Decode() const;

    private:
        std::string Data, Encoding, Compression, File, Layer;
        long long Cells = 0;
        std::vector<std::uint32_t> Given;
        bool IsIds = false;
    };
};

#endif
