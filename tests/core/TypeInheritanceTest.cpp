/*
 * Checks run-time questions about inheritance, where types are given as type_info instead of
 * template arguments. DerivesFrom answers yes or no, and UpcastTo turns an object's address into
 * that of its base, or null when no public, unambiguous base matches. The small structs below
 * supply one inheritance shape each.
 */
#include "core/TypeInheritance.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace sp {
namespace {

struct Root {
    virtual ~Root() = default;
};
struct Child : Root {};
struct GrandChild : Child {};
struct Other {
    virtual ~Other() = default;
};
// Child, and with it Root, comes second, so Root's address differs from that of the whole object.
struct Both : Other, Child {};
struct Hidden : private Root {};
// A virtual base has no fixed offset from the derived type; its place is found through the object
// itself.
struct Shared : virtual Root {};
struct Plain {};
struct Left : Root {};
struct Right : Root {};
struct Twice : Left, Right {};  // Root twice: ambiguous

TEST(TypeInheritanceTest, FindsPublicBasesAtRunTime) {
    const struct {
        const std::type_info& type;
        bool derives;
        const char* what;
    } cases[] = {
        {typeid(Root), true, "the type itself"},
        {typeid(Child), true, "direct base"},
        {typeid(GrandChild), true, "indirect base"},
        {typeid(Both), true, "second of several bases"},
        {typeid(Shared), true, "virtual base"},
        {typeid(Hidden), false, "private base"},
        {typeid(Other), false, "unrelated class"},
        {typeid(Plain), false, "class without virtual functions"},
        {typeid(int), false, "not a class"},
    };
    // Root is the target in all rows, and a type counts as deriving from itself.
    for (const auto& c : cases) EXPECT_EQ(DerivesFrom(c.type, typeid(Root)), c.derives) << c.what;
}

TEST(TypeInheritanceTest, UpcastsAsAStaticCastWould) {
    Both both;
    Shared shared;
    Hidden hidden;
    Other other;
    Twice twice;
    // The second base of Both sits at an offset, so the pointer must be adjusted.
    EXPECT_EQ(UpcastTo(&both, typeid(Both), typeid(Root)), static_cast<Root*>(&both));
    EXPECT_EQ(UpcastTo(&both, typeid(Both), typeid(Other)), static_cast<Other*>(&both));
    EXPECT_EQ(UpcastTo(&shared, typeid(Shared), typeid(Root)), static_cast<Root*>(&shared));
    // Root is really inside Hidden, but private inheritance keeps it out of reach, so the answer
    // is null as for an unrelated type.
    EXPECT_EQ(UpcastTo(&hidden, typeid(Hidden), typeid(Root)), nullptr);
    EXPECT_EQ(UpcastTo(&other, typeid(Other), typeid(Root)), nullptr);
    // With two Root parts there is no single right address, so null is returned rather than one of
    // them.
    EXPECT_EQ(UpcastTo(&twice, typeid(Twice), typeid(Root)), nullptr);
    EXPECT_EQ(UpcastTo(&other, typeid(Other), typeid(int)), nullptr);
}

}  // namespace
}  // namespace sp
