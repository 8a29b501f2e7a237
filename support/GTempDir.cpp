// GTempDir.cpp -- making and removing the temporary folder.
#include "support/GTempDir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

std::string GTempDir::Base() {
    const char* Tmp = std::getenv("TMPDIR");
    return Tmp != nullptr && *Tmp != '\0' ? Tmp : "/tmp";
}

GTempDir::GTempDir(const std::string& prefix, const std::string& under) {
    const std::string Pattern = (under.empty() ? Base() : under) + "/" + prefix + "-XXXXXX";
    std::vector<char> Buffer(Pattern.begin(), Pattern.end());
    Buffer.push_back('\0');
    if (mkdtemp(Buffer.data()) != nullptr) Dir = Buffer.data();
}

GTempDir::~GTempDir() {
    std::error_code Ignored;
    if (!Dir.empty()) std::filesystem::remove_all(Dir, Ignored);
}
