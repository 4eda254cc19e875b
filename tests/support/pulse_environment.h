#pragma once
// GoogleTest environment that runs the whole test program against the
// private headless PulseAudio server of soundpath.h.
#include "support/soundpath.h"

#include <gtest/gtest.h>

namespace orvanti::soundpath {

class PulseEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(startShared(error)) << error;
    }
    void TearDown() override { stopShared(); }
};

} // namespace orvanti::soundpath
