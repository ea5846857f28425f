#pragma once

namespace sp {

// CanSign: the day's turn has come and a calendar day has passed since the last collection.
enum class SignState { CanSign = 0, Signed = 1, SignLock = 2 };

}  // namespace sp
