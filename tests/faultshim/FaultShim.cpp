// FaultShim.cpp -- a library the tests preload into a tool (LD_PRELOAD) to make its Nth rename, link or file written fail, or to kill or stop it right there.
//
// WENDRAKE_FAULT holds comma-separated faults KIND:N:WHAT:
//   KIND  rename (rename, renameat, renameat2), link (link, linkat), write
//         (fopen for writing), or exchange (renameat2 with RENAME_EXCHANGE,
//         every call: N is not counted)
//   N     which call of that kind, counted from 1
//   WHAT  eio (the call fails with EIO), einval (with EINVAL), kill (the
//         process sends itself SIGKILL instead of making the call), or stop
//         (it stops itself with SIGSTOP, and makes the call once continued)
// Calls before and after the Nth go through to the C library. Nothing else
// of the tool changes: it runs as it always does, on a real file system.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
    char Kind[16] = "";
    long At = 0;
    char What[16] = "";
};

Fault Faults[4];
int FaultCount = -1;
long Calls[4] = {};  // rename, link, write, exchange

void ReadFaults() {
    if (FaultCount >= 0) return;
    FaultCount = 0;
    const char* Text = std::getenv("WENDRAKE_FAULT");
    while (Text != nullptr && *Text != '\0' && FaultCount < 4) {
        Fault& F = Faults[FaultCount];
        if (sscanf(Text, "%15[a-z]:%ld:%15[a-z]", F.Kind, &F.At, F.What) == 3) FaultCount++;
        Text = std::strchr(Text, ',');
        if (Text != nullptr) Text++;
    }
}

int Index(const char* kind) {
    if (std::strcmp(kind, "rename") == 0) return 0;
    if (std::strcmp(kind, "link") == 0) return 1;
    if (std::strcmp(kind, "write") == 0) return 2;
    return 3;
}

// 0 to make the call, else the errno it fails with (or the process is gone).
int FaultFor(const char* kind) {
    ReadFaults();
    const int I = Index(kind);
    const long Call = ++Calls[I];
    for (int F = 0; F < FaultCount && F < 4; F++) {
        if (std::strcmp(Faults[F].Kind, kind) != 0) continue;
        if (I != 3 && Faults[F].At != Call) continue;
        if (std::strcmp(Faults[F].What, "kill") == 0) kill(getpid(), SIGKILL);
        if (std::strcmp(Faults[F].What, "stop") == 0) return kill(getpid(), SIGSTOP), 0;
        return std::strcmp(Faults[F].What, "einval") == 0 ? EINVAL : EIO;
    }
    return 0;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    if (const int Why = FaultFor("rename")) return errno = Why, -1;
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (const int Why = FaultFor("rename")) return errno = Why, -1;
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (flags & RENAME_EXCHANGE) {
        if (const int Why = FaultFor("exchange")) return errno = Why, -1;
    }
    if (const int Why = FaultFor("rename")) return errno = Why, -1;
    return Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    if (const int Why = FaultFor("link")) return errno = Why, -1;
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (const int Why = FaultFor("link")) return errno = Why, -1;
    return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}

static FILE* OpenWith(const char* name, const char* path, const char* mode) {
    if (mode != nullptr && (mode[0] == 'w' || mode[0] == 'a')) {
        if (const int Why = FaultFor("write")) return errno = Why, nullptr;
    }
    return Next<FILE* (*)(const char*, const char*)>(name)(path, mode);
}

FILE* fopen(const char* path, const char* mode) { return OpenWith("fopen", path, mode); }
FILE* fopen64(const char* path, const char* mode) { return OpenWith("fopen64", path, mode); }

}  // extern "C"
