// GLayerData.cpp -- CSV, base64, and zlib / gzip (through zlib) and zstd (through libzstd) layer data, bounded by the layer's size.
#include "tools/import/tiled/GLayerData.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "tools/import/tiled/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& layer, const std::string& what) {
    throw GToolError(file, "layer " + GWords::Quoted(layer) + ": " + what);
}

// Little-endian 32-bit ids, as Tiled lays them out before any compression;
// at most one more than the layer's `cells`, enough to say it holds too many.
std::vector<std::uint32_t> Ids(const std::string& bytes, long long cells, const std::string& file, const std::string& layer) {
    if (bytes.size() % 4 != 0) {
        Fail(file, layer, "its data is " + std::to_string(bytes.size()) + " bytes, not a whole number of 4-byte tile ids");
    }
    std::vector<std::uint32_t> Gids(std::min(bytes.size() / 4, static_cast<size_t>(cells) + 1));
    for (size_t I = 0; I < Gids.size(); I++) {
        const auto* B = reinterpret_cast<const unsigned char*>(bytes.data()) + I * 4;
        Gids[I] = std::uint32_t(B[0]) | (std::uint32_t(B[1]) << 8) | (std::uint32_t(B[2]) << 16) | (std::uint32_t(B[3]) << 24);
    }
    return Gids;
}

// At most `limit` bytes of output: one more than the layer's ids need, so
// that data holding more is told apart from data holding exactly enough.
std::string Inflate(const std::string& in, size_t limit, const std::string& what, const std::string& file,
                    const std::string& layer) {
    z_stream Stream{};
    // 32 + 15: a zlib or a gzip header, whichever the data starts with.
    if (inflateInit2(&Stream, 32 + MAX_WBITS) != Z_OK) Fail(file, layer, "cannot start zlib");
    std::string Out(limit, '\0');
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    Stream.avail_in = static_cast<uInt>(in.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = static_cast<uInt>(Out.size());
    std::string Problem;
    while (true) {
        const int Result = inflate(&Stream, Z_NO_FLUSH);
        if (Result == Z_STREAM_END) {
            // gzip allows several members one after the other (what
            // concatenated .gz files are): each is read on in turn.
            const bool AnotherMember = Stream.avail_in >= 2 && Stream.next_in[0] == 0x1F && Stream.next_in[1] == 0x8B;
            if (!AnotherMember || Stream.avail_out == 0) break;
            if (inflateReset(&Stream) != Z_OK) Fail(file, layer, "cannot start zlib");
            continue;
        }
        if (Result != Z_OK && Result != Z_BUF_ERROR) {
            Problem = "damaged";
            if (Stream.msg != nullptr) Problem += std::string(" (") + Stream.msg + ")";
            break;
        }
        if (Stream.avail_out == 0) break;  // more than the layer needs: the caller says so
        if (Stream.avail_in == 0 || Result == Z_BUF_ERROR) {
            Problem = "cut short";
            break;
        }
    }
    Out.resize(Out.size() - Stream.avail_out);
    inflateEnd(&Stream);
    if (!Problem.empty()) Fail(file, layer, "its " + what + " data is " + Problem);
    return Out;
}

struct ZstdFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

std::string Unzstd(const std::string& in, size_t limit, const std::string& file, const std::string& layer) {
    std::unique_ptr<ZSTD_DCtx, ZstdFree> Context(ZSTD_createDCtx());
    if (!Context) Fail(file, layer, "cannot start zstd");
    // A window of 32 MiB covers the largest layer (2560 x 2560 ids, 26 MB);
    // a frame asking for more memory than that is refused.
    ZSTD_DCtx_setParameter(Context.get(), ZSTD_d_windowLogMax, 25);
    std::string Out(limit, '\0');
    ZSTD_inBuffer In{in.data(), in.size(), 0};
    ZSTD_outBuffer Buffer{Out.data(), Out.size(), 0};
    size_t Left = 1;
    while (Buffer.pos < Buffer.size) {
        Left = ZSTD_decompressStream(Context.get(), &Buffer, &In);
        if (ZSTD_isError(Left)) Fail(file, layer, std::string("its zstd data is damaged (") + ZSTD_getErrorName(Left) + ")");
        if (Left == 0 && In.pos == In.size) break;            // the last frame is whole
        if (In.pos == In.size && Buffer.pos < Buffer.size) {  // no more input, and the frame wants more
            if (Left != 0) Fail(file, layer, "its zstd data is cut short");
            break;
        }
    }
    Out.resize(Buffer.pos);
    return Out;
}

}  // namespace

std::string GLayerData::Refusal(const std::string& layer, const std::string& encoding, const std::string& compression) {
    std::string What = encoding;
    if (!compression.empty()) What += " with " + compression + " compression";
    return "layer " + GWords::Quoted(layer) + ": " + What +
           " is not read; save the map with Tile Layer Format CSV or Base64 (uncompressed, zlib, gzip or zstd) "
           "in Map Properties";
}

bool GLayerData::Base64(const std::string& text, std::string& bytes, size_t limit) {
    bytes.clear();
    bytes.reserve(std::min(text.size() / 4 * 3, limit));
    std::uint32_t Bits = 0;
    int Held = 0;     // bits in Bits
    int Padding = 0;  // '=' seen: only more '=' (and whitespace) may follow
    for (char C : text) {
        if (std::isspace(static_cast<unsigned char>(C))) continue;
        int Value = -1;
        if (C >= 'A' && C <= 'Z') Value = C - 'A';
        else if (C >= 'a' && C <= 'z') Value = C - 'a' + 26;
        else if (C >= '0' && C <= '9') Value = C - '0' + 52;
        else if (C == '+') Value = 62;
        else if (C == '/') Value = 63;
        else if (C == '=') {
            if (++Padding > 2) return false;
            continue;
        }
        if (Value < 0 || Padding > 0) return false;
        Bits = (Bits << 6) | static_cast<std::uint32_t>(Value);
        Held += 6;
        if (Held >= 8) {
            Held -= 8;
            bytes += static_cast<char>((Bits >> Held) & 0xFF);
            if (bytes.size() > limit) return true;
        }
    }
    // What is left must be the zero bits of a last, partial group.
    return Held < 6 && (Bits & ((1u << Held) - 1)) == 0;
}

std::vector<std::uint32_t> GLayerData::Csv(const std::string& text, long long cells, const std::string& file,
                                           const std::string& layer) {
    std::vector<std::uint32_t> Gids;
    size_t Start = text.find_first_not_of(" \t\r\n");
    if (Start == std::string::npos) return Gids;
    Start = 0;
    while (true) {
        const size_t Comma = text.find(',', Start);
        const std::string Cell = text.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start);
        long long Gid = 0;
        if (!GTiledValues::ParseWhole(Cell, Gid) || Gid < 0 || Gid > 0xFFFFFFFFLL) {
            Fail(file, layer, GWords::Quoted(GTiledValues::Shown(Cell)) + " is not a tile id");
        }
        Gids.push_back(static_cast<std::uint32_t>(Gid));
        // One more than the layer needs is enough to say it holds too many.
        if (static_cast<long long>(Gids.size()) > cells) break;
        if (Comma == std::string::npos) break;
        Start = Comma + 1;
    }
    return Gids;
}

std::vector<std::uint32_t> GLayerData::Decode(const std::string& text, const std::string& encoding,
                                              const std::string& compression, long long cells,
                                              const std::string& file, const std::string& layer) {
    if (encoding == "csv" && compression.empty()) return Csv(text, cells, file, layer);
    if (encoding != "base64" || (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd")) {
        throw GToolError(file, Refusal(layer, encoding, compression));
    }
    // Uncompressed, no more than one id more than the layer needs is decoded.
    const size_t Limit = static_cast<size_t>(cells) * 4 + 4;
    std::string Bytes;
    if (!Base64(text, Bytes, compression.empty() ? Limit : static_cast<size_t>(-1))) Fail(file, layer, "its data is not base64");
    if (compression.empty()) return Ids(Bytes.size() > Limit ? Bytes.substr(0, Limit) : Bytes, cells, file, layer);
    return Ids(compression == "zstd" ? Unzstd(Bytes, Limit, file, layer) : Inflate(Bytes, Limit, compression, file, layer),
               cells, file, layer);
}

std::shared_ptr<const GLayerData::Kept> GLayerData::Kept::Text(std::string text, std::string encoding, std::string compression,
                                                               long long cells, std::string file, std::string layer) {
    auto K = std::make_shared<Kept>();
    K->Data = std::move(text);
    K->Encoding = std::move(encoding);
    K->Compression = std::move(compression);
    K->Cells = cells;
    K->File = std::move(file);
    K->Layer = std::move(layer);
    return K;
}

std::shared_ptr<const GLayerData::Kept> GLayerData::Kept::Ids(std::vector<std::uint32_t> ids) {
    auto K = std::make_shared<Kept>();
    K->Given = std::move(ids);
    K->IsIds = true;
    return K;
}

std::vector<std::uint32_t> GLayerData::Kept::Decode() const {
    if (IsIds) return Given;
    return GLayerData::Decode(Data, Encoding, Compression, Cells, File, Layer);
}
