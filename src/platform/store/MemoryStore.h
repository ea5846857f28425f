#pragma once

#include "platform/store/KeyValueStore.h"

#include <unordered_map>

namespace sp {

// A store that lives only in memory: the default for tests and the headless harness.
// It counts EndFrame and Flush calls so a test can see that the game asks for them, and can be
// told that its writes fail, so a test can see how the game shows that.
class MemoryStore final : public KeyValueStore {
public:
    std::optional<StoreValue> Get(const std::string& key) const override;
    void Set(const std::string& key, StoreValue value) override;
    void SetText(const std::string& key, std::string_view text) override;
    bool Has(const std::string& key) const override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;
    void EndFrame() override { ++endFrameCount_; }
    void Flush() override { ++flushCount_; }

    std::optional<std::string> WriteError() const override { return writeError_; }
    // nullopt: writes work again.
    void SetWriteError(std::optional<std::string> reason) { writeError_ = std::move(reason); }

    int EndFrameCount() const { return endFrameCount_; }
    int FlushCount() const { return flushCount_; }

private:
    // Hashed: a game writes a few keys every frame, and walking an ordered tree of some hundred keys
    // compares texts at every level. Entries sorts a copy when asked.
    std::unordered_map<std::string, StoreValue> values_;
    int endFrameCount_ = 0;
    int flushCount_ = 0;
    std::optional<std::string> writeError_;
};

}  // namespace sp
