#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "platform/motion/Sequence.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/ClickListeners.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sp {

class AnimText;
class Animator;
class BaseData;
class Button;
class Image;
class ParticleEffect;
class RectTransform;
class RewardItem;
class Text;

// The main screen over the park: gold, diamonds, level and experience; the three upgrade buttons
// of the current world; the shortcut buttons, which appear as the seats of the first world level
// up; the tip markers; the character box countdown.
class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    // Vertical anchored position of the upgrade buttons, and what a banner advertisement adds.
    static constexpr float BtnHeight = 103.0f;
    static constexpr float BannerHeight = 75.0f;
    static constexpr const char* unlockNewWorldKey = "unlockNewWorldKey";
    // Set with unlockNewWorldKey once the "Unlock new world!" window really opened. Older builds
    // stored the key alone while no such window existed; such a save gets the tip once more.
    static constexpr const char* unlockNewWorldShownKey = "unlockNewWorldShown";
    // Screens taller than this (height over width) move the top bar clear of the notch.
    static constexpr float TALL_SCREEN_RATIO = 2.0f;
    static constexpr float TALL_SCREEN_SHIFT = 88.0f;

    // Where coins and diamonds fly to.
    inline static Node* TranCoin = nullptr;
    inline static Node* TranDiamond = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    bool AppearUnlockNewWorldTip() const { return appearUnlockNewWorldTip; }
    void SetAppearUnlockNewWorldTip(bool value);

    // Message handlers.
    void OnGoldChange(const Payload& payload);
    void OnDiamondChange(const Payload& payload);
    void OnDataInfoChange(const Payload& payload);
    void OnDataInfoAttributeChange(const Payload& payload);
    void OnMapChange(const Payload& payload);
    void OnExpChange(const Payload& payload);
    void OnCanGradeUp(const Payload& payload);
    void OnGradeChange(const Payload& payload);
    void OnUpgradeDataChange(const Payload& payload);
    void OnCompleteGuide(const Payload& payload);
    void OnOpenBoxTimeChange(const Payload& payload);
    void OnCloseNewWorldTipWindow(const Payload& payload);
    void OnLoadBanner(const Payload& payload);
    void OnOpenLevelCollect(const Payload& payload);

    // Button operations.
    void OnBtnTicketClick();
    void OnBtnSpeedClick();
    void OnBtnCustomersClick();
    void OnBtnLevelUpClick();

    // Refreshes.
    void RefreshGold(double gold);
    void RefreshLevel();
    void RefreshAllData();
    void RefreshTips();
    void RefreshBanner();
    void RefreshButton();
    void OnRefreshDataView(BaseData& item);
    void RefreshBoxTime(float seconds);
    void FillTo(Tween::Ptr& tween, Image* fill, float amount, float seconds);

private:
    static const MessageTable<MainWindow> messages;
    // The controls of one upgrade button.
    struct UpgradeButton {
        Node* node = nullptr;
        Button* button = nullptr;
        Text* cost = nullptr;
        AnimText* level = nullptr;
        // The covers of a button that cannot buy now, and of one at its top level.
        Image* off = nullptr;
        Image* maxed = nullptr;
        Image* fill = nullptr;
        Animator* anim = nullptr;
        ParticleEffect* particles = nullptr;
        Node* tip = nullptr;
        Tween::Ptr fillTween;
    };

    void FindUpgradeButton(UpgradeButton& controls, const std::string& path);
    UpgradeButton& ButtonOf(const BaseData& item);
    void Upgrade(BaseData* item);
    // Shows or hides a shortcut; a shown one asks for its tutorial step when that is not done.
    void ShowShortcut(Node* button, bool show, int step, bool requestGuide = true);
    void RequestGuide(int step, Image* target);
    // Opens a window by name; the tutorial step (if any) is completed only when it really opened.
    void OpenByName(const std::string& window, int step = -1);
    void CheckUnlockNewWorldTip();

    UpgradeButton ticket, speed, customers;
    Image* imgCustomers = nullptr;
    RectTransform* tranTop = nullptr;
    AnimText* txtCoin = nullptr;
    AnimText* txtDiamond = nullptr;
    Text* txtLevel = nullptr;
    Image* imgExp = nullptr;
    Text* txtAddExp = nullptr;
    Node* btnLevelUp = nullptr;
    Node* btnSetting = nullptr;
    Node* btnSign = nullptr;
    Node* btnTurntable = nullptr;
    Node* rewardItem = nullptr;
    // The boost bar on "top/Reward" follows the main screen's lifecycle.
    RewardItem* rewardBar = nullptr;
    Node* btnMap = nullptr;
    Image* imgMapBg = nullptr;
    Node* goMapUnlockTip = nullptr;
    Node* btnOrnament = nullptr;
    Node* goOrnamentsUpTip = nullptr;
    Node* btnFacility = nullptr;
    Node* goFacilityUpTip = nullptr;
    Node* btnRole = nullptr;
    Text* txtTime = nullptr;
    // The whole seconds the box clock shows (none yet: -1); the clock is told every frame but its
    // text changes once a second.
    double boxClockSeconds = -1;
    Node* goRoleTip = nullptr;

    bool appearUnlockNewWorldTip = false;
    std::shared_ptr<Sequence> seq;
    Tween::Ptr expTween;
    ClickListeners listeners;
};

}  // namespace sp
