/*
 * Checks that one static table of message kinds and member functions can put an object on the
 * message bus and take it off again. Each test hands the fixture's subscriber to the table, then
 * examines the bus through its queries and by posting, with the calls vector recording which
 * handlers ran.
 */
#include "core/MessageTable.h"

#include "core/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

struct Subscriber {
    void OnGold(const Payload&) { calls.push_back("gold"); }
    void OnMap(const Payload&) { calls.push_back("map"); }

    static const MessageTable<Subscriber> messages;
    std::vector<std::string> calls;
};

const MessageTable<Subscriber> Subscriber::messages{
    {SendType::GoldChange, &Subscriber::OnGold},
    {SendType::MapChange, &Subscriber::OnMap},
};

class MessageTableTest : public ::testing::Test {
protected:
    // Resetting on both sides of a test keeps singleton state from crossing between these tests
    // and others in the same process.
    void SetUp() override { SingletonRegistry::ResetAll(); }
    void TearDown() override { SingletonRegistry::ResetAll(); }

    Subscriber subscriber;
};

TEST_F(MessageTableTest, RegistersEveryKindToItsOwnHandler) {
    Subscriber::messages.RegisterAll(&subscriber);

    EXPECT_TRUE(Send::IsRegistered(SendType::GoldChange, BroadcastCallBack::Of(&subscriber, &Subscriber::OnGold)));
    EXPECT_TRUE(Send::IsRegistered(SendType::MapChange, BroadcastCallBack::Of(&subscriber, &Subscriber::OnMap)));
    // Posting in the reverse of the table's order shows that the recorded order follows the posts
    // and that each kind reaches only its own handler.
    Send::SendMsg(SendType::MapChange);
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(subscriber.calls, (std::vector<std::string>{"map", "gold"}));
}

TEST_F(MessageTableTest, UnregisteringLeavesNoHandlerBehind) {
    Subscriber::messages.RegisterAll(&subscriber);
    Subscriber::messages.UnregisterAll(&subscriber);

    EXPECT_EQ(Send::HandlerCount(SendType::GoldChange), 0u);
    EXPECT_EQ(Send::HandlerCount(SendType::MapChange), 0u);
    Send::SendMsg(SendType::GoldChange);
    EXPECT_TRUE(subscriber.calls.empty());
}

}  // namespace
}  // namespace sp
