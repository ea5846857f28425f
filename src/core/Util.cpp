/*
 * Puts localised text on a control and converts clock or calendar times to Unix seconds.
 */
#include "core/Util.h"

#include "platform/device/LocalTimeZone.h"
#include "tables/RefLanguage.h"

#include <ctime>

namespace sp {

void Util::SetText(Text* txt, const std::string& str) {
    if (!txt || str.empty()) return;
    txt->SetText(RefLanguage::GetValue(str));
}

std::int64_t Util::ToUnixTimestamp(std::chrono::system_clock::time_point time) {
    // The cast truncates towards zero, so 1.5 s before 1970 gives -1.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::int64_t Util::ToUnixTimestamp(const CalendarTime& time) {
    if (time.kind == DateTimeKind::Local) {
        LocalDateTime local;
        local.year = time.year;
        local.month = time.month;
        local.day = time.day;
        local.hour = time.hour;
        local.minute = time.minute;
        local.second = time.second;
        return LocalTimeZone::ToUnix(local);
    }
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // timegm reads the fields as UTC, where mktime would apply the device's zone. The millisecond
    // field plays no part.
    return timegm(&tm);
}

}  // namespace sp
