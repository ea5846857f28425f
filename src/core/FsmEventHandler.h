#pragma once

#include "core/Ifsm.h"
#include "core/MemberCallback.h"

#include <any>

namespace sp {

// A state's reaction to a machine event: (machine, sender, user data). Sender and user data are
// whatever the firing code passes (usually pointers), read back with std::any_cast; an empty
// std::any means none.
template <typename T>
using FsmEventHandler = MemberCallback<Ifsm<T>&, const std::any&, const std::any&>;

}  // namespace sp
