/*
 * Listens on the message bus for a test. Each chosen kind gets its own registered Recorder, and
 * all of them append to one shared list, which keeps the order across kinds.
 */
#pragma once

#include "core/Send.h"

#include <memory>
#include <vector>

namespace sp::test {

// Records the posts of chosen message kinds, all kinds in one list in the order they came.
class BusSpy {
public:
    struct Post {
        SendType type;
        Payload payload;
    };

    explicit BusSpy(const std::vector<SendType>& types) {
        for (SendType type : types) {
            // Held by pointer because the bus callback refers to the Recorder's address, which
            // must not move when the vector grows.
            recorders_.push_back(std::make_unique<Recorder>(Recorder{type, &posts_}));
            Send::RegisterMsg(type, BroadcastCallBack::Of(recorders_.back().get(), &Recorder::On));
        }
    }
    // Unregisters with callbacks rebuilt from the same object and method.
    ~BusSpy() {
        for (auto& recorder : recorders_)
            Send::UnregisterMsg(recorder->type, BroadcastCallBack::Of(recorder.get(), &Recorder::On));
    }
    // The recorders point at this object's posts_, so a copy would not get its own posts.
    BusSpy(const BusSpy&) = delete;
    BusSpy& operator=(const BusSpy&) = delete;

    const std::vector<Post>& Posts() const { return posts_; }
    std::vector<SendType> Types() const {
        std::vector<SendType> types;
        for (const Post& p : posts_) types.push_back(p.type);
        return types;
    }
    int Count(SendType type) const {
        int n = 0;
        for (const Post& p : posts_) n += p.type == type ? 1 : 0;
        return n;
    }
    void Clear() { posts_.clear(); }

private:
    struct Recorder {
        SendType type;
        std::vector<Post>* log;
        void On(const Payload& payload) { log->push_back({type, payload}); }
    };

    std::vector<std::unique_ptr<Recorder>> recorders_;
    std::vector<Post> posts_;
};

}  // namespace sp::test
