#pragma once

#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "support/ProcessReset.h"

#include <gtest/gtest.h>

namespace sp {

// Each test starts as a new process would, at frame 0 on an empty scene with no managers, and
// leaves nothing behind. The first reset runs before the fixture's own members are made, so a
// member may set process state up (a scratch resources folder); the last one runs while they
// still live, so a component that reports to a member when it is destroyed finds it.
class FreshRunTest : public ::testing::Test {
protected:
    FreshRunTest() { test::ResetProcess(); }
    void TearDown() override { test::ResetProcess(); }

    // One frame of the scene, as the host loop runs it.
    void Frame() {
        loop.Step([] { Scene::Get().Update(); });
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    FrameLoop loop;
};

}  // namespace sp
