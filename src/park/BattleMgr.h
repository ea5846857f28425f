#pragma once

#include "core/Singleton.h"

namespace sp {

// The hook of the Battle game state: entering it starts the battle of the player manager.
class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init() {}
    void Clear() {}
    void StartBattle();
};

}  // namespace sp
