// GWords.h -- the small pieces of English every map tool's messages are built from.
#ifndef WENDRAKE_TOOLS_COMMON_GWORDS_H
#define WENDRAKE_TOOLS_COMMON_GWORDS_H

#include <string>

class GWords {
public:
    // `text` in double quotes: "Maps/0-0.map".
    static std::string Quoted(const std::string& text);

    // A count and its noun: "1 map", "3 maps", "0 errors".
    static std::string Plural(long long n, const std::string& one, const std::string& many);
};

#endif
