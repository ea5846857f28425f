#pragma once

#include "core/SingletonRegistry.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace sp {

// Each test starts a fresh run: empty scene, no managers, frame 0.
class FreshRunTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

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
        SingletonRegistry::ResetAll();
        Time::Reset();
    }
};

}  // namespace sp
