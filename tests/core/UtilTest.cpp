/*
 * Exercises the Util helpers for finding and adding components, showing localised text and
 * converting dates to Unix seconds. The node tests build their own trees outside the scene, and
 * the text test needs a language table and a chosen language first.
 */
#include "core/Util.h"
#include "platform/device/LocalTimeZone.h"

#include "core/TavrelException.h"
#include "support/FreshRunTest.h"
#include "tables/D2TableMgr.h"
#include "tables/RefLanguage.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class UtilTest : public FreshRunTest {};

// An empty component type, used where a node must lack the requested component.
struct Marker : Component {};

TEST_F(UtilTest, GetChildControlFollowsThePath) {
    Node root("Main");
    Text* filled = root.AddChild("Queue0")->AddChild("Bg")->AddChild("Filled")->AddComponent<Text>();
    // The path starts below the given node, so "Main" is not part of it.
    EXPECT_EQ(Util::GetChildControl<Text>(&root, "Queue0/Bg/Filled"), filled);
    EXPECT_EQ(Util::GetChildControl<Text>(&root, "Queue0/Bg/Missing"), nullptr);
    // The node exists but has no such component, which gives null just as a missing node or a null
    // root does.
    EXPECT_EQ(Util::GetChildControl<Marker>(&root, "Queue0/Bg/Filled"), nullptr);
    EXPECT_EQ(Util::GetChildControl<Text>(nullptr, "Queue0"), nullptr);
}

TEST_F(UtilTest, AddMissingComponentAddsOnlyOnce) {
    Node node("n");
    Marker* first = Util::AddMissingComponent<Marker>(&node);
    EXPECT_EQ(Util::AddMissingComponent<Marker>(&node), first);
    EXPECT_EQ(node.Components().size(), 1u);
}

TEST_F(UtilTest, SetTextShowsTheLocalisedText) {
    D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                            D2TableMgr::LoadTableByText("language", "l\nKey\tCN\nMax\t满级\n", 2, 3));
    // The language picks the column of the loaded table, so the key "Max" resolves to its CN text.
    RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
    Text text;
    text.SetText("before");
    Util::SetText(&text, "");
    EXPECT_EQ(text.GetText(), "before");
    Util::SetText(&text, "Max");
    EXPECT_EQ(text.GetText(), "满级");
    // There is nothing to compare here: the check is that a null target is passed over without a
    // crash.
    Util::SetText(nullptr, "Max");
}

TEST_F(UtilTest, ToUnixTimestamp) {
    using namespace std::chrono;
    // The 900 milliseconds are cut off, not rounded up to the next second.
    EXPECT_EQ(Util::ToUnixTimestamp(system_clock::time_point{} + milliseconds(1'700'000'000'900)), 1'700'000'000);
    EXPECT_EQ(Util::ToUnixTimestamp(CalendarTime{2024, 2, 29, 12, 30, 15, 999, DateTimeKind::Utc}), 1709209815);
    EXPECT_EQ(Util::ToUnixTimestamp(CalendarTime{1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Unspecified}), 1);
    LocalTimeZone::Set("Asia/Shanghai");
    // Shanghai is eight hours ahead of UTC, so 20:30:15 there is the same instant as the 12:30:15
    // UTC above.
    EXPECT_EQ(Util::ToUnixTimestamp(CalendarTime{2024, 2, 29, 20, 30, 15, 0, DateTimeKind::Local}), 1709209815);
    LocalTimeZone::Set("Europe/Berlin");
    // In July Berlin is two hours ahead, so this is 12:30:15 UTC; a fixed winter offset would be
    // an hour out.
    EXPECT_EQ(Util::ToUnixTimestamp(CalendarTime{2024, 7, 1, 14, 30, 15, 0, DateTimeKind::Local}), 1719837015);
}

}  // namespace
}  // namespace sp
