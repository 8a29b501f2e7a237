// GFiles.cpp -- reading and writing whole files.
#include "support/GFiles.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/GFile.h"
#include "support/GFileSystem.h"

#ifdef _WIN32
#include <windows.h>
#endif

// A FIFO or a device is never opened (GFile), and a file that reports size 0
// (procfs and the like, some of which never end) is read only so far.
std::string GFiles::Read(const std::string& path, size_t limit) {
    std::string Bytes;
    std::FILE* In = GFile::OpenForReading(path.c_str(), "rb");
    if (In == nullptr) return Bytes;
    struct stat Info;
    if (fstat(fileno(In), &Info) == 0 && Info.st_size == 0 && limit > SizeZeroLimit) limit = SizeZeroLimit;
    char Buffer[65536];
    while (Bytes.size() < limit) {
        const size_t Want = limit - Bytes.size() < sizeof Buffer ? limit - Bytes.size() : sizeof Buffer;
        const size_t Got = std::fread(Buffer, 1, Want, In);
        Bytes.append(Buffer, Got);
        if (Got < Want) break;
    }
    std::fclose(In);
    return Bytes;
}

bool GFiles::Write(const std::string& path, const std::string& bytes) {
    std::FILE* Out = GFile::OpenForWriting(path.c_str(), "wb");
    if (Out == nullptr) return false;
    bool Ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), Out) == bytes.size();
    if (std::fclose(Out) != 0) Ok = false;
    return Ok;
}

bool GFiles::HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    for (size_t I = 0; I < extension.size(); I++) {
        const char C = path[path.size() - extension.size() + I];
        if (std::tolower(static_cast<unsigned char>(C)) != extension[I]) return false;
    }
    return true;
}

bool GFiles::MakeParents(const std::string& path) {
    const std::filesystem::path Parent = GFileSystem::Path(path).parent_path();
    if (Parent.empty()) return true;
    std::error_code Error;
    std::filesystem::create_directories(Parent, Error);
    return !Error;
}

std::string GFiles::ProgramFolder(std::string& why) {
#ifdef _WIN32
    // The path Windows started this program from, in full.
    std::wstring Self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, &Self[0], static_cast<DWORD>(Self.size()));
        if (Length == 0) {
            why = "GetModuleFileName failed (error " + std::to_string(GetLastError()) + ")";
            return "";
        }
        if (Length < Self.size()) {
            Self.resize(Length);
            break;
        }
        Self.resize(Self.size() * 2);
    }
    return GFileSystem::Text(std::filesystem::path(Self).parent_path());
#else
    std::error_code Error;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) {
        why = Error.message();
        return "";
    }
    return Self.parent_path().string();
#endif
}
