#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/GuideInfo.h"
#include "platform/loop/Routine.h"

#include <map>
#include <memory>

namespace sp {

class Component;
class Payload;

// The tutorial: seventeen steps shown strictly in id order, one at a time, each at least one
// second after its predecessor was completed.
class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr float GuideInterval = 0.1f;
    static constexpr const char* newUserKey = "newUserKey1.7";

    // Start-up calls InitData, then InitMsg.
    void Init();
    void Clear();
    // Builds the steps; a player who reached level 2 before the tutorial existed skips it.
    void InitData();
    void InitMsg();
    void ClearMsg();

    bool IsNewUser() const { return isNewUser; }
    void SetIsNewUser(bool value);

    // Keeps the first step of an id.
    void AddGuide(std::unique_ptr<GuideInfo> info);
    GuideInfo* GetGuideInfo(int id) const;
    GuideInfo* GetGuideInfo(GuideId id) const { return GetGuideInfo(static_cast<int>(id)); }
    // An unknown id is logged and answers true, so nothing waits for it.
    bool IsComplete(int id) const;
    bool IsComplete(GuideId id) const { return IsComplete(static_cast<int>(id)); }
    // The control a step points at, as the first request for it named it.
    Component* TryGetImg(int id) const;
    bool IsShowing() const { return isShowing; }
    int CompletedCount() const;

    void TryToShowGuide(int id);
    bool CanShowGuide(int id);

    void OnRequestShowGuide(const Payload& payload);
    void OnCompleteGuide(const Payload& payload);

private:
    static const MessageTable<GuideMgr> messages;
    Routine RetryShowGuide(int id);

    std::map<int, std::unique_ptr<GuideInfo>> guideInfos;
    std::map<int, Component*> images;
    bool isShowing = false;
    GuideInfo* currentGuideInfo = nullptr;
    bool isNewUser = false;
};

}  // namespace sp
