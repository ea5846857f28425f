#pragma once

namespace sp {

// The screen shapes the park camera is placed for.
enum class DeviceType { Ipad = 0, Phone = 1, PhoneX = 2 };

}  // namespace sp
