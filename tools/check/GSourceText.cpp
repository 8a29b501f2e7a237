// GSourceText.cpp -- file offsets to lines and columns.
#include "GSourceText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

GSourceText::GSourceText(const std::string& file) {
    std::ifstream In(file, std::ios::binary);
    if (In) Bytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    LineStarts.push_back(0);
    for (size_t I = 0; I < Bytes.size(); I++) {
        if (Bytes[I] == '\n') LineStarts.push_back(static_cast<long>(I) + 1);
    }
}

int GSourceText::Line(long offset) const {
    const auto After = std::upper_bound(LineStarts.begin(), LineStarts.end(), offset);
    return static_cast<int>(After - LineStarts.begin());
}

int GSourceText::Column(long offset) const {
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

std::string GSourceText::WordAt(long offset, size_t limit) const {
    long End = offset;
    while (End < Size() && !std::isspace(At(End))) End++;
    return Between(offset, End, limit);
}

std::string GSourceText::Between(long from, long to, size_t limit) const {
    if (from < 0) from = 0;
    if (to > Size()) to = Size();
    if (to <= from) return "";
    std::string Text = Bytes.substr(from, to - from);
    if (Text.size() > limit) Text = Text.substr(0, limit) + "...";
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
