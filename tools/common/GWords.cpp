// GWords.cpp -- quoting, counting and printable text for the map tools' messages.
#include "tools/common/GWords.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at
// `at` (1 for printable ASCII), or 0 where the bytes must be escaped.
size_t PrintableLength(const std::string& text, size_t at) {
    const auto Byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned Lead = Byte(at);
    if (Lead < 0x80) return Lead >= 0x20 && Lead < 0x7F ? 1 : 0;
    const size_t Length = GWords::Utf8Length(text, at);
    if (Length == 0) return 0;
    // U+0080 to U+009F: the C1 controls (0x9B starts an escape sequence on
    // some terminals).
    if (Lead == 0xC2 && Byte(at + 1) <= 0x9F) return 0;
    // U+2028, U+2029 (line and paragraph separators), U+202A to U+202E and
    // U+2066 to U+2069 (bidirectional embeddings and overrides), which make
    // a line show other than its bytes.
    if (Lead == 0xE2 && Byte(at + 1) == 0x80 && Byte(at + 2) >= 0xA8 && Byte(at + 2) <= 0xAE) return 0;
    if (Lead == 0xE2 && Byte(at + 1) == 0x81 && Byte(at + 2) >= 0xA6 && Byte(at + 2) <= 0xA9) return 0;
    return Length;
}

}  // namespace

size_t GWords::Utf8Length(const std::string& text, size_t at) {
    const auto Byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned Lead = Byte(at);
    if (at >= text.size()) return 0;
    if (Lead < 0x80) return 1;
    size_t Length = 0;
    unsigned Low = 0x80, High = 0xBF;  // the second byte's range
    if (Lead >= 0xC2 && Lead <= 0xDF) Length = 2;
    else if (Lead == 0xE0) Length = 3, Low = 0xA0;   // no overlong forms
    else if (Lead == 0xED) Length = 3, High = 0x9F;  // no surrogates
    else if (Lead >= 0xE1 && Lead <= 0xEF) Length = 3;
    else if (Lead == 0xF0) Length = 4, Low = 0x90;
    else if (Lead >= 0xF1 && Lead <= 0xF3) Length = 4;
    else if (Lead == 0xF4) Length = 4, High = 0x8F;  // nothing past U+10FFFF
    else return 0;
    if (Byte(at + 1) < Low || Byte(at + 1) > High) return 0;
    for (size_t I = 2; I < Length; I++) {
        if (Byte(at + I) < 0x80 || Byte(at + I) > 0xBF) return 0;
    }
    return Length;
}

std::string GWords::Quoted(const std::string& text) {
    return "\"" + Printable(text) + "\"";
}

std::string GWords::Printable(const std::string& text) {
    std::string Out;
    Out.reserve(text.size());
    for (size_t At = 0; At < text.size();) {
        const size_t Length = PrintableLength(text, At);
        if (Length > 0) {
            Out.append(text, At, Length);
            At += Length;
            continue;
        }
        char Escaped[5];
        std::snprintf(Escaped, sizeof Escaped, "\\x%02x", static_cast<unsigned char>(text[At]));
        Out += Escaped;
        At++;
    }
    return Out;
}

std::string GWords::JsonQuoted(const std::string& text) {
    std::string Out = "\"";
    for (size_t At = 0; At < text.size(); At++) {
        const char C = text[At];
        const unsigned char U = static_cast<unsigned char>(C);
        if (U >= 0x80) {
            const size_t Length = Utf8Length(text, At);
            if (Length == 0) {
                Out += "\\ufffd";
            } else {
                Out.append(text, At, Length);
                At += Length - 1;
            }
        } else if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (U < 0x20) {
            char Escaped[8];
            std::snprintf(Escaped, sizeof Escaped, "\\u%04x", U);
            Out += Escaped;
        } else {
            Out += C;
        }
    }
    return Out + "\"";
}

std::string GWords::Plural(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
