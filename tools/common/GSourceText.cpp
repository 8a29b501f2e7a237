// GSourceText.cpp -- file offsets to lines and columns.
#include "tools/common/GSourceText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "support/GFiles.h"

namespace {
// The game reads 1600 cells or a few paths: a file far longer than this holds
// nothing more that the game would look at, and a device such as /dev/zero
// would never end. Positions past it show as the end of what was kept.
constexpr size_t MaxBytes = 16 * 1024 * 1024;
}

GSourceText::GSourceText(const std::string& file) {
    Bytes = GFiles::Read(file, MaxBytes);
    LineStarts.push_back(0);
    for (size_t I = 0; I < Bytes.size(); I++) {
        if (Bytes[I] == '\n') LineStarts.push_back(static_cast<long>(I) + 1);
    }
}

// Offsets outside the text (ftell on a device can give anything) count as its
// start or its end.
long GSourceText::Clamp(long offset) const {
    return offset < 0 ? 0 : (offset > Size() ? Size() : offset);
}

int GSourceText::Line(long offset) const {
    offset = Clamp(offset);
    const auto After = std::upper_bound(LineStarts.begin(), LineStarts.end(), offset);
    return static_cast<int>(After - LineStarts.begin());
}

int GSourceText::Column(long offset) const {
    offset = Clamp(offset);
    return static_cast<int>(offset - LineStarts[Line(offset) - 1]) + 1;
}

int GSourceText::At(long offset) const {
    if (offset < 0 || offset >= Size()) return -1;
    return static_cast<unsigned char>(Bytes[offset]);
}

long GSourceText::SkipSpace(long offset) const {
    while (offset < Size() && std::isspace(At(offset))) offset++;
    return offset;
}

long GSourceText::EndOfWords() const {
    long End = Size();
    while (End > 0 && std::isspace(At(End - 1))) End--;
    return End;
}

long GSourceText::WordEnd(long offset) const {
    long End = Clamp(offset);
    while (End < Size() && !std::isspace(At(End))) End++;
    return End;
}

std::string GSourceText::WordAt(long offset, size_t limit) const {
    return Between(offset, WordEnd(offset), limit);
}

std::string GSourceText::Between(long from, long to, size_t limit) const {
    if (from < 0) from = 0;
    if (to > Size()) to = Size();
    if (to <= from) return "";
    // Control characters are shown as \xNN, so that a finding stays one
    // readable line whatever the file holds.
    std::string Text;
    size_t Shown = 0;
    for (long I = from; I < to; I++, Shown++) {
        if (Shown == limit) return Text + "...";
        const unsigned char C = static_cast<unsigned char>(Bytes[I]);
        if (C < 0x20 || C == 0x7F) {
            char Escaped[8];
            std::snprintf(Escaped, sizeof Escaped, "\\x%02X", C);
            Text += Escaped;
        } else {
            Text += static_cast<char>(C);
        }
    }
    return Text;
}

int GSourceText::WordsFrom(long offset) const {
    int Words = 0;
    bool InWord = false;
    for (long I = offset; I < Size(); I++) {
        const bool Space = std::isspace(At(I));
        if (!Space && !InWord) Words++;
        InWord = !Space;
    }
    return Words;
}
