#pragma once

#include "core/Singleton.h"

#include <map>

namespace sp {

// Per-world cost factor shared by every price formula of the economy.
class DifficultyMgr : public Singleton<DifficultyMgr> {
public:
    void Init();
    void Clear() {}

    // The world's factor; a world without an entry logs an error and gets a factor that grows by
    // a tenth per world.
    float GetDifficulty(int mapId) const;

private:
    std::map<int, float> difficultyDic;
};

}  // namespace sp
