#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/TurntableItem.h"

#include <map>
#include <vector>

namespace sp {

class Payload;

// The eight slots of the prize wheel, diamonds and gold alternating. The gold slots follow the
// park's earning rate: they are re-rolled at every return and every level change.
class TurntableMgr : public Singleton<TurntableMgr> {
public:
    static constexpr int SLOT_COUNT = 8;
    static constexpr float MIN_COIN_FACTOR = 0.8f;
    static constexpr float MAX_COIN_FACTOR = 1.5f;

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();

    // The slots in slot order.
    std::vector<TurntableItem> GetTurntableItems() const;
    // Each gold slot independently: the earning rate times a random factor in [0.8, 1.5].
    void RefreshCoin();

    void OnOpenGame(const Payload& payload);
    void OnGradeChange(const Payload& payload);

private:
    static const MessageTable<TurntableMgr> messages;
    std::map<int, TurntableItem> rewardDic;
};

}  // namespace sp
