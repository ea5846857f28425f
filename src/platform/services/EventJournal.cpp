/*
 * Turns app events and statistics reports into journal entries through one path, Record, which
 * fills the next slot of a fixed ring in memory and, when a file is set, appends the same entry as
 * a JSON line. The running count of records picks the slot and lets Entries restore the order. The
 * file is rotated before a line that would take it past its size limit.
 */
#include "platform/services/EventJournal.h"

#include "platform/device/Clock.h"
#include "platform/device/UserDirs.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace sp {

EventJournal::EventJournal(Options options_) : options(std::move(options_)) {}

std::filesystem::path EventJournal::DefaultFile() {
    return UserBaseDir("XDG_STATE_HOME", ".local/state") / "splashpark" / "events.jsonl";
}

// An empty callback becomes one that does nothing, because DeliverEvents reads an empty
// `pendingDone` as no request and would not mark the journal initialized.
void EventJournal::Initialize(std::function<void()> onDone) {
    // Ready on the next delivery, never inside the call, as a real service would be.
    pendingDone = onDone ? std::move(onDone) : [] {};
}

void EventJournal::DeliverEvents() {
    if (!pendingDone) return;
    initialized = true;
    // Moved out and cleared before the call, so a callback that calls Initialize again leaves its
    // new request for a later delivery.
    auto done = std::move(pendingDone);
    pendingDone = nullptr;
    done();
}

void EventJournal::ReportActivation() { Record("app_activated", {}); }

void EventJournal::LogAppEvent(const std::string& name, const EventParams& params) {
    // Checked here as well as in Record, so that `appEvents` does not grow while the journal is
    // switched off.
    if (!options.enabled) return;
    ++appEvents;
    Record(name, params);
}

void EventJournal::Start(const std::string& appKey, const std::string& channel) {
    Record("stats_start", {{"app_key", appKey}, {"channel", channel}});
}
void EventJournal::ReportPause() { Record("stats_pause", {}); }
void EventJournal::ReportResume() { Record("stats_resume", {}); }
void EventJournal::ReportEnd() { Record("stats_end", {}); }

void EventJournal::Record(const std::string& name, const EventParams& params) {
    if (!options.enabled) return;
    // Assigning into a used slot reuses its strings and map nodes.
    JournalEntry& entry = slots[recorded % slots.size()];
    entry.unixMillis = Clock::NowUnixMillis();
    entry.name = name;
    AssignParams(recorded % slots.size(), params);
    ++recorded;
    if (options.file) Append(entry);
}

void EventJournal::AssignParams(std::size_t slot, const EventParams& params) {
    // The map's own assignment reuses its nodes but frees the ones it does not need; a slot keeps
    // one of those aside for its next event with more parameters.
    EventParams& held = slots[slot].params;
    EventParams::node_type& spare = spareNodes[slot];
    // With one parameter held and two coming, the spare node goes in under its old key, and the
    // assignment below can then reuse both nodes. If that key is already held, insert hands the
    // node back and it stays the spare.
    if (spare && held.size() < params.size()) {
        auto put = held.insert(std::move(spare));
        if (!put.inserted) spare = std::move(put.node);
    }
    // Going from three parameters to one, one node is set aside, one is reused and one is freed.
    if (!spare && held.size() > params.size()) spare = held.extract(held.begin());
    held = params;
}

std::vector<JournalEntry> EventJournal::MakeSlots() {
    std::vector<JournalEntry> made(ENTRY_RECORD_LIMIT);
    // The default-made parameter only provides a node to reuse; Entries does not reach a slot
    // before an event has been recorded in it.
    for (JournalEntry& slot : made) slot.params.emplace();
    return made;
}

std::vector<JournalEntry> EventJournal::Entries() const {
    const std::size_t kept = std::min(recorded, slots.size());
    std::vector<JournalEntry> latest;
    latest.reserve(kept);
    // After 1030 records with 1024 slots, n runs from 6 to 1029: slots 6 to 1023 come first, then
    // 0 to 5, which hold the newest entries.
    for (std::size_t n = recorded - kept; n < recorded; ++n) latest.push_back(slots[n % slots.size()]);
    return latest;
}

void EventJournal::Append(const JournalEntry& entry) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : entry.params)
        std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
    const std::string line =
        nlohmann::json{{"time", entry.unixMillis}, {"name", entry.name}, {"params", params}}.dump() + "\n";

    std::error_code error;
    // A bare file name has an empty parent path, so the current directory stands in for it.
    std::filesystem::create_directories(options.file->parent_path().empty() ? "." : options.file->parent_path(), error);
    // This call sets `error` afresh. A file that does not exist yet has no size, so the error
    // skips the rotation.
    const auto size = std::filesystem::file_size(*options.file, error);
    if (!error && size + line.size() > options.maxBytes) Rotate();
    std::ofstream out(*options.file, std::ios::app | std::ios::binary);
    out << line;
    if (!out && !writeFailed) {
        writeFailed = true;
        Log::Error("event log: cannot write {}; events are kept in memory only", options.file->string());
    }
}

void EventJournal::Rotate() {
    // events.jsonl -> .1 -> .2 ...; the oldest beyond keepFiles is dropped.
    const auto numbered = [this](int n) { return std::filesystem::path(options.file->string() + "." + std::to_string(n)); };
    std::error_code error;
    std::filesystem::remove(numbered(options.keepFiles), error);
    // Runs from the highest number down so that each target name is already vacated: with three
    // files kept, .2 becomes .3, then .1 becomes .2. Gaps in the row only set `error`, which is
    // ignored.
    for (int n = options.keepFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), error);
    if (options.keepFiles >= 1) std::filesystem::rename(*options.file, numbered(1), error);
    else std::filesystem::remove(*options.file, error);
}

}  // namespace sp
