// GWordsTest.cpp -- the UTF-8 rule the tools' printed lines and written JSON share: what Printable escapes and JsonQuoted writes.
#include <gtest/gtest.h>

#include <string>

#include "tools/common/GWords.h"

namespace {

// One table for both: a sequence's length at the start of `bytes`, and how
// Printable shows the whole of it.
TEST(GWordsTest, Utf8LengthAndPrintableAgreeOnEverySequence) {
    struct Case {
        const char* What;
        std::string Bytes;
        size_t Length;
        const char* Shown;
    };
    const Case Cases[] = {
        {"ASCII", "a", 1, "a"},
        {"a control character is ASCII, but not printable", "\x1b", 1, "\\x1b"},
        {"the last control character below the space", "\x1f", 1, "\\x1f"},
        {"DEL is ASCII, but not printable", "\x7f", 1, "\\x7f"},
        {"the space and the tilde, the first and last printable ASCII", " ~", 1, " ~"},
        {"two bytes", "\xc3\xa9", 2, "\xc3\xa9"},
        {"a C1 control: well formed, not printable", "\xc2\x9b", 2, "\\xc2\\x9b"},
        {"U+009F, the last C1 control", "\xc2\x9f", 2, "\\xc2\\x9f"},
        {"U+00A0, the first character after them", "\xc2\xa0", 2, "\xc2\xa0"},
        {"three bytes", "\xe2\x82\xac", 3, "\xe2\x82\xac"},
        {"a bidirectional override", "\xe2\x80\xae", 3, "\\xe2\\x80\\xae"},
        {"four bytes, the last code point", "\xf4\x8f\xbf\xbf", 4, "\xf4\x8f\xbf\xbf"},
        {"overlong two bytes", "\xc0\xaf", 0, "\\xc0\\xaf"},
        {"overlong three bytes", "\xe0\x80\xaf", 0, "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", 0, "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 0, "\\xf4\\x90\\x80\\x80"},
        {"cut short", "\xe2\x82", 0, "\\xe2\\x82"},
        {"a third byte above 0xBF", "\xe2\x82\xc0", 0, "\\xe2\\x82\\xc0"},
        {"a fourth byte above 0xBF", "\xf0\x90\x80\xc0", 0, "\\xf0\\x90\\x80\\xc0"},
        {"a third byte below 0x80", "\xe2\x82\x7f", 0, "\\xe2\\x82\\x7f"},
        {"a lone continuation byte", "\x80", 0, "\\x80"},
        {"no lead byte at all", "\xff", 0, "\\xff"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_EQ(GWords::Utf8Length(C.Bytes, 0), C.Length);
        EXPECT_EQ(GWords::Printable(C.Bytes), C.Shown);
        EXPECT_EQ(GWords::Printable(GWords::Printable(C.Bytes)), C.Shown);
    }
    EXPECT_EQ(GWords::Utf8Length("a", 1), 0u);  // past the end
}

// Whatever a name holds, the JSON written stays JSON (a layer's name from any
// map, an exported map's image name).
TEST(GWordsTest, JsonQuotedIsAlwaysAJsonString) {
    EXPECT_EQ(GWords::JsonQuoted(""), "\"\"");
    EXPECT_EQ(GWords::JsonQuoted("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
    EXPECT_EQ(GWords::JsonQuoted("tab\there\n"), "\"tab\\u0009here\\u000a\"");
    // Every control character below the space escaped, the last one too; DEL
    // is a JSON string's as it stands.
    EXPECT_EQ(GWords::JsonQuoted(std::string("\x00\x1f\x7f", 3)), "\"\\u0000\\u001f\x7f\"");
    EXPECT_EQ(GWords::JsonQuoted("\xe2\x82\xc0|\xf0\x90\x80\xc0"), "\"\\ufffd\\ufffd\\ufffd|\\ufffd\\ufffd\\ufffd\\ufffd\"");
    EXPECT_EQ(GWords::JsonQuoted("caf\xc3\xa9 \xe2\x82\xac"), "\"caf\xc3\xa9 \xe2\x82\xac\"");
    EXPECT_EQ(GWords::JsonQuoted("\xff\xc0\xaf\xed\xa0\x80x\xe2\x82"), "\"\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffdx\\ufffd\\ufffd\"");
}

}  // namespace
