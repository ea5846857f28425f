#pragma once

#include "core/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "platform/loop/FrameLoop.h"
#include "support/BusSpy.h"
#include "support/FreshRunTest.h"

#include <cmath>

namespace sp::test {

// Every test starts a fresh run on an empty store and an empty scene.
class EconomyTest : public FreshRunTest {
protected:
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
        EndRun();
        StartEconomy();
    }

    // Runs whole frames covering about `seconds` of game time.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / FrameLoop::STEP_SECONDS))); }
};

}  // namespace sp::test
