// GTiledValues.cpp -- whole numbers, fractions and colours as Tiled writes them.
#include "tools/import/tiled/GTiledValues.h"

#include <cctype>
#include <cstdlib>

// Strict conversions from a file's text to numbers and colours, plus a shortener for quoting
// refused text in messages. The parsers share no state; each writes its result only on success, so
// after false the caller's variable keeps its old value.
bool GTiledValues::ParseWhole(const std::string& text, long long& value, bool* tooLarge) {
    if (tooLarge != nullptr) *tooLarge = false;
    size_t Start = 0;
    size_t End = text.size();
    while (Start < End && std::isspace(static_cast<unsigned char>(text[Start]))) Start++;
    while (End > Start && std::isspace(static_cast<unsigned char>(text[End - 1]))) End--;
    size_t At = Start;
    bool Negative = false;
    if (At < End && (text[At] == '-' || text[At] == '+')) {
        Negative = text[At] == '-';
        At++;
    }
    // Refuses empty or blank text and a lone sign.
    if (At == End) return false;
    long long Value = 0;
    bool Large = false;
    for (; At < End; At++) {
        const char C = text[At];
        if (C < '0' || C > '9') return false;
        // Still read to the end, so that "9x" is no number rather than large.
        if (!Large) Value = Value * 10 + (C - '0');
        // Once set, Large stops Value from growing, so it never passes MaxWhole * 10 + 9 and
        // cannot overflow, however many digits follow.
        Large = Large || Value > MaxWhole;
    }
    if (Large) {
        if (tooLarge != nullptr) *tooLarge = true;
        return false;
    }
    value = Negative ? -Value : Value;
    return true;
}

std::string GTiledValues::Shown(const std::string& text) {
    std::string Out = text;
    // For blank text the search gives npos, so this erase empties the string.
    Out.erase(0, Out.find_first_not_of(" \t\r\n"));
    const size_t Last = Out.find_last_not_of(" \t\r\n");
    Out.erase(Last == std::string::npos ? 0 : Last + 1);
    if (Out.size() > 24) Out = Out.substr(0, 24) + "...";
    return Out;
}

bool GTiledValues::ParseFraction(const std::string& text, double& value) {
    // strtod would skip leading whitespace by itself, so it is refused here; trailing whitespace
    // fails the end check below.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* End = nullptr;
    const double Value = std::strtod(text.c_str(), &End);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (End == text.c_str() || *End != '\0' || !(Value >= 0.0 && Value <= 1.0)) return false;
    value = Value;
    return true;
}

bool GTiledValues::ParseColour(std::string text, std::uint32_t& rgb) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    // #AARRGGBB: the alpha is of no use here.
    if (text.size() == 8) text.erase(0, 2);
    if (text.size() != 6) return false;
    std::uint32_t Value = 0;
    for (char C : text) {
        const int Digit = std::isdigit(static_cast<unsigned char>(C)) ? C - '0'
                          : (C >= 'a' && C <= 'f')                    ? C - 'a' + 10
                          : (C >= 'A' && C <= 'F')                    ? C - 'A' + 10
                                                                      : -1;
        if (Digit < 0) return false;
        // Each digit shifts the earlier ones up four bits: "#80FF8000" is cut to "FF8000" and
        // gives 0xFF8000.
        Value = Value * 16 + static_cast<std::uint32_t>(Digit);
    }
    rgb = Value;
    return true;
}
