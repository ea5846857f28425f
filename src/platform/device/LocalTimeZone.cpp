/*
 * Keeps the chosen zone in the TZ environment variable and converts between Unix seconds and wall
 * time through the C library. Set rewrites TZ and calls tzset, so later conversions follow the new
 * zone; the change holds for the whole process. The TZ found at the first Set or Name call is
 * saved before anything overwrites it, which lets an empty name restore it. ToLocal and
 * UtcOffsetSeconds read localtime_r directly, while ToUnix searches for the moment by trying
 * offsets.
 */
#include "platform/device/LocalTimeZone.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include <stdlib.h>

namespace sp {

namespace {
constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr const char* ZONE_DIR = "/usr/share/zoneinfo";

struct ZoneState {
    std::string name;                      // empty: the machine's zone
    bool captured = false;                 // whether the machine's TZ was read yet
    std::optional<std::string> machineTz;  // TZ as the program was started with it
};

ZoneState& Zone() {
    static ZoneState state;
    return state;
}

void CaptureMachineTz() {
    ZoneState& z = Zone();
    // An empty machineTz can also mean that TZ was unset, so a separate flag keeps a later call
    // from saving a value Set wrote.
    if (z.captured) return;
    z.captured = true;
    if (const char* tz = std::getenv("TZ")) z.machineTz = tz;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969
    // with doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The wall time read as if it were UTC.
std::int64_t WallSeconds(const LocalDateTime& t) {
    std::int64_t year = t.year;
    std::int64_t month = t.month - 1;
    // Division is rounded down by hand because C++ truncates toward zero: month 0 becomes December
    // of the year before.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month = ((month % 12) + 12) % 12 + 1;
    return DaysFromCivil(year, month, 1) * SECONDS_PER_DAY + (t.day - 1) * SECONDS_PER_DAY +
           std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
}

std::tm LocalTm(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string TrimZoneName(std::string name) {
    // ":/usr/share/zoneinfo/Europe/Berlin" comes out as "Europe/Berlin".
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    const std::string prefix = std::string(ZONE_DIR) + "/";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return name;
}
}  // namespace

void LocalTimeZone::Set(const std::string& ianaName) {
    CaptureMachineTz();
    ZoneState& z = Zone();
    z.name = ianaName;
    if (ianaName.empty()) {
        if (z.machineTz) {
            setenv("TZ", z.machineTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    } else {
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(ZONE_DIR) / ianaName, error))
            Log::Warning("Unknown time zone {}, using UTC", ianaName);
        setenv("TZ", ianaName.c_str(), 1);
    }
    // localtime_r need not look at TZ again by itself, so the change is announced here.
    tzset();
}

std::string LocalTimeZone::Name() {
    CaptureMachineTz();
    const ZoneState& z = Zone();
    if (!z.name.empty()) return z.name;
    if (z.machineTz && !z.machineTz->empty()) return TrimZoneName(*z.machineTz);
    std::ifstream file("/etc/timezone");
    std::string line;
    if (file && std::getline(file, line) && !line.empty()) return line;
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string path = target.string();
        const auto at = path.find("zoneinfo/");
        // Skips the 9 characters of "zoneinfo/".
        if (at != std::string::npos) return path.substr(at + 9);
    }
    return "UTC";
}

LocalDateTime LocalTimeZone::ToLocal(std::int64_t unixSeconds) {
    const std::tm tm = LocalTm(unixSeconds);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

int LocalTimeZone::UtcOffsetSeconds(std::int64_t unixSeconds) {
    return static_cast<int>(LocalTm(unixSeconds).tm_gmtoff);
}

std::int64_t LocalTimeZone::ToUnix(const LocalDateTime& local) {
    // Worked out from offsets rather than mktime, whose choice for skipped and doubled wall times
    // is not pinned down. The offsets a day either side bracket any clock change near the wall time.
    const std::int64_t wall = WallSeconds(local);
    const std::int64_t before = wall - UtcOffsetSeconds(wall - SECONDS_PER_DAY);
    const std::int64_t after = wall - UtcOffsetSeconds(wall + SECONDS_PER_DAY);
    const auto names = [wall](std::int64_t moment) { return moment + UtcOffsetSeconds(moment) == wall; };
    const bool beforeFits = names(before);
    const bool afterFits = names(after);
    // Both fit on ordinary days, when they are equal, and for a doubled time: 02:30 on Berlin's
    // autumn night gives 00:30 and 01:30 UTC, and the smaller wins.
    if (beforeFits && afterFits) return std::min(before, after);
    if (beforeFits) return before;
    if (afterFits) return after;
    // Neither fits a skipped time: 02:30 on Berlin's spring night, less 3600, is 01:30 UTC, which
    // reads as 03:30.
    return before;
}

}  // namespace sp
