#pragma once

#include <cstdint>
#include <string>

namespace sp {

// What the reminder manager needs of a notification service. Moments are Unix seconds.
class INotification {
public:
    virtual ~INotification() = default;
    virtual void Init() = 0;
    // Fires first at `fireTime`, then again every `repeatTimeSpan` seconds.
    virtual void SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime,
                                  std::int64_t repeatTimeSpan) = 0;
    virtual void SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime) = 0;
    virtual void ClearAll() = 0;
};

}  // namespace sp
