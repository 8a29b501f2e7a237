// MakeWorld.cpp -- writes a generated world of a given size into a folder, for running the real game on it.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "support/GCommandLine.h"
#include "world/GArea.h"

int main(int argc, char** argv) {
    GCommandLine Line("wendrake_bench_world",
                      "usage: wendrake_bench_world DIR SIZE\n"
                      "Writes a generated world of SIZE x SIZE maps into DIR; the game started\n"
                      "in DIR plays it.\n"
                      "  -h, --help  this text\n");
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 2, 2, Operands)) return Line.ExitCode();
    long long Size = 0;
    if (!GCommandLine::ParseNumber(Operands[1].c_str(), 1, GArea::MaxSize, &Size)) {
        return Line.UsageError("SIZE must be a whole number from 1 to " + std::to_string(GArea::MaxSize));
    }
    if (!BenchWorld::Write(Operands[0], static_cast<int>(Size))) {
        std::fprintf(stderr, "wendrake_bench_world: cannot write the world into %s\n", Operands[0].c_str());
        return 1;
    }
    return 0;
}
