/*
 * Checks the two records EventJournal keeps of logged events: a file with one JSON object per
 * line, rotated by size, and a list in memory of the latest ENTRY_RECORD_LIMIT entries. Initialize
 * takes effect only with the next DeliverEvents. The memory tests look at the order of the entries
 * and at the reuse of full slots without heap allocation. A journal that is switched off fills
 * neither record.
 */
#include "platform/services/EventJournal.h"

#include "platform/device/Clock.h"
#include "support/HeapCount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace sp {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // parse throws on a malformed line, so a half-written event fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(EventJournalTest, BecomesReadyOnTheNextDeliveryAndWritesOneLinePerEvent) {
    TempDir dir("journal");
    Clock::UseManual(1772445600);
    // The test does not create the "state" directory; the journal has to do so before it can
    // write.
    EventJournal journal({dir / "state" / "events.jsonl", true});
    bool done = false;
    journal.Initialize([&done] { done = true; });
    EXPECT_FALSE(journal.IsInitialized());
    journal.DeliverEvents();
    EXPECT_TRUE(done);
    EXPECT_TRUE(journal.IsInitialized());
    journal.LogAppEvent("level_achieved", {{"level", std::int64_t{1}}});
    journal.LogAppEvent("waterslide_upgrade", {{"placement", std::string("world_0_ticket_1")}});
    journal.ReportPause();
    // The journal is still alive here, so its lines must reach the file without waiting for its
    // destructor.
    const auto lines = Lines(dir / "state" / "events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // The clock's seconds are written as milliseconds: 1772445600 becomes 1772445600000.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":1772445600000,"name":"level_achieved","params":{"level":1}})"));
    EXPECT_EQ(lines[1]["params"]["placement"], "world_0_ticket_1");
    EXPECT_EQ(lines[2]["name"], "stats_pause");
    // The pause is the third line in the file but does not count as an app event.
    EXPECT_EQ(journal.AppEventCount(), 2);
    Clock::UseSystem();
}

TEST(EventJournalTest, RotatesBySizeKeepingTheLastFewFiles) {
    TempDir dir("journal-rotate");
    const auto file = dir / "events.jsonl";
    // At most 200 bytes per file and two older files. Forty events need far more than the 600
    // bytes this allows, so the oldest are dropped.
    EventJournal journal({file, true, 200, 2});
    for (int i = 0; i < 40; ++i) journal.LogAppEvent("event_" + std::to_string(i), {});
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir / "events.jsonl.1"));
    EXPECT_TRUE(std::filesystem::exists(dir / "events.jsonl.2"));
    EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl.3"));
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    // The newest event is in the file without a number.
    EXPECT_EQ(Lines(file).back()["name"], "event_39");
}

TEST(EventJournalTest, TheMemoryRecordKeepsTheLatestEntriesOldestFirst) {
    EventJournal journal;
    constexpr std::size_t logged = EventJournal::ENTRY_RECORD_LIMIT + 5;
    for (std::size_t i = 0; i < logged; ++i) {
        // Only even events carry a parameter, so parameters that end up with the wrong name are
        // noticed.
        const EventParams params =
            i % 2 == 0 ? EventParams{{"n", static_cast<std::int64_t>(i)}} : EventParams{};
        journal.LogAppEvent("event_" + std::to_string(i), params);
    }
    const auto entries = journal.Entries();
    ASSERT_EQ(entries.size(), EventJournal::ENTRY_RECORD_LIMIT);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Turns a place in the record into the number of the event: five were pushed out, so entry
        // 0 is event_5.
        const std::size_t i = logged - entries.size() + k;
        ASSERT_EQ(entries[k].name, "event_" + std::to_string(i));
        const EventParams expected = i % 2 == 0 ? EventParams{{"n", static_cast<std::int64_t>(i)}} : EventParams{};
        ASSERT_EQ(entries[k].params, expected) << i;
    }
    // The counter goes on past the limit of the record.
    EXPECT_EQ(journal.AppEventCount(), static_cast<int>(logged));
}

TEST(EventJournalTest, ALongRunRecordsTheUsualEventsWithoutAllocating) {
    // A slot that held an event without parameters takes one with a parameter a round later, and
    // the other way round: slot by slot, the pattern of the first round turned over.
    EventJournal journal;
    auto paramsOf = [](std::size_t i, bool turned) {
        // For i = 0 the first round has a parameter and the turned one has none; for i = 1 it is
        // the other way round.
        return (i % 3 == 0) != turned ? EventParams{{"type", std::string("Speed")}} : EventParams{};
    };
    const std::size_t slots = EventJournal::ENTRY_RECORD_LIMIT;
    // Fills every slot first, so that the record's initial growth stays out of the measurement.
    for (std::size_t i = 0; i < slots; ++i) journal.LogAppEvent("first", paramsOf(i, false));
    std::vector<EventParams> turned;
    // Built beforehand, because making the parameters may itself allocate.
    for (std::size_t i = 0; i < slots; ++i) turned.push_back(paramsOf(i, true));
    const std::int64_t allocations = HeapAllocationsDuring([&] {
        for (std::size_t i = 0; i < slots; ++i) journal.LogAppEvent("AdAppear", turned[i]);
    });
    EXPECT_EQ(allocations, 0);
    const auto entries = journal.Entries();
    ASSERT_EQ(entries.size(), slots);
    // A reused slot must hold exactly the new parameters, with nothing left from the first round.
    for (std::size_t i = 0; i < slots; ++i) ASSERT_EQ(entries[i].params, turned[i]) << i;
}

TEST(EventJournalTest, SwitchedOffItKeepsAndWritesNothing) {
    TempDir dir("journal-off");
    EventJournal journal({dir / "events.jsonl", false});
    journal.Start("key", "App Store");
    journal.LogAppEvent("level_achieved", {});
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl"));
}

}  // namespace
}  // namespace sp
