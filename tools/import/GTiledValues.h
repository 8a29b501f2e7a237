// GTiledValues.h -- the numbers and colours a Tiled file writes as text, read the same way for both formats.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEDVALUES_H
#define WENDRAKE_TOOLS_IMPORT_GTILEDVALUES_H

#include <cstdint>
#include <string>

class GTiledValues {
public:
    // A whole decimal number (optionally signed), all of `text` but
    // surrounding whitespace; false when it is anything else or out of range.
    static bool ParseWhole(const std::string& text, long long& value);

    // "rrggbb" or "#rrggbb" (or with a leading alpha byte) as 0xRRGGBB.
    static bool ParseColour(std::string text, std::uint32_t& rgb);

    // A number from 0 to 1 ("0.5", "1"), as Tiled writes a layer's opacity;
    // false for anything else.
    static bool ParseFraction(const std::string& text, double& value);
};

#endif
