/*
 * Looks up a world's cost factor in a table that Init fills, with a formula for worlds outside it.
 */
#include "economy/DifficultyMgr.h"

#include "platform/log/Log.h"

namespace sp {

void DifficultyMgr::Init() {
    difficultyDic = {{0, 1.0f}, {1, 1.0f}, {2, 1.1f}, {3, 1.2f}, {4, 1.3f},
                     {5, 1.5f}, {6, 1.7f}, {7, 1.8f}, {8, 1.9f}, {9, 2.0f}};
}

float DifficultyMgr::GetDifficulty(int mapId) const {
    auto it = difficultyDic.find(mapId);
    if (it != difficultyDic.end()) return it->second;
    Log::Error("do not add difficulty: {}", mapId);
    // World 12 would get 11 * 0.1 + 1 = 2.1.
    return static_cast<float>(mapId - 1) * 0.1f + 1.0f;
}

}  // namespace sp
