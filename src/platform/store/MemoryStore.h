#pragma once

#include "platform/store/KeyValueStore.h"

#include <map>

namespace sp {

// A store that lives only in memory: the default for tests and the headless harness.
// It counts EndFrame and Flush calls so a test can see that the game asks for them.
class MemoryStore final : public KeyValueStore {
public:
    std::optional<StoreValue> Get(const std::string& key) const override;
    void Set(const std::string& key, StoreValue value) override;
    bool Has(const std::string& key) const override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;
    void EndFrame() override { ++endFrameCount_; }
    void Flush() override { ++flushCount_; }

    int EndFrameCount() const { return endFrameCount_; }
    int FlushCount() const { return flushCount_; }

private:
    std::map<std::string, StoreValue> values_;
    int endFrameCount_ = 0;
    int flushCount_ = 0;
};

}  // namespace sp
