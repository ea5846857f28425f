/*
 * Checks the plain singleton's lifetime through a journal of constructor and destructor calls.
 * Instance() makes an object on first use, and SingletonRegistry::ResetAll() ends the live ones in
 * reverse order of completion, after which Instance() starts again from a fresh object.
 */
#include "core/Singleton.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

std::vector<std::string>& Journal() {
    // The journal lives outside the managers, so it can still record their destructors. It also
    // outlives a test, which is why SetUp() clears it.
    static std::vector<std::string> journal;
    return journal;
}

class CounterMgr : public Singleton<CounterMgr> {
public:
    CounterMgr() { Journal().push_back("CounterMgr+"); }
    ~CounterMgr() { Journal().push_back("CounterMgr-"); }
    int value = 0;
};

// Reaches another manager while it is being made, as managers do in their constructors.
class LaterMgr : public Singleton<LaterMgr> {
public:
    LaterMgr() {
        // This call completes CounterMgr before LaterMgr's own entry is written. Ending the newest
        // first therefore destroys LaterMgr while the manager it reached is still alive.
        CounterMgr::Instance();
        Journal().push_back("LaterMgr+");
    }
    ~LaterMgr() { Journal().push_back("LaterMgr-"); }
};

class SingletonTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        Journal().clear();
    }
};

TEST_F(SingletonTest, InstanceIsMadeOnceAndKept) {
    EXPECT_FALSE(CounterMgr::Exists());
    CounterMgr& first = CounterMgr::Instance();
    first.value = 5;
    CounterMgr& second = CounterMgr::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.value, 5);
    EXPECT_EQ(Journal(), std::vector<std::string>({"CounterMgr+"}));
}

TEST_F(SingletonTest, ResetAllEndsInstancesNewestFirstAndTheNextIsFresh) {
    LaterMgr::Instance();
    CounterMgr::Instance().value = 9;
    SingletonRegistry::ResetAll();
    EXPECT_EQ(Journal(), std::vector<std::string>({"CounterMgr+", "LaterMgr+", "LaterMgr-", "CounterMgr-"}));
    EXPECT_FALSE(CounterMgr::Exists());
    EXPECT_EQ(CounterMgr::Instance().value, 0);
}

}  // namespace
}  // namespace sp
