#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using namespace std::string_literals;

TEST(MemoryStoreTest, EntriesAreSortedByKeyBytesWhateverTheOrderOfWrites) {
    // Upper case before lower, a prefix before its longer keys, digits as text ("Z10" before "Z9").
    const std::vector<std::string> written = {"ab", "Z9", "a", "B", "Z10", "a.b", "Gold", "GoldCache2", "", "Gold1"};
    MemoryStore store;
    for (std::size_t i = 0; i < written.size(); ++i) store.Set(written[i], static_cast<std::int32_t>(i));
    store.SetText("a", "again");  // a rewrite keeps one entry with the new value

    const std::vector<std::string> sorted = {"", "B", "Gold", "Gold1", "GoldCache2", "Z10", "Z9", "a", "a.b", "ab"};
    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(entries[i].first, sorted[i]) << i;
    EXPECT_EQ(entries[7].second, StoreValue("again"s));
    EXPECT_EQ(entries[6].second, StoreValue(std::int32_t{1}));
}

}  // namespace
}  // namespace sp
