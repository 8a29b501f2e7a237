// GTiledValues.h -- the numbers and colours a Tiled file writes as text, read the same way for both formats.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDVALUES_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDVALUES_H

#include <cstdint>
#include <string>

class GTiledValues {
public:
    // The largest whole number either format's readers take, in size: far
    // beyond any size, count or tile id (ids are 32 bits), and small enough
    // that sums and products of two such numbers never overflow.
    static constexpr long long MaxWhole = 1LL << 40;

    // A whole decimal number (optionally signed), all of `text` but
    // surrounding whitespace; false when it is anything else or beyond
    // MaxWhole either way (then `tooLarge`, when given, is set).
    static bool ParseWhole(const std::string& text, long long& value, bool* tooLarge = nullptr);

    // `text` as a message shows a value it refuses: trimmed, and cut after
    // 24 characters ("123456789012345678901234...").
    static std::string Shown(const std::string& text);

    // "rrggbb" or "#rrggbb" (or with a leading alpha byte) as 0xRRGGBB.
    static bool ParseColour(std::string text, std::uint32_t& rgb);

    // A number from 0 to 1 ("0.5", "1"), as Tiled writes a layer's opacity;
    // false for anything else.
    static bool ParseFraction(const std::string& text, double& value);
};

#endif
