#pragma once

#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace sp {

// Each test starts on an empty scene at frame 0 and leaves nothing behind.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // One frame of the scene, as the host loop runs it.
    void Frame() {
        loop.Step([] { Scene::Get().Update(); });
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    FrameLoop loop;

private:
    static void Clean() {
        Scene::Get().Reset();
        Time::Reset();
    }
};

}  // namespace sp
