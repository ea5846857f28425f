/*
 * Keeps values in a hash map, using the shared helpers of KeyValueStore.h. Set and SetText create
 * a missing key through operator[] and reuse a held text's storage; Get and Entries hand out
 * copies.
 */
#include "platform/store/MemoryStore.h"

namespace sp {

std::optional<StoreValue> MemoryStore::Get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Set(const std::string& key, StoreValue value) { AssignValue(values_[key], value); }

void MemoryStore::SetText(const std::string& key, std::string_view text) { AssignText(values_[key], text); }

bool MemoryStore::Has(const std::string& key) const { return values_.count(key) != 0; }

void MemoryStore::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, StoreValue>> MemoryStore::Entries() const {
    return SortedEntries(values_);
}

}  // namespace sp
