// GTempDir.cpp -- making and removing the temporary folder.
#include "support/GTempDir.h"

#include <cstdlib>
#include <filesystem>

#include "support/GFileSystem.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/GFile.h"
#endif

std::string GTempDir::Base() {
    const char* Tmp = std::getenv("TMPDIR");
    if (Tmp != nullptr && *Tmp != '\0') return Tmp;
#ifdef _WIN32
    // The user's own temporary folder (TMP, TEMP, ...), without its last backslash.
    wchar_t Folder[MAX_PATH + 1];
    const DWORD Length = GetTempPathW(MAX_PATH + 1, Folder);
    if (Length > 1 && Length <= MAX_PATH) return GFile::Narrow(std::wstring(Folder, Length - 1));
#endif
    return "/tmp";
}

GTempDir::GTempDir(const std::string& prefix, const std::string& under) {
    Dir = GFileSystem::MakeUniqueFolder((under.empty() ? Base() : under) + "/" + prefix + "-XXXXXX");
}

GTempDir::~GTempDir() {
    std::error_code Ignored;
    if (!Dir.empty()) std::filesystem::remove_all(GFileSystem::Path(Dir), Ignored);
}
