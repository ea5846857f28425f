#include "core/Util.h"

#include "core/TavrelException.h"
#include "tables/RefLanguage.h"

#include <ctime>

namespace sp {

void Util::SetText(Text* txt, const std::string& str) {
    if (!txt || str.empty()) return;
    txt->SetText(RefLanguage::GetValue(str));
}

std::int64_t Util::ToUnixTimestamp(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::int64_t Util::ToUnixTimestamp(const CalendarTime& time) {
    if (time.kind == DateTimeKind::Local)
        throw TavrelException("ToUnixTimestamp: a local time needs its offset from UTC");
    return ToUnixTimestamp(time, std::chrono::seconds{0});
}

std::int64_t Util::ToUnixTimestamp(const CalendarTime& time, std::chrono::seconds localUtcOffset) {
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    std::int64_t seconds = timegm(&tm);
    if (time.kind == DateTimeKind::Local) seconds -= localUtcOffset.count();
    return seconds;
}

}  // namespace sp
