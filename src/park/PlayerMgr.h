#pragma once

#include "core/Singleton.h"

namespace sp {

// The player side of the Battle game state, which a normal run never enters.
class PlayerMgr : public Singleton<PlayerMgr> {
public:
    void Init() {}
    void Clear() {}
    void StartBattle() {}
};

}  // namespace sp
