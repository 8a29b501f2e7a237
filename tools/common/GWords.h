// GWords.h -- the small pieces of English every map tool's messages are built from, and text from files made safe to print or to write as JSON.
#ifndef WENDRAKE_TOOLS_COMMON_GWORDS_H
#define WENDRAKE_TOOLS_COMMON_GWORDS_H

#include <string>

class GWords {
public:
    // `text` in double quotes, made Printable: "Maps/0-0.map".
    static std::string Quoted(const std::string& text);

    // `text` with every byte a terminal would act on, or that is not UTF-8
    // text, written as \xNN: control characters (tab and line breaks
    // included), DEL, the C1 controls, the bidirectional overrides and line
    // separators, and malformed or overlong UTF-8. Names and paths come from
    // files anyone can write, so every line a tool prints goes through this;
    // the rest (letters of any script, a backslash) stays as it is, and so
    // Printable(Printable(x)) == Printable(x).
    static std::string Printable(const std::string& text);

    // The length of the well-formed UTF-8 sequence starting at `at` (1 for
    // ASCII, control characters included), or 0 where the bytes there are
    // malformed, overlong, a surrogate or past U+10FFFF.
    static size_t Utf8Length(const std::string& text, size_t at);

    // `text` as a JSON string, quotes included: quotes, backslashes and
    // control characters escaped, bytes that are no UTF-8 written as U+FFFD,
    // so that whatever a name holds, the file stays JSON.
    static std::string JsonQuoted(const std::string& text);

    // A count and its noun: "1 map", "3 maps", "0 errors".
    static std::string Plural(long long n, const std::string& one, const std::string& many);
};

#endif
