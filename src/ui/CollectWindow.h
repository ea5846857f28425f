#pragma once

#include "core/MessageTable.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/CollectType.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class Node;
class RectTransform;
class Text;

// Hands out an amount of gold (the level-up bonus, the offline earnings or the flying-ring gift)
// and lets the player take three times as much for a rewarded video; the very first level-up is
// tripled free.
class CollectWindow : public BaseWindowWrapper<CollectWindow> {
public:
    // Seconds between re-checks of whether a rewarded video is loaded.
    static constexpr float refreshTime = 0.2f;
    // The amount text sits higher when the collect button is shown below it.
    static constexpr Vec3 upPos{102.6f, -85.2f, 0.0f};
    static constexpr Vec3 downPos{102.6f, -141.0f, 0.0f};
    // The level-up close button waits, then grows in.
    static constexpr float CLOSE_DELAY_SECONDS = 1.0f;
    static constexpr float CLOSE_GROW_SECONDS = 0.5f;

    // Fills the window for the mode and amount and opens it.
    void SetData(CollectType type, double amount);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    // The collect button's state: usable exactly while a rewarded video is loaded, and always for
    // the free first level-up.
    void SetActive();
    void OnBtnCloseClick();
    void OnCollect();
    void SuccessAD();
    // Pays the amount times the multiplier and closes the window.
    void Collect(int multiplier);

    CollectType GetCollectType() const { return collectType; }

private:
    Routine HoldBackClose();
    bool IsFreeLevelUp() const;

    CollectType collectType = CollectType::LevelUp;
    float curTime = 0.0f;

    Node* btnClose = nullptr;
    Button* btnCollect = nullptr;
    Image* imgCollect = nullptr;
    Node* txtCollect = nullptr;
    Text* txtReward = nullptr;
    RectTransform* rtReward = nullptr;
    Text* txtTitle = nullptr;
    Node* goSecondDayReward = nullptr;
    // Where the coins of a collection fly from.
    Node* tranCoin = nullptr;
    ClickListeners listeners;
};

}  // namespace sp
