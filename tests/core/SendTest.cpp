/*
 * Tests the message bus: registering handlers by kind, posting payloads to them, and what happens
 * when handlers change the lists or throw while a post is running. Listeners write their names
 * into one shared log, so comparing that log with an expected list checks both who was called and
 * in which order. Handlers are equal when object and method are equal, which lets a test
 * unregister with a freshly built one. The longer tests run enough listeners through a single kind
 * to reach the bus's handling of long lists as well as short ones.
 */
#include "core/Send.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp {
namespace {

// A handler object that writes its name into a shared log and can run extra work when called.
struct Listener {
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    // The name is logged before the action runs, so whatever a nested post logs comes after it and
    // a throwing handler still shows up. The payload pointer is kept only to compare addresses;
    // the payload belongs to the post and must not be read through it afterwards.
    void OnMsg(const Payload& payload) {
        log.push_back(name);
        lastPayload = &payload;
        if (action) action();
    }
    void OnOther(const Payload&) { log.push_back(name + ".other"); }

    // Builds a new callback on each call, so the tests that use it rely on equality by object and
    // method and not on keeping the first callback.
    BroadcastCallBack Handler() { return BroadcastCallBack::Of(this, &Listener::OnMsg); }

    std::string name;
    std::vector<std::string>& log;
    const Payload* lastPayload = nullptr;
    std::function<void()> action;
};

class SendTest : public FreshRunTest {
protected:
    // Returns the entries so far and leaves the log empty, so the next post in the same test is
    // checked by itself. The log object stays in place, as the listeners hold a reference to it.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Declared before the listeners because they bind a reference to it when they are built;
    // members are destroyed in reverse order, so it also outlives them.
    std::vector<std::string> log;
    Listener a{"a", log};
    Listener b{"b", log};
    Listener c{"c", log};
};

using Log = std::vector<std::string>;

TEST_F(SendTest, HandlersRunInRegistrationOrderAndShareOnePayload) {
    Send::RegisterMsg(SendType::GoldChange, &b, &Listener::OnMsg);
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::MapChange, &c, &Listener::OnMsg);

    Send::SendMsg(SendType::GoldChange, {5.0, 105.0});

    EXPECT_EQ(TakeLog(), (Log{"b", "a"}));
    ASSERT_NE(a.lastPayload, nullptr);
    // Equal addresses show that the handlers of a post are given the same payload object and not a
    // copy each.
    EXPECT_EQ(a.lastPayload, b.lastPayload);
}

TEST_F(SendTest, RegisteringTheSameHandlerTwiceKeepsOne) {
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of(&a, &Listener::OnMsg));

    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});

    EXPECT_EQ(TakeLog(), Log{"a"});
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 1u);
}

TEST_F(SendTest, UnregisterWithANewlyBuiltHandlerRemovesOnlyThatObjectAndMethod) {
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::GoldChange, b.Handler());
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnOther);

    // One of the remaining handlers shares the method and the other shares the object, so a match
    // on only one of the two would remove too much.
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of(&a, &Listener::OnMsg));
    Send::SendMsg(SendType::GoldChange);

    EXPECT_EQ(TakeLog(), (Log{"b", "a.other"}));
}

TEST_F(SendTest, AnObjectsSecondHandlerOfAKindIsFoundPastItsFirst) {
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::GoldChange, b.Handler());
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnOther);
    // This object's first entry in the list is a different method. The search has to go on past it
    // to see that this handler is already there, which keeps the count at three.
    Send::RegisterMsg(SendType::GoldChange, &a, &Listener::OnOther);
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 3u);

    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of(&a, &Listener::OnOther));
    EXPECT_TRUE(Send::IsRegistered(SendType::GoldChange, a.Handler()));
    EXPECT_FALSE(Send::IsRegistered(SendType::GoldChange, BroadcastCallBack::Of(&a, &Listener::OnOther)));
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), (Log{"a", "b"}));
}

TEST_F(SendTest, RemainingHandlersKeepTheirOrderThroughManyUnregistrations) {
    struct Case {
        const char* name;
        std::size_t listeners;  // over 32 takes the long-list path of a post
        std::vector<std::size_t> removed;
        std::vector<std::size_t> registeredAgain;
    };
    const Case cases[] = {
        {"one from the front", 5, {0}, {}},
        {"a few scattered", 40, {1, 7, 8, 30}, {}},
        {"most of them", 40, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 39, 37, 35}, {}},
        {"all but the last", 6, {0, 1, 2, 3, 4}, {}},
        {"removed ones come back at the end", 8, {5, 1, 2, 6, 0}, {1, 5}},
        {"every one", 3, {2, 0, 1}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer so that a listener keeps its address while the vector grows; the
        // registered handlers refer to that address.
        std::vector<std::unique_ptr<Listener>> listeners;
        for (std::size_t i = 0; i < c.listeners; ++i) {
            listeners.push_back(std::make_unique<Listener>(std::to_string(i), log));
            Send::RegisterMsg(SendType::GoldChange, listeners.back()->Handler());
        }
        for (std::size_t i : c.removed) Send::UnregisterMsg(SendType::GoldChange, listeners[i]->Handler());
        for (std::size_t i : c.registeredAgain) Send::RegisterMsg(SendType::GoldChange, listeners[i]->Handler());

        // Survivors keep their first order and returning ones go to the end. With eight listeners,
        // removing 5, 1, 2, 6 and 0 leaves 3, 4, 7, and registering 1 and 5 again gives 3, 4, 7,
        // 1, 5.
        Log expected;
        for (std::size_t i = 0; i < c.listeners; ++i)
            if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end()) expected.push_back(std::to_string(i));
        for (std::size_t i : c.registeredAgain) expected.push_back(std::to_string(i));
        Send::SendMsg(SendType::GoldChange);
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), expected.size());
        for (std::size_t i : c.removed) {
            const bool back = std::find(c.registeredAgain.begin(), c.registeredAgain.end(), i) != c.registeredAgain.end();
            EXPECT_EQ(Send::IsRegistered(SendType::GoldChange, listeners[i]->Handler()), back) << i;
        }
        // The cases share one kind and these listeners die at the end of the round, so the list
        // must be empty before the next case. Unregistering those already removed has no effect.
        for (const auto& l : listeners) Send::UnregisterMsg(SendType::GoldChange, l->Handler());
        EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 0u);
    }
}

// Visitors come and go by the hundred: a long list is searched through its own table, which must
// follow every registration, removal and closing of gaps.
TEST_F(SendTest, ALongListTellsAnObjectsHandlersApartThroughComingsAndGoings) {
    // Each listener's main handler stays for WAITING arrivals and its other handler for twice as
    // long, so one object's two entries leave the list at different times.
    constexpr std::size_t WAITING = 30;
    constexpr std::size_t ARRIVALS = 400;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (std::size_t i = 0; i < ARRIVALS; ++i) {
        listeners.push_back(std::make_unique<Listener>(std::to_string(i), log));
        Listener& arrived = *listeners.back();
        Send::RegisterMsg(SendType::GoldChange, arrived.Handler());
        Send::RegisterMsg(SendType::GoldChange, &arrived, &Listener::OnOther);
        // A repeat of the first registration, which must be recognised however long the list has
        // become, or the count below would be too high.
        Send::RegisterMsg(SendType::GoldChange, arrived.Handler());
        if (i >= WAITING) Send::UnregisterMsg(SendType::GoldChange, listeners[i - WAITING]->Handler());
        if (i >= 2 * WAITING) Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of(listeners[i - 2 * WAITING].get(), &Listener::OnOther));
    }
    // After the last arrival, main handlers remain for listeners 370 to 399 and other handlers for
    // 340 to 399. That is 30 plus 60, or 90 in all.
    ASSERT_EQ(Send::HandlerCount(SendType::GoldChange), 3 * WAITING);

    Log expected;
    // Listeners 340 to 369 have only their other handler left. From 370 on both remain, the main
    // one first because it was registered first.
    for (std::size_t i = ARRIVALS - 2 * WAITING; i < ARRIVALS; ++i) {
        if (i >= ARRIVALS - WAITING) expected.push_back(std::to_string(i));
        expected.push_back(std::to_string(i) + ".other");
    }
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), expected);

    // Goes through all 400 listeners, so it also shows that handlers removed long ago are not
    // still found.
    for (std::size_t i = 0; i < ARRIVALS; ++i) {
        const BroadcastCallBack other = BroadcastCallBack::Of(listeners[i].get(), &Listener::OnOther);
        EXPECT_EQ(Send::IsRegistered(SendType::GoldChange, listeners[i]->Handler()), i >= ARRIVALS - WAITING) << i;
        EXPECT_EQ(Send::IsRegistered(SendType::GoldChange, other), i >= ARRIVALS - 2 * WAITING) << i;
    }
    for (const auto& l : listeners) {
        Send::UnregisterMsg(SendType::GoldChange, l->Handler());
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of(l.get(), &Listener::OnOther));
    }
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 0u);
}

TEST_F(SendTest, AnEmptyHandlerIsNeitherKeptNorCalled) {
    // An empty callback is dropped when registered, so the count stays at one, and unregistering
    // another empty one must leave the real handler alone.
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack{});
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack{});

    Send::SendMsg(SendType::GoldChange);

    EXPECT_EQ(TakeLog(), Log{"a"});
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 1u);
    EXPECT_FALSE(Send::IsRegistered(SendType::GoldChange, BroadcastCallBack{}));
}

TEST_F(SendTest, PostingWithNoHandlersDoesNothing) {
    Send::SendMsg(SendType::TimeUpdate);  // nobody ever registered
    Send::UnregisterMsg(SendType::TimeUpdate, a.Handler());  // no list: ignored
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::UnregisterMsg(SendType::GoldChange, b.Handler());  // not in the list: ignored
    Send::UnregisterMsg(SendType::GoldChange, a.Handler());

    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});

    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 0u);
}

TEST_F(SendTest, HandlerRegisteredDuringDispatchWaitsForTheNextPost) {
    // The action runs again on the second post, but by then b is in the list, so that registration
    // is a repeat and b is called only once.
    a.action = [this] { Send::RegisterMsg(SendType::GoldChange, b.Handler()); };
    Send::RegisterMsg(SendType::GoldChange, a.Handler());

    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), Log{"a"});

    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), (Log{"a", "b"}));
}

TEST_F(SendTest, AHandlerRegisteringUnderANewKindDuringDispatchLeavesThePostWhole) {
    // The first kind registered ever, so the second one makes room for itself mid-post.
    a.action = [this] { Send::RegisterMsg(SendType::LoadBanner, c.Handler()); };
    Send::RegisterMsg(SendType::TimeUpdate, a.Handler());
    Send::RegisterMsg(SendType::TimeUpdate, b.Handler());

    Send::SendMsg(SendType::TimeUpdate);
    Send::SendMsg(SendType::LoadBanner);

    // The post under way must still reach b after a has added the new kind. The c entry comes from
    // the second post, made once the first has ended.
    EXPECT_EQ(TakeLog(), (Log{"a", "b", "c"}));
    EXPECT_EQ(Send::HandlerCount(SendType::TimeUpdate), 2u);
}

TEST_F(SendTest, AKeyThatIsNoMessageKindIsRefusedWithAMessage) {
    LogCapture logs;
    // One number lies below the range of kinds and the other above it, so both ends of the check
    // are covered.
    for (const int number : {-1, 100000}) {
        const auto type = static_cast<SendType>(number);
        Send::RegisterMsg(type, a.Handler());
        Send::SendMsg(type);
        EXPECT_EQ(Send::HandlerCount(type), 0u) << number;
        EXPECT_FALSE(Send::IsRegistered(type, a.Handler())) << number;
    }
    // Registering and posting with two bad numbers makes four refused calls but only two errors,
    // so not each refusal is logged.
    EXPECT_EQ(logs.Count(LogLevel::Error, "is not a message kind"), 2);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SendTest, LaterHandlerUnregisteredDuringDispatchStillRunsThatOnce) {
    // A post calls the handlers that were in the list when it began. Code that unregisters another
    // object from inside a handler therefore has to keep that object alive until the post has
    // ended.
    a.action = [this] { Send::UnregisterMsg(SendType::GoldChange, b.Handler()); };
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::GoldChange, b.Handler());

    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), (Log{"a", "b"}));

    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), Log{"a"});
}

TEST_F(SendTest, NestedPostRunsCompletelyBeforeTheOuterDispatchGoesOn) {
    // Posting is a direct call and not a queue: c runs inside a's handler, before b has seen the
    // outer message.
    a.action = [] { Send::SendMsg(SendType::StartShowGuide, {false, 3}); };
    Send::RegisterMsg(SendType::RequestShowGuide, a.Handler());
    Send::RegisterMsg(SendType::RequestShowGuide, b.Handler());
    Send::RegisterMsg(SendType::StartShowGuide, c.Handler());

    Send::SendMsg(SendType::RequestShowGuide, {true, 3});

    EXPECT_EQ(TakeLog(), (Log{"a", "c", "b"}));
}

TEST_F(SendTest, ThrowingHandlerAbortsOnlyThatPost) {
    int throwsLeft = 1;
    b.action = [&throwsLeft] {
        // The counter is tested before it is lowered, so the first call sees 1 and throws, and the
        // second sees 0 and returns normally.
        if (throwsLeft-- > 0) throw std::runtime_error("handler failed");
    };
    for (Listener* listener : {&a, &b, &c}) Send::RegisterMsg(SendType::GoldChange, listener->Handler());

    // The exception passes through SendMsg to the poster, and c, which comes later in the list, is
    // not called.
    EXPECT_THROW(Send::SendMsg(SendType::GoldChange), std::runtime_error);
    EXPECT_EQ(TakeLog(), (Log{"a", "b"}));

    // A second post reaching all three listeners shows that the exception left the bus able to
    // post and the list unchanged.
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(TakeLog(), (Log{"a", "b", "c"}));
}

TEST_F(SendTest, WrongPayloadTypeFailsAtTheReadAndReachesThePoster) {
    struct GoldReader {
        // The post below carries doubles, so reading element 1 as int throws here in the handler
        // instead of converting 105.0.
        void OnGoldChange(const Payload& payload) { gold = payload.Get<int>(1); }
        int gold = 0;
    } reader;
    Send::RegisterMsg(SendType::GoldChange, &reader, &GoldReader::OnGoldChange);
    Send::RegisterMsg(SendType::GoldChange, a.Handler());

    EXPECT_THROW(Send::SendMsg(SendType::GoldChange, {5.0, 105.0}), PayloadReadError);
    // The reader was registered first, so its error ends the post before the second listener gets
    // its turn.
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace sp
