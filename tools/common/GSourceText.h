// GSourceText.h -- a data file's bytes, for turning the readers' file offsets into lines and columns.
#ifndef WENDRAKE_TOOLS_COMMON_GSOURCETEXT_H
#define WENDRAKE_TOOLS_COMMON_GSOURCETEXT_H

#include <string>
#include <vector>

// Holds a whole file so that a finding at a byte offset can be shown as
// line:column (both 1-based, a tab counting as one column) with the text
// there. It parses nothing: what the game reads is the readers' business.
class GSourceText {
public:
    // Read `file` as bytes; an unreadable file gives an empty text.
    explicit GSourceText(const std::string& file);

    long Size() const { return static_cast<long>(Bytes.size()); }
    int Line(long offset) const;
    int Column(long offset) const;

    // The first offset at or after `offset` that is not whitespace (or Size()).
    long SkipSpace(long offset) const;
    // Just after the last character that is not whitespace (0 for a blank file).
    long EndOfWords() const;
    // Just after the whitespace-free run of characters starting at `offset`.
    long WordEnd(long offset) const;
    // The whitespace-free word starting at `offset`, at most `limit` characters.
    std::string WordAt(long offset, size_t limit = 24) const;
    // Bytes from `from` up to `to`, at most `limit` characters (then "..."),
    // control characters shown as \xNN.
    std::string Between(long from, long to, size_t limit = 24) const;
    // Whitespace-separated words from `offset` to the end.
    int WordsFrom(long offset) const;
    // The byte at `offset`, or -1 past the end.
    int At(long offset) const;

private:
    long Clamp(long offset) const;

    std::string Bytes;
    std::vector<long> LineStarts;  ///< offset of the first byte of each line
};

#endif
