#pragma once

#include "core/SingletonRegistry.h"
#include "platform/PlatformTest.h"

namespace sp {

// Each test starts a fresh run: empty scene, no managers, frame 0.
class FreshRunTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SingletonRegistry::ResetAll();
    }
    void TearDown() override {
        PlatformTest::TearDown();
        SingletonRegistry::ResetAll();
    }
};

}  // namespace sp
