// TestMain.cpp -- the test runner's entry point: SDL on its dummy drivers, then GoogleTest.
#include <gtest/gtest.h>

#include "support/GHeadless.h"

int main(int argc, char** argv) {
    GHeadless::UseDummyDrivers();  // headless whatever the caller's environment: no window, no sound card
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
