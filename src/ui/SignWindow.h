#pragma once

#include "core/MessageTable.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/SignItemView.h"
#include "ui/ClickListeners.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class Node;
class Payload;

// The seven-day sign-in calendar: today's reward taken once, or twice for a rewarded video.
class SignWindow : public BaseWindowWrapper<SignWindow> {
public:
    // Seconds between re-checks of whether a rewarded video is loaded.
    static constexpr float refreshTime = 0.4f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    // Day tiles, the twice button's video state, the take buttons or the come-back tip.
    void Refresh();
    void OnBtnCollect();
    void OnBtnCollectThree();
    void SuccessAD();

    // The tile of a day (1-based), or nullptr.
    SignItemView* ViewOfDay(int day) const;

private:
    static const MessageTable<SignWindow> messages;
    void OnSignChange(const Payload& payload);
    void OnCheckOffline(const Payload& payload);
    // Takes today's reward `times` over; the sign-in manager pays it after its delay.
    void Sign(int times);
    // The twice button is usable exactly while a rewarded video is loaded.
    void RefreshVideoButton();

    std::vector<std::unique_ptr<SignItemView>> signViewList;
    std::map<int, SignItemView*> signViewDic;
    Button* btnClose = nullptr;
    Button* btnCollect = nullptr;
    Button* btnCollectThree = nullptr;
    Image* imgCollectThree = nullptr;
    Image* imgCollect = nullptr;
    Node* goTip = nullptr;
    Node* imgRole = nullptr;
    float curTime = 0.0f;
    ClickListeners listeners;
};

}  // namespace sp
