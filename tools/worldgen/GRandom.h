// GRandom.h -- the generator's own fixed-seed random numbers and position hashes.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GRANDOM_H
#define WENDRAKE_TOOLS_WORLDGEN_GRANDOM_H

#include <cstdint>

// A 32-bit xorshift stream plus a stateless hash of integer coordinates. Both
// are plain integer arithmetic, so the world and the art come out byte for
// byte the same on every run and every machine.
class GRandom {
public:
    explicit GRandom(uint32_t seed);

    uint32_t Next();
    // 0 .. n-1 (n > 0).
    int Below(int n);

    // A well-mixed value for (x, y) under a salt; the same inputs always give
    // the same value, in any order of calls.
    static uint32_t Hash(int x, int y, uint32_t salt);
    // Hash(x, y, salt) % n, as an int (n > 0).
    static int HashBelow(int x, int y, uint32_t salt, int n);

private:
    uint32_t State;  ///< never 0
};

#endif
