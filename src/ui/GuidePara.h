#pragma once

namespace sp {

class Image;

// One spotlight request: the step and the control it points at.
struct GuidePara {
    int GuideId = -1;
    Image* TargetImage = nullptr;
};

}  // namespace sp
