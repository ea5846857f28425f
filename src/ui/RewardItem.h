#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "core/SingletonComponent.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/motion/PathFollower.h"
#include "platform/ui/UiEvent.h"
#include "ui/BonusType.h"
#include "ui/CollectType.h"
#include "ui/ClickListeners.h"

#include <optional>
#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class Node;
class RectTransform;
class Text;

// The boost bar under the main screen's top bar. Three short offers (double money, speed,
// experience) take turns in one slot; the long money offer stays until taken; a ring flies across
// the screen now and then with a gift of one period of earnings. Offers only appear while a
// rewarded video is loaded. The main screen drives its lifecycle: InitCtrl with its creation,
// OnOpen with its opening, InitMsg/ClearMsg with its own.
class RewardItem : public SingletonComponent<RewardItem> {
public:
    static constexpr int AD_SHOW_TIME = 15;
    // The guided first money offer waits for the player this long.
    static constexpr float GUIDED_SHOW_TIME = 1000.0f;
    // Seats levels of the first world from which the short offers and the ring, and the long
    // money offer, are active.
    static constexpr int BONUS_FROM_LEVEL = 8;
    static constexpr int PERMANENT_FROM_LEVEL = 12;
    static constexpr float MOVE_SECONDS = 0.5f;
    static constexpr float CONTAINER_SNAP_SECONDS = 0.01f;
    static constexpr float RING_START_SPEED = 10.0f;
    static constexpr float RING_PAUSE_SECONDS = 1.0f;

    void InitCtrl();
    void InitMsg();
    void ClearMsg();
    void OnOpen();
    void Update() override;

    // Message handlers.
    void OnCheckOffline(const Payload& payload);
    void OnDataInfoChange(const Payload& payload);
    void OnGradeChange(const Payload& payload);
    void OnRewardUp(const Payload& payload);
    void OnRewardOver(const Payload& payload);
    void OnRewardTimeChange(const Payload& payload);
    void OnVideoComplete(const Payload& payload);

    // Button operations.
    void OnBtnMoneyDoubleClick();
    void OnBtnSpeedDoubleClick();
    void OnBtnExpDoubleClick();
    void OnBtnMoneyDoubleLongClick();
    void OnBtnRingClick();

    // Rewarded-video results.
    void SuccessAdLong();
    void SuccessAdRing();

    // Routines that show (or hide) an offer after a delay.
    Routine ShowDoubleMoney(bool isShow, float delay);
    Routine ShowDoubleSpeed(bool isShow, float delay);
    Routine ShowDoubleExp(bool isShow, float delay);
    Routine ShowDoubleMoneyLong(bool isShow, float delay);
    Routine ChangeFilled(Image* image, float seconds);
    void ShowRing();
    void ArriveWaypoint(int wayPoint);

    // The windows the bar opens; a missing window is logged by the window manager.
    void OpenBonusTip(BonusType type);
    void OpenCollect(CollectType type, double gold);

    bool IsShowDoubleMoney() const { return isShowDoubleMoney; }
    bool IsShowDoubleSpeed() const { return isShowDoubleSpeed; }
    bool IsShowDoubleExp() const { return isShowDoubleExp; }
    bool IsShowDoubleMoneyLong() const { return isShowDoubleMoneyLong; }
    bool IsShowRing() const { return isShowRing; }
    bool BonusStart() const { return bonusStart; }
    bool FlyBonusStart() const { return flyBonusStart; }
    bool PermanentStart() const { return permanentStart; }
    int AdIndex() const { return adIndex; }
    int RingFrequency() const { return ringFrequency; }
    // What the bar last asked the bonus tip and collect windows to show.

private:
    enum class Short { Money, Speed, Exp };
    struct ShortOffer {
        Button* button = nullptr;
        RectTransform* rt = nullptr;
        Image* filled = nullptr;
    };

    static const MessageTable<RewardItem> messages;

    void ApplyStartRule();
    Routine ShowShort(Short kind, bool isShow, float delay);
    bool& ShownFlag(Short kind);
    ShortOffer& OfferOf(Short kind);
    void Hide(Short kind);
    void SetLongLabel();
    void ResetRing();
    // The ring's path is drawn on the reference canvas in hundreds of units from its lower-left
    // corner; its button follows the follower's node there.
    void PlaceRingOnCanvas();
    bool IsBannerShown() const;

    Vec2 bannerOffset{0, 64};
    Vec2 moneyLongOffset{250, 0};
    Vec2 offset{200, 0};
    int shortAdFrequency = 30;
    int ringFrequency = 45;
    int longAdFrequency = 5;
    int adIndex = 0;

    Vec2 doublePos;
    Vec2 doubleMoneyPosLong;
    Vec2 containerPos;

    float shortTimer = 0;
    float ringTimer = 0;
    float longTimer = 0;
    bool isShowDoubleMoney = false;
    bool isShowDoubleSpeed = false;
    bool isShowDoubleExp = false;
    bool isShowDoubleMoneyLong = false;
    bool isShowRing = false;
    bool bonusStart = false;
    bool flyBonusStart = false;
    bool permanentStart = false;

    RectTransform* rtContainer = nullptr;
    ShortOffer money, speed, exp;
    Node* rtMoneyLongBanner = nullptr;
    Text* txtMoneyTime = nullptr;
    Button* btnMoneyDoubleLong = nullptr;
    RectTransform* rtMoneyLong = nullptr;
    Image* imgAdPermanentRevenue = nullptr;
    Text* txtDoubleMoneyDuration = nullptr;
    Node* txtFreePermanentRevenue = nullptr;
    Node* goGuidedPermanentRevenue = nullptr;
    Button* btnRing = nullptr;
    RectTransform* rtRing = nullptr;
    PathFollower* move = nullptr;
    Text* txtReward = nullptr;

    ClickListeners listeners;
    std::vector<PathFollower::ListenerId> wayPointListeners;
};

}  // namespace sp
