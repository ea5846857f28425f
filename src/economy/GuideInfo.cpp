/*
 * Restores a tutorial step's completion from the local save and writes each change straight back,
 * under keys built from the step's id.
 */
#include "economy/GuideInfo.h"

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "platform/log/Log.h"

namespace sp {

GuideInfo::GuideInfo(GuideId guideId, TGuide type, bool closeOther, std::string tip, std::string name,
                     Vec2 position)
    : id(static_cast<int>(guideId)),
      guideType(type),
      needCloseOther(closeOther),
      guideName(std::move(name)),
      guideTip(std::move(tip)),
      notEnforcePosition(position) {
    isComplete = LocalSave::GetBool(GuideKeyText(), false);
    completeTime = LocalSave::GetLong(TimeKeyText(), 0);
    // A zero position counts as not set; the step is still built after the error.
    if (guideType == TGuide::NotEnforce && notEnforcePosition == Vec2{})
        Log::Error("need to set not enforce button position");
}

void GuideInfo::SetIsComplete(bool value) {
    // Clearing the flag leaves the old completion time in place, in memory and in the save.
    if (value) SetCompleteTime(TimeMgr::GetTimeStamp(true));
    isComplete = value;
    LocalSave::SetBool(GuideKeyText(), value);
}

void GuideInfo::SetCompleteTime(std::int64_t value) {
    completeTime = value;
    LocalSave::SetLong(TimeKeyText(), value);
}

void GuideInfo::CompleteGuide(bool) { SetIsComplete(true); }

}  // namespace sp
