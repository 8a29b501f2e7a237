// GRandom.cpp -- xorshift stream and coordinate hash.
#include "tools/worldgen/GRandom.h"

#include <cassert>

GRandom::GRandom(uint32_t seed) : State(seed != 0 ? seed : 0x9E3779B9u) {}

uint32_t GRandom::Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
}

int GRandom::Below(int n) {
    assert(n > 0);
    return static_cast<int>(Next() % static_cast<uint32_t>(n));
}

uint32_t GRandom::Hash(int x, int y, uint32_t salt) {
    uint32_t H = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    H ^= H >> 16;
    H *= 0x7FEB352Du;
    H ^= H >> 15;
    H *= 0x846CA68Bu;
    H ^= H >> 16;
    return H;
}

int GRandom::HashBelow(int x, int y, uint32_t salt, int n) {
    assert(n > 0);
    return static_cast<int>(Hash(x, y, salt) % static_cast<uint32_t>(n));
}
