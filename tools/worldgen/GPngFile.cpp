// GPngFile.cpp -- a PNG file's chunks, its filtered rows, their deflate stream (our own fixed-code compressor) and the checksums.
#include "tools/worldgen/GPngFile.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "platform/GFile.h"

namespace {

uint32_t Crc32(const std::string& bytes) {
    uint32_t Crc = 0xFFFFFFFFu;
    for (unsigned char Byte : bytes) {
        Crc ^= Byte;
        for (int Bit = 0; Bit < 8; Bit++) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return Crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    uint32_t A = 1, B = 0;
    for (unsigned char Byte : bytes) {
        A = (A + Byte) % 65521u;
        B = (B + A) % 65521u;
    }
    return (B << 16) | A;
}

void PutBigEndian(std::string& out, uint32_t value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8) out += static_cast<char>((value >> Shift) & 255);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string Body = std::string(type, 4) + data;
    out += Body;
    PutBigEndian(out, Crc32(Body));
}

// Writes bits least significant first, as deflate wants them.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : Out(out) {}
    void Bits(uint32_t value, int count) {
        for (int I = 0; I < count; I++) {
            Byte |= static_cast<unsigned char>(((value >> I) & 1u) << Used);
            if (++Used == 8) Flush();
        }
    }
    // A Huffman code goes most significant bit first.
    void Code(uint32_t code, int length) {
        for (int I = length - 1; I >= 0; I--) Bits((code >> I) & 1u, 1);
    }
    void Flush() {
        if (Used == 0) return;
        Out += static_cast<char>(Byte);
        Byte = 0;
        Used = 0;
    }

private:
    std::string& Out;
    unsigned char Byte = 0;
    int Used = 0;
};

// Deflate's fixed literal/length code (RFC 1951, 3.2.6).
void PutSymbol(BitWriter& bits, int symbol) {
    if (symbol < 144) bits.Code(0x30u + static_cast<uint32_t>(symbol), 8);
    else if (symbol < 256) bits.Code(0x190u + static_cast<uint32_t>(symbol - 144), 9);
    else if (symbol < 280) bits.Code(static_cast<uint32_t>(symbol - 256), 7);
    else bits.Code(0xC0u + static_cast<uint32_t>(symbol - 280), 8);
}

constexpr int LengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DistanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, int length, int distance) {
    int L = 28;
    while (LengthBase[L] > length) L--;
    PutSymbol(bits, 257 + L);
    bits.Bits(static_cast<uint32_t>(length - LengthBase[L]), LengthExtra[L]);
    int D = 29;
    while (DistanceBase[D] > distance) D--;
    bits.Code(static_cast<uint32_t>(D), 5);
    bits.Bits(static_cast<uint32_t>(distance - DistanceBase[D]), DistanceExtra[D]);
}

// One deflate block with the fixed codes, greedy matching over a 32 KB
// window through hash chains of three-byte strings. Plain integer work, so
// the output depends only on the input; the icons are enlarged pixel art,
// whose repeats this shrinks to a few kilobytes.
std::string Deflate(const std::string& raw) {
    constexpr int Window = 32768, MaxLength = 258, MaxChain = 256, HashSize = 1 << 15;
    std::string Out;
    BitWriter Bits(Out);
    Bits.Bits(1, 1);  // the last block
    Bits.Bits(1, 2);  // fixed codes
    const int N = static_cast<int>(raw.size());
    const unsigned char* P = reinterpret_cast<const unsigned char*>(raw.data());
    std::vector<int> Head(HashSize, -1), Prev(static_cast<size_t>(N > 0 ? N : 1), -1);
    auto HashAt = [&](int i) { return ((P[i] << 10) ^ (P[i + 1] << 5) ^ P[i + 2]) & (HashSize - 1); };
    auto Insert = [&](int i) {
        if (i + 2 >= N) return;
        const int H = HashAt(i);
        Prev[static_cast<size_t>(i)] = Head[static_cast<size_t>(H)];
        Head[static_cast<size_t>(H)] = i;
    };
    int I = 0;
    while (I < N) {
        int Best = 0, BestDistance = 0;
        if (I + 2 < N) {
            int Candidate = Head[static_cast<size_t>(HashAt(I))];
            for (int Chain = 0; Candidate >= 0 && I - Candidate <= Window && Chain < MaxChain; Chain++) {
                const int Limit = std::min(MaxLength, N - I);
                int L = 0;
                while (L < Limit && P[Candidate + L] == P[I + L]) L++;
                if (L > Best) {
                    Best = L;
                    BestDistance = I - Candidate;
                    if (L == Limit) break;
                }
                Candidate = Prev[static_cast<size_t>(Candidate)];
            }
        }
        if (Best >= 3) {
            PutMatch(Bits, Best, BestDistance);
            for (int K = 0; K < Best; K++) Insert(I + K);
            I += Best;
        } else {
            PutSymbol(Bits, P[I]);
            Insert(I);
            I++;
        }
    }
    PutSymbol(Bits, 256);  // end of block
    Bits.Flush();
    return Out;
}

int Paeth(int a, int b, int c) {
    const int P = a + b - c, Pa = std::abs(P - a), Pb = std::abs(P - b), Pc = std::abs(P - c);
    if (Pa <= Pb && Pa <= Pc) return a;
    return Pb <= Pc ? b : c;
}

// Each row with the PNG filter (none, sub, up, average, Paeth) whose bytes,
// read as signed, add up to the least: the usual choice, and what lets the
// compressor see an enlarged picture's repeated rows and pixels.
std::string FilterRows(const std::string& rgba, int width, int height) {
    const int Stride = width * 4;
    std::string Out;
    std::string Zero(static_cast<size_t>(Stride), '\0');
    for (int Y = 0; Y < height; Y++) {
        const unsigned char* Row = reinterpret_cast<const unsigned char*>(rgba.data()) + static_cast<size_t>(Y) * Stride;
        const unsigned char* Up =
            reinterpret_cast<const unsigned char*>(Y > 0 ? rgba.data() + static_cast<size_t>(Y - 1) * Stride : Zero.data());
        std::string Best;
        long BestScore = -1;
        for (int Type = 0; Type < 5; Type++) {
            std::string Line(1, static_cast<char>(Type));
            long Score = 0;
            for (int X = 0; X < Stride; X++) {
                const int A = X >= 4 ? Row[X - 4] : 0, B = Up[X], C = X >= 4 ? Up[X - 4] : 0;
                const int Predicted = Type == 0 ? 0 : Type == 1 ? A
                                                  : Type == 2   ? B
                                                  : Type == 3   ? (A + B) / 2
                                                                : Paeth(A, B, C);
                const unsigned char V = static_cast<unsigned char>(Row[X] - Predicted);
                Line += static_cast<char>(V);
                Score += V < 128 ? V : 256 - V;
            }
            if (BestScore < 0 || Score < BestScore) {
                BestScore = Score;
                Best = Line;
            }
        }
        Out += Best;
    }
    return Out;
}

}  // namespace

bool GPngFile::Save(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    const std::string File = Encode(width, height, pixels);
    if (File.empty()) return false;
    std::FILE* Out = GFile::OpenForWriting(path.c_str(), "wb");
    if (Out == nullptr) return false;
    const bool Written = std::fwrite(File.data(), 1, File.size(), Out) == File.size();
    return std::fclose(Out) == 0 && Written;
}

std::string GPngFile::Encode(int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return "";

    // R, G, B, A bytes, row by row.
    std::string Rgba;
    for (uint32_t C : pixels)
        for (int Shift : {16, 8, 0, 24}) Rgba += static_cast<char>((C >> Shift) & 255);
    const std::string Raw = FilterRows(Rgba, width, height);

    // zlib header (deflate, 32 KB window, no preset dictionary), one
    // compressed block, the Adler-32 of the filtered rows.
    std::string Zlib = "\x78\x01" + Deflate(Raw);
    PutBigEndian(Zlib, Adler32(Raw));

    std::string Header;
    PutBigEndian(Header, static_cast<uint32_t>(width));
    PutBigEndian(Header, static_cast<uint32_t>(height));
    Header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits a channel, RGBA, no interlace

    std::string File = "\x89PNG\r\n\x1a\n";
    PutChunk(File, "IHDR", Header);
    PutChunk(File, "IDAT", Zlib);
    PutChunk(File, "IEND", "");
    return File;
}
