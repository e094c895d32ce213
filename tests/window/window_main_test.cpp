// The window tests' entry: their own X display, then every test.
#include <gtest/gtest.h>

#include "tests/window/xvfb_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ll::XvfbDisplay);
  return RUN_ALL_TESTS();
}
