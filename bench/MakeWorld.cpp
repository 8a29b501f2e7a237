// MakeWorld.cpp -- writes a generated world of a given size into a folder, for running the real game on it.
#include <cstdio>
#include <cstdlib>

#include "BenchWorld.h"
#include "world/GArea.h"

// Usage: wendrake_bench_world DIR SIZE. The game started in DIR plays it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR SIZE\n", argv[0]);
        return 2;
    }
    const int Size = std::atoi(argv[2]);
    if (Size < 1 || Size > GArea::MaxSize) {
        std::fprintf(stderr, "%s: SIZE must be 1 to %d\n", argv[0], GArea::MaxSize);
        return 2;
    }
    if (!BenchWorld::Write(argv[1], Size)) {
        std::fprintf(stderr, "%s: cannot write the world into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
