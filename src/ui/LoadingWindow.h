#pragma once

#include "core/MessageTable.h"
#include "core/Payload.h"
#include "ui/BaseWindowWrapper.h"

namespace sp {

// Shown while a scene loads; it follows the load's progress and shows nothing further.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    void InitMsg() override;
    void ClearMsg() override;
    void OnLoadingProgress(const Payload& payload);

    // The last progress heard, 0 to 1.
    float Progress() const { return progress; }

private:
    static const MessageTable<LoadingWindow> messages;
    float progress = 0;
};

}  // namespace sp
