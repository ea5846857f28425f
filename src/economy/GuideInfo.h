/*
 * Holds one tutorial step: fixed display settings given at construction, plus a completion flag
 * and time that are mirrored in the local save. The setters write through, so memory and save stay
 * in step.
 */
#pragma once

#include "economy/GuideId.h"
#include "economy/TGuide.h"
#include "platform/math/Vec2.h"

#include <cstdint>
#include <string>

namespace sp {

// One tutorial step. Completion is remembered for good, with the moment it happened.
class GuideInfo {
public:
    static constexpr const char* guideKey = "GuideKey";
    static constexpr const char* timeKey = "TimeKey";

    GuideInfo(GuideId id, TGuide type, bool needCloseOther, std::string guideTip, std::string guideName,
              Vec2 notEnforcePosition = {});

    int Id() const { return id; }
    bool IsComplete() const { return isComplete; }
    // Completing stamps the completion time first, then stores the flag.
    void SetIsComplete(bool value);
    TGuide GuideType() const { return guideType; }
    // Stays 0 until a completion has been stamped or loaded.
    std::int64_t CompleteTime() const { return completeTime; }
    void SetCompleteTime(std::int64_t value);
    bool NeedCloseOther() const { return needCloseOther; }
    const std::string& GuideName() const { return guideName; }
    const std::string& GuideTip() const { return guideTip; }
    const Vec2& NotEnforcePosition() const { return notEnforcePosition; }

    void CompleteGuide(bool needUpload);

private:
    // Step 3 is saved under "GuideKey3" and "TimeKey3", so renumbering GuideId would hand a
    // player's saved completion to a different step.
    std::string GuideKeyText() const { return guideKey + std::to_string(id); }
    std::string TimeKeyText() const { return timeKey + std::to_string(id); }

    int id;
    bool isComplete = false;
    TGuide guideType;
    std::int64_t completeTime = 0;
    bool needCloseOther;
    std::string guideName;
    std::string guideTip;
    // Must be non-zero for a NotEnforce step; the constructor logs an error otherwise.
    Vec2 notEnforcePosition;
};

}  // namespace sp
