/*
 * Checks a zone name in two stages: first its form as a path, then the file it leads to under the
 * zone folder.
 */
#include "platform/device/TimeZoneDatabase.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace sp {

namespace {
constexpr const char* ZONE_DIR = "/usr/share/zoneinfo";
// Every compiled zone file starts with these four bytes.
constexpr std::array<char, 4> ZONE_FILE_MAGIC = {'T', 'Z', 'i', 'f'};
}  // namespace

bool TimeZoneDatabase::Has(std::string_view name) {
    const std::filesystem::path relative(name);
    // Joining an absolute path would discard ZONE_DIR altogether.
    if (name.empty() || relative.is_absolute()) return false;
    for (const auto& part : relative)
        if (part == "." || part == "..") return false;
    const std::filesystem::path file = std::filesystem::path(ZONE_DIR) / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    // A file shorter than four bytes fails the read and so counts as no zone.
    return in.read(magic.data(), magic.size()) && magic == ZONE_FILE_MAGIC;
}

}  // namespace sp
