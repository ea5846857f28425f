#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/motion/NodeRef.h"
#include "platform/motion/Sequence.h"
#include "ui/BaseWindowWrapper.h"

#include <functional>
#include <memory>
#include <string>

namespace sp {

class Animator;
class Image;
class Node;
class Text;

// The transparent overlay above the park, open for the whole main state: coins and diamonds that
// fly to the top bar, the sparkle of a tap on the park, the gift-box burst and the banner of a
// newly bought ornament that flies to it.
//
// Positions of flights are canvas coordinates (`PositionOf` gives a control's). A flight's
// completion action belongs to the overlay, so a window that closes right after starting one
// still gets its reward paid on arrival.
class EffectWindow : public BaseWindowWrapper<EffectWindow> {
public:
    static constexpr const char* COINS = "Coins";
    static constexpr const char* DIAMONDS = "Diamonds";
    static constexpr const char* FX_GROUP = "FX";
    static constexpr const char* CLICK_EFFECT = "Effect_click";
    static constexpr const char* GIFT_BOX = "FX_giftBox";
    static constexpr float CLICK_EFFECT_SECONDS = 0.5f;
    static constexpr float GIFT_BOX_SECONDS = 2.0f;
    // The ornament banner: shown, then "over", then flying to the ornament, shrinking, gone.
    static constexpr float BANNER_STEP_SECONDS = 1.0f;
    static constexpr float BANNER_FLY_SECONDS = 1.0f;
    static constexpr float BANNER_SHRINK_SECONDS = 0.4f;
    static constexpr float BANNER_LINGER_SECONDS = 0.8f;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Coins fly from `start` to the gold icon of the main screen; `callBack` (may be empty) runs on
    // arrival. With nothing to fly to, it runs at once, so a reward is never lost.
    void OnShowCoin(const Vec3& start, std::function<void()> callBack = {});
    // The same with diamonds to the diamond icon.
    void OnShowDiamond(const Vec3& start, std::function<void()> callBack = {});
    // Ends the ornament banner at once.
    void StopShowUnlock();

    // The flights for callers that may run without the overlay (an early start, a test): the
    // action runs at once when there is no overlay.
    static void ShowCoin(const Vec3& start, std::function<void()> callBack = {});
    static void ShowDiamond(const Vec3& start, std::function<void()> callBack = {});
    // Where a control's pivot is, in canvas coordinates: the start point of a flight.
    static Vec3 PositionOf(const Node* node);

    // Message handlers.
    void OnCloseCollectWindow(const Payload& payload);
    void OnShowClickEffect(const Payload& payload);
    void OnUpgradeDataChange(const Payload& payload);
    void OnStopShowUnlockEffect(const Payload& payload);

    static const MessageTable<EffectWindow> messages;

private:
    void Fly(const char* templateName, const Node* target, const Vec3& start, std::function<void()> callBack);
    Routine ShowUnlock(std::string imgName, NodeRef ornament, std::string itemName);

    Node* rtItem = nullptr;
    Image* imgIcon = nullptr;
    Animator* ani = nullptr;
    Text* txtUnlockName = nullptr;
    RoutineHandle coShowUnlock;
    std::shared_ptr<Sequence> seq;
};

}  // namespace sp
