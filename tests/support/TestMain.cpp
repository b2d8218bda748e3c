// The entry of every test program whose area has none of its own
// (tests/<area>/TestMain.cpp): it installs the layer hooks first, as the
// runner's entry does, then runs the tests.
#include "runner/layerhooks/LayerHooks.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
