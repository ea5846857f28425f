#pragma once

#include <cstdint>
#include <string>

namespace sp {

// Keeps SDL and its font and image libraries started while any holder is alive. The first holder
// starts them, the last one shuts them down, so a window and a screenshot can share one start.
class SdlSystem {
public:
    // Which parts of SDL to start; fonts and images are always started.
    enum Part : std::uint32_t { Video = 1, Audio = 2, Events = 4, Controllers = 8 };

    explicit SdlSystem(std::uint32_t parts);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // False when a requested part could not start; Error() says why.
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

private:
    std::uint32_t started_ = 0;
    bool ok_ = false;
    std::string error_;
};

}  // namespace sp
