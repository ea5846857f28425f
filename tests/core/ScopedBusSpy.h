#pragma once

#include "support/BusSpy.h"

#include <algorithm>
#include <vector>

namespace sp::test {

// The bus spy for one test scope, looking only at the kinds a test cares about.
class ScopedBusSpy {
public:
    explicit ScopedBusSpy(std::vector<SendType> kinds) : kinds_(std::move(kinds)) { spy_.Attach(); }
    ~ScopedBusSpy() { spy_.Detach(); }
    ScopedBusSpy(const ScopedBusSpy&) = delete;
    ScopedBusSpy& operator=(const ScopedBusSpy&) = delete;

    // The posts of the chosen kinds, in order.
    std::vector<BusSpy::Message> Posts() const {
        std::vector<BusSpy::Message> posts;
        for (const auto& m : spy_.Messages())
            if (std::find(kinds_.begin(), kinds_.end(), m.type) != kinds_.end()) posts.push_back(m);
        return posts;
    }
    std::vector<SendType> Types() const { return spy_.Sequence(kinds_); }
    int Count(SendType type) const { return spy_.Count(type); }
    void Clear() { spy_.Clear(); }

private:
    std::vector<SendType> kinds_;
    BusSpy spy_;
};

}  // namespace sp::test
