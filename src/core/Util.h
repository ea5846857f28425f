#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day, as a clock or a save shows it.
struct CalendarTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

// Look-ups of interface parts and localised text assignment.
class Util {
public:
    // The component T of the descendant at a "/"-separated path below node; nullptr when either is
    // missing.
    template <typename T>
    static T* GetChildControl(const Node* node, std::string_view path) {
        if (!node) return nullptr;
        const Node* child = node->Find(path);
        return child ? child->GetComponent<T>() : nullptr;
    }

    // Shows the localised text of the key str; nothing when the control is absent or str empty.
    static void SetText(Text* txt, const std::string& str);

    template <typename T>
    static T* AddMissingComponent(Node* node) {
        if (T* existing = node->GetComponent<T>()) return existing;
        return node->AddComponent<T>();
    }

    // Whole seconds since 1970-01-01 00:00 UTC, the fraction of a second dropped.
    static std::int64_t ToUnixTimestamp(std::chrono::system_clock::time_point time);
    // Unspecified times are taken as UTC; a local time is converted in the device's time zone.
    static std::int64_t ToUnixTimestamp(const CalendarTime& time);
};

}  // namespace sp
