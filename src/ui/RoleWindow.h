#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "platform/loop/Routine.h"
#include "platform/motion/Tween.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/RoleItemView.h"
#include "ui/ClickListeners.h"

#include <memory>
#include <utility>
#include <vector>

namespace sp {

class Animator;
class Button;
class Image;
class RectTransform;
class RoleInfo;
class Text;

// The character collection: a slot per character with its level, copies and bonus, and the two
// ways to draw one from the box (free once its timer ran out, else a video that takes an hour off;
// or diamonds at any time). A draw opens the box and flies the card into its slot.
class RoleWindow : public BaseWindowWrapper<RoleWindow> {
public:
    static constexpr const char* roleAttributeKey = "roleAttribute";
    // The slot copies are made from this part (the window's own "Root/Content/chars" stays hidden).
    static constexpr const char* SLOT_PART = "ui/Parts/RoleItem";
    // The grid: columns, and the distance between slot centres.
    static constexpr int GRID_COLUMNS = 4;
    static constexpr float GRID_STEP_X = 232.0f;
    static constexpr float GRID_STEP_Y = 440.0f;
    // The draw: the box opens, the card shows, then flies into its slot.
    static constexpr float OPEN_SECONDS = 1.5f;
    static constexpr float SHOW_SECONDS = 2.0f;
    static constexpr float FLY_SECONDS = 1.0f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    // The id of the last character drawn.
    int GetRoleInfoId() const { return getRoleInfoId; }
    bool RoleAttributeTip() const { return roleAttributeTip; }
    void SetRoleAttributeTip(bool value);
    // Whether a draw's animation is still running.
    bool IsPlaying() const { return isPlaying; }

    // The second-day reward: a fixed character, shown as a draw.
    void RewardRole();

    void OnOpenBoxTimeChange(const Payload& payload);
    void OnDiamondChange(const Payload& payload);

    void OnGetNewRole();
    void OnGetNewRoleByDiamond();
    void SuccessAd();

    void RefrestBtn(float time);
    void CheckBtn();
    const std::vector<std::unique_ptr<RoleItemView>>& Items() const { return itemProxyList; }

private:
    static const MessageTable<RoleWindow> messages;

    void InitList();
    void PlayGetRoleAnimation(RoleInfo* info);
    Routine CloseAnimator(RoleInfo* info);

    Text* rtDes = nullptr;
    Text* txtTime = nullptr;
    Node* btnClose = nullptr;
    Button* btnGetNewRoll = nullptr;
    Image* imgGetNewRoll = nullptr;
    Button* btnGetNewRollByDiamond = nullptr;
    Image* imgGetNewRollByDiamond = nullptr;
    Text* txtDiamondCost = nullptr;
    std::vector<std::unique_ptr<RoleItemView>> itemProxyList;
    Node* transListParent = nullptr;
    Node* slotTemplate = nullptr;
    Node* aniBox = nullptr;
    Image* imgBoxIcon = nullptr;
    Image* imgMask = nullptr;
    std::vector<Node*> goMove;
    RectTransform* rtCard = nullptr;
    Node* psOpenBox = nullptr;
    int getRoleInfoId = 0;
    bool roleAttributeTip = false;
    bool isPlaying = false;
    Tween::Ptr cardTween;
    ClickListeners listeners;
};

}  // namespace sp
