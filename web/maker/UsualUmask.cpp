// UsualUmask.cpp -- gives the browser build's programs the file-creation mask a shell gives a desktop program (022), before main.
//
// Emscripten's C library starts with a mask of 0777, so that the files the
// importer makes (fchmod(0666 & ~mask) on a staged file) would have no
// permissions at all, and its file system then refuses to open them for
// writing.
#include <sys/stat.h>

namespace {
const mode_t Started = umask(022);
}  // namespace
