// GWords.cpp -- quoting and counting for the map tools' messages.
#include "tools/common/GWords.h"

std::string GWords::Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string GWords::Plural(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
