#pragma once

#include "economy/TurntableItem.h"
#include "core/MessageTable.h"
#include "platform/loop/Routine.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/TurntableState.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class Node;
class Payload;

// The prize wheel: eight prizes on a dial that turns until the player taps, then brakes onto the
// middle of a prize and pays it. The first spin ever is free, every later one costs a rewarded
// video.
class TurntableWindow : public BaseWindowWrapper<TurntableWindow> {
public:
    static constexpr const char* turnCountKey = "turnCountKey";
    // Seconds between re-checks of whether a rewarded video is loaded.
    static constexpr float refreshTime = 0.4f;
    // Free-spin speed, degrees per second.
    static constexpr float rotateSpeed = 700.0f;
    // Braking runs this many 45-degree steps past the point where the player stopped the wheel.
    static constexpr int stopTurnStep = 12;
    // Braking slows the wheel no further than this, degrees per second.
    static constexpr float MIN_BRAKE_SPEED = 60.0f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void DestroyUI() override;
    void Update() override;

    void RefreshView();
    // The spin button's image, labels and whether it can be pressed, for the wheel's state.
    void SetActive();
    void OnBtnCollect();
    void SuccessAD();

    int OpenTimes() const { return openTimes; }
    void SetOpenTimes(int value);
    TurntableState State() const { return state; }
    float Result() const { return result; }

    // Where braking ends when the player stops the wheel at this angle: the middle of a prize,
    // stopTurnStep steps further on.
    static float StopTarget(float stopAngle);
    // The prize under the pointer when the dial rests at this angle.
    static int SegmentAt(float angle, int prizeCount);

private:
    static const MessageTable<TurntableWindow> messages;
    void OnCheckOffline(const Payload& payload);
    Routine StartTurn();
    void TurnResult(float target);
    void SetDialAngle(float degrees);

    Node* dial = nullptr;
    Button* btnCollect = nullptr;
    Image* imgCollect = nullptr;
    Node* btnClose = nullptr;
    Node* txtFree = nullptr;
    Node* goLuckyTxt = nullptr;
    Node* goStopTxt = nullptr;
    bool isPause = true;
    float result = 0.0f;
    float curTime = 0.0f;
    TurntableState state = TurntableState::Idle;
    bool userStop = false;
    std::vector<TurntableItem> items;
    int openTimes = 0;
    ClickListeners listeners;
};

}  // namespace sp
