#pragma once

#include "platform/services/AnalyticsServices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sp {

// One line of the journal.
struct JournalEntry {
    std::int64_t unixMillis = 0;
    std::string name;
    EventParams params;
};

// The local form of both analytics services: every app event and every statistics report becomes
// one JSON line {"time", "name", "params"} in a file, rotated by size (events.jsonl.1 is the
// previous file, up to `keepFiles` of them), and is also kept in memory for the run. Without a
// file it only records in memory; switched off it keeps nothing. Nothing leaves the machine.
// The memory record keeps the latest ENTRY_RECORD_LIMIT entries in slots made at construction,
// each with room for one parameter, so recording the usual event allocates nothing.
class EventJournal final : public AppEventLog, public StatsService {
public:
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 1024 * 1024;
    static constexpr int DEFAULT_KEEP_FILES = 3;
    static constexpr std::size_t ENTRY_RECORD_LIMIT = 1024;

    struct Options {
        std::optional<std::filesystem::path> file;
        bool enabled = true;
        std::uintmax_t maxBytes = DEFAULT_MAX_BYTES;
        int keepFiles = DEFAULT_KEEP_FILES;
    };

    EventJournal() = default;
    explicit EventJournal(Options options);

    // $XDG_STATE_HOME/splashpark/events.jsonl (~/.local/state/splashpark/events.jsonl).
    static std::filesystem::path DefaultFile();

    void Initialize(std::function<void()> onDone) override;
    bool IsInitialized() const override { return initialized; }
    void ReportActivation() override;
    void LogAppEvent(const std::string& name, const EventParams& params) override;
    void DeliverEvents() override;

    void Start(const std::string& appKey, const std::string& channel) override;
    void SetLogging(bool enabled) override { sdkLogging = enabled; }
    void ReportPause() override;
    void ReportResume() override;
    void ReportEnd() override;

    // The latest entries (at most ENTRY_RECORD_LIMIT), oldest first.
    std::vector<JournalEntry> Entries() const;
    // App events only (no activation or statistics reports).
    int AppEventCount() const { return appEvents; }
    const std::optional<std::filesystem::path>& File() const { return options.file; }
    bool Enabled() const { return options.enabled; }

private:
    void Record(const std::string& name, const EventParams& params);
    void AssignParams(std::size_t slot, const EventParams& params);
    void Append(const JournalEntry& entry);
    void Rotate();

    static std::vector<JournalEntry> MakeSlots();

    Options options;
    // Entry n lives in slot n % ENTRY_RECORD_LIMIT.
    std::vector<JournalEntry> slots = MakeSlots();
    // Per slot, the node of a parameter its last event did not need.
    std::vector<EventParams::node_type> spareNodes = std::vector<EventParams::node_type>(ENTRY_RECORD_LIMIT);
    std::size_t recorded = 0;
    std::function<void()> pendingDone;
    bool initialized = false;
    bool sdkLogging = true;
    int appEvents = 0;
    // One error line for a file that cannot be written, not one per event.
    bool writeFailed = false;
};

}  // namespace sp
