#pragma once

#include <string_view>

namespace sp {

// The system's database of IANA time zones.
class TimeZoneDatabase {
public:
    // Whether the name ("Europe/Berlin", "UTC") is a zone of the database: a relative name without
    // "." or ".." parts whose file holds zone data. Anything else would make the C library fall
    // back to UTC without a word.
    static bool Has(std::string_view name);
};

}  // namespace sp
