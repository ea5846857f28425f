#pragma once

#include "platform/services/EventJournal.h"

#include <string>
#include <vector>

namespace sp::test {

// The names of the journal's entries, in order; the activation and statistics reports left out.
inline std::vector<std::string> AppEventNames(const EventJournal& journal) {
    std::vector<std::string> names;
    for (const auto& entry : journal.Entries())
        if (entry.name != "app_activated" && entry.name.rfind("stats_", 0) != 0) names.push_back(entry.name);
    return names;
}

// The entries of one event name.
inline std::vector<JournalEntry> EntriesNamed(const EventJournal& journal, const std::string& name) {
    std::vector<JournalEntry> found;
    for (const auto& entry : journal.Entries())
        if (entry.name == name) found.push_back(entry);
    return found;
}

}  // namespace sp::test
