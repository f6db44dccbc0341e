// The fixture of the decode step's tests: each test starts and ends with a
// fresh CGM state.
#pragma once

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_state.h"

namespace rivu_test {

class CgmFreshStateTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

}  // namespace rivu_test
