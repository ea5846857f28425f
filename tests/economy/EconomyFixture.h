#pragma once

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/SingletonRegistry.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sp::test {

// Records every message of one kind while it is alive.
class MessageSpy {
public:
    explicit MessageSpy(SendType type) : type_(type) {
        Send::RegisterMsg(type_, BroadcastCallBack::Of(this, &MessageSpy::On));
    }
    ~MessageSpy() { Send::UnregisterMsg(type_, BroadcastCallBack::Of(this, &MessageSpy::On)); }
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    const std::vector<Payload>& Received() const { return received_; }
    std::size_t Count() const { return received_.size(); }
    void Clear() { received_.clear(); }

private:
    void On(const Payload& payload) { received_.push_back(payload); }

    SendType type_;
    std::vector<Payload> received_;
};

// Every test starts a fresh run on an empty store and an empty scene.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRun(true); }
    void TearDown() override { ResetRun(true); }

    static void ResetRun(bool clearStore) {
        // The scene goes first, so no pending routine outlives the managers it refers to.
        Scene::Get().Reset();
        SingletonRegistry::ResetAll();
        Time::Reset();
        if (clearStore) LocalSave::DeleteAll();
    }

    // Initialises the economy managers in their start-up order.
    static void StartEconomy() {
        DifficultyMgr::Instance().Init();
        GradeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        ObjectPool::Instance().Init();
        MapMgr::Instance().Init();
        DataMgr::Instance().Init();
        OrnamentsMgr::Instance().Init();
        FacilityMgr::Instance().Init();
    }

    // Ends the run and starts a new one on the same store, as a restart of the game does.
    static void Restart() {
        ResetRun(false);
        StartEconomy();
    }

    // Runs whole frames covering about `seconds` of game time.
    static void RunSeconds(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FrameLoop::STEP_SECONDS));
        for (int i = 0; i < frames; ++i) loop.Step([] { Scene::Get().Update(); });
    }

    inline static FrameLoop loop;
};

}  // namespace sp::test
