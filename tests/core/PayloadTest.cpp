/*
 * Pins down how a message payload stores a short list of mixed values and gives them back by
 * position and type. Reads are strict: the requested type must match the stored one, except that
 * an object pointer may also be read as its base class, and a bad read throws an error naming the
 * position and both types. The remaining tests cover the check that does not throw, and copying
 * and moving for both ways of storing elements.
 */
#include "core/Payload.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sp {
namespace paytest {

enum class MapState { Lock = 0, CanUnlock = 1, Unlock = 2 };
enum class RewardType { Earn = 1, Speed = 2 };

// BaseData is polymorphic while Customer is a plain struct, so pointers to both sorts of class are
// covered.
struct BaseData {
    virtual ~BaseData() = default;
    int level = 3;
};
struct UpgradeData : BaseData {};
struct Customer {
    int id = 7;
};

TEST(PayloadTest, ReadsBackEverySupportedType) {
    Customer customer;
    UpgradeData upgrade;
    // The text goes in as a string literal and is read back as std::string. The two pointers refer
    // to locals of the test, so the payload must not be read after those are gone.
    const Payload payload{42, 0.5f, 2.25, true, "Not Enough Gold", MapState::Unlock, Vec3{1, 2, 0}, &customer, &upgrade};

    ASSERT_EQ(payload.Size(), 9u);
    EXPECT_EQ(payload.Get<int>(0), 42);
    EXPECT_EQ(payload.Get<float>(1), 0.5f);
    EXPECT_EQ(payload.Get<double>(2), 2.25);
    EXPECT_TRUE(payload.Get<bool>(3));
    EXPECT_EQ(payload.Get<std::string>(4), "Not Enough Gold");
    EXPECT_EQ(payload.Get<MapState>(5), MapState::Unlock);
    EXPECT_EQ(payload.Get<Vec3>(6), (Vec3{1, 2, 0}));
    EXPECT_EQ(payload.Get<Customer*>(7), &customer);
    EXPECT_EQ(payload.Get<UpgradeData*>(8), &upgrade);
    // An object posted as a derived class can be read as its base class.
    EXPECT_EQ(payload.Get<BaseData*>(8), static_cast<BaseData*>(&upgrade));
}

TEST(PayloadTest, WrongTypeOrMissingElementFailsAtTheRead) {
    Customer customer;
    BaseData data;
    const Payload payload{5.0, 0.5f, MapState::Lock, &customer, &data, "text", 1};
    // Each read is wrapped in a lambda so that the loop can check them one by one and name the one
    // that failed to throw. The payload has seven elements, so position 7 is the first one past
    // the end. Even a widening read such as float as double is refused.
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"double as int", [&] { payload.Get<int>(0); }},
        {"float as double", [&] { payload.Get<double>(1); }},
        {"enum as another enum", [&] { payload.Get<RewardType>(2); }},
        {"enum as int", [&] { payload.Get<int>(2); }},
        {"object as another class", [&] { payload.Get<BaseData*>(3); }},
        {"base object as derived class", [&] { payload.Get<UpgradeData*>(4); }},
        {"string as bool", [&] { payload.Get<bool>(5); }},
        {"int as bool", [&] { payload.Get<bool>(6); }},
        {"missing position", [&] { payload.Get<int>(7); }},
    };
    for (const auto& [name, read] : reads) {
        EXPECT_THROW(read(), PayloadReadError) << name;
    }
}

TEST(PayloadTest, ErrorNamesThePositionAndBothTypes) {
    const Payload payload{1, MapState::Lock};
    try {
        payload.Get<RewardType>(1);
        FAIL() << "no error";
    } catch (const PayloadReadError& error) {
        // Positions count from zero, so element 1 is the MapState value. The stored type comes
        // first in the text and the requested type last.
        EXPECT_STREQ(error.what(), "payload element 1 is enum sp.paytest.MapState, not sp.paytest.RewardType");
    }
}

TEST(PayloadTest, IsTellsOptionalElementsApart) {
    Customer customer;
    const Payload twoElements{true, 4};
    const Payload threeElements{true, 4, &customer};

    // Asking about a position past the end answers false where Get would throw, so a handler can
    // probe for an optional last element.
    EXPECT_FALSE(twoElements.Is<Customer*>(2));
    EXPECT_TRUE(threeElements.Is<Customer*>(2));
    EXPECT_FALSE(threeElements.Is<int>(0));
    EXPECT_TRUE(Payload{}.Empty());
}

TEST(PayloadTest, CopiesAndMovesKeepTheElements) {
    // Three elements stay inside the payload, five go to the heap; both must survive copies.
    const Payload payloads[] = {{1, std::string(40, 'x'), 3}, {1, std::string(40, 'x'), 3, 4, 5}};
    for (const Payload& original : payloads) {
        Payload copy = original;
        // The targets of both assignments start with other contents, which the assignment has to
        // replace in full.
        Payload assigned{9.0};
        assigned = copy;
        Payload moved = std::move(copy);
        Payload moveAssigned{"old"};
        moveAssigned = std::move(assigned);

        for (const Payload* payload : {&moved, &moveAssigned}) {
            ASSERT_EQ(payload->Size(), original.Size());
            EXPECT_EQ(payload->Get<int>(0), 1);
            EXPECT_EQ(payload->Get<std::string>(1), std::string(40, 'x'));
            // The last element of each payload equals its size: 3 at position 2 in the short one
            // and 5 at position 4 in the long one.
            EXPECT_EQ(payload->Get<int>(original.Size() - 1), static_cast<int>(original.Size()));
        }
        // The payload that was moved from must end up empty and not keep elements it has given
        // away.
        EXPECT_TRUE(copy.Empty());
    }
}

}  // namespace paytest
}  // namespace sp
