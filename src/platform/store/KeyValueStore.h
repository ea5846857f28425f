#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sp {

// The three native kinds a persisted value can have; everything else is encoded on top of them.
using StoreValue = std::variant<std::int32_t, float, std::string>;

// Short names of the kinds, as the save editor prints them and log lines use them.
constexpr std::string_view StoreKindName(const StoreValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "text";
    }
}

// A key's value as an earlier copy of the store holds it; `source` names the copy for log lines.
struct BackupValue {
    std::string source;
    StoreValue value;
};

// The room every stored text keeps at least. Any number the game writes as text fits (a double
// takes at most 24 characters), so a value rewritten every frame (money, a time) goes back to the
// heap neither as it gains digits nor when it first outgrows the room inside the string itself.
constexpr std::size_t TEXT_ROOM = 32;

// Puts a text into a value, into the text it holds already when it holds one. A text that outgrows
// its room gets half as much again, and never less than TEXT_ROOM.
inline void AssignText(StoreValue& value, std::string_view text) {
    auto* held = std::get_if<std::string>(&value);
    if (held == nullptr) held = &value.emplace<std::string>();
    if (held->capacity() < std::max(text.size(), TEXT_ROOM)) {
        held->reserve(std::max(text.size() + text.size() / 2, TEXT_ROOM));
    }
    held->assign(text);
}

// Puts any value into a stored one, a text as AssignText does.
inline void AssignValue(StoreValue& stored, const StoreValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        AssignText(stored, *text);
    } else {
        stored = value;
    }
}

// Every key of a map with its value, sorted by key, as Entries gives them; for stores that keep
// their values hashed.
template <typename Map>
std::vector<std::pair<std::string, StoreValue>> SortedEntries(const Map& values) {
    std::vector<std::pair<std::string, StoreValue>> entries(values.begin(), values.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// A flat persistent set of named values. Reads and writes hit memory at once; when the writes
// reach the disk is up to the store (EndFrame and Flush are the moments it may use).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<StoreValue> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, StoreValue value) = 0;
    // The same as Set with a text, reusing the storage of the text the key holds where it can, so
    // a value rewritten every frame does not allocate.
    virtual void SetText(const std::string& key, std::string_view text) { Set(key, std::string(text)); }
    virtual bool Has(const std::string& key) const = 0;
    virtual void DeleteAll() = 0;
    // Every key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> Entries() const = 0;

    // Called once at the end of every frame: commit what changed during the frame.
    virtual void EndFrame() = 0;
    // Called on pause, focus loss and exit: everything set so far must survive a power cut.
    virtual void Flush() = 0;

    // Called after the flush of a clean pause or exit: keep a copy of the store as it is now.
    virtual void Backup() {}
    // The key's readable values in the kept copies, newest first; empty for a store without any.
    virtual std::vector<BackupValue> BackupValues(const std::string&) const { return {}; }
    // Why the last write to the disk failed, while it keeps failing; nothing while writes work.
    virtual std::optional<std::string> WriteError() const { return std::nullopt; }
};

}  // namespace sp
