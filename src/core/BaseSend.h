#pragma once

#include "core/BroadcastCallBack.h"
#include "core/Payload.h"
#include "core/Singleton.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sp {

// A synchronous publish/subscribe bus over message keys of type T, kept as the singleton K.
// Handlers run on the poster's stack in registration order; the bus catches nothing.
template <typename T, typename K>
class BaseSend : public Singleton<K> {
    // Keys are the numbers of an enumeration, a few dozen of them: a key's handlers sit at its
    // number, found by one index where a hash table would hash, divide and follow a node.
    static_assert(std::is_enum_v<T>, "bus keys are enumerations");

public:
    // Appends the handler unless an equal one is already registered for the key. An empty
    // callback has nothing to call and is not kept.
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        if (!callback) return;
        const std::size_t key = KeyIndex(type);
        if (key >= MAX_KEYS) {
            Log::Error("Bus handler not registered: key {} is not a message kind", key);
            return;
        }
        if (key >= broadcastTable.size()) broadcastTable.resize(key + 1);
        Handlers& handlers = broadcastTable[key];
        if (handlers.IndexOf(callback) != handlers.callbacks.size()) return;
        handlers.callbacks.push_back(callback);
        handlers.targets.push_back(callback.Target());
        handlers.IndexLast();
    }

    // Removes the first equal handler; unknown keys and handlers are ignored. The slot is only
    // emptied: closing the gap in a long list at once would move every later handler. The gaps
    // are closed, in order, once they outnumber the handlers.
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        if (!callback) return;
        Handlers* const found = Find(type);
        if (!found) return;
        Handlers& handlers = *found;
        const std::size_t at = handlers.IndexOf(callback);
        if (at == handlers.callbacks.size()) return;
        handlers.callbacks[at] = BroadcastCallBack{};
        handlers.targets[at] = nullptr;
        if (++handlers.gaps * 2 > handlers.callbacks.size()) {
            std::erase_if(handlers.callbacks, [](const BroadcastCallBack& c) { return !c; });
            std::erase(handlers.targets, nullptr);
            handlers.gaps = 0;
            handlers.Reindex(handlers.slotOf.size());
        }
    }

    // Calls the handlers registered at the moment of the post, all with the same payload.
    void BaseSendMsg(T type, const Payload& payload) {
        // The handlers may register under a new key and so move the table: the call works on its
        // own copy of the list, taken before any handler runs.
        if (const Handlers* found = Find(type)) InvokeSnapshot(found->callbacks, payload);
    }

    std::size_t BaseHandlerCount(T type) const {
        const Handlers* found = Find(type);
        return found ? found->callbacks.size() - found->gaps : 0;
    }

    bool BaseIsRegistered(T type, const BroadcastCallBack& callback) const {
        if (!callback) return false;
        const Handlers* found = Find(type);
        return found && found->IndexOf(callback) != found->callbacks.size();
    }

protected:
    // A key's handlers in registration order, with the emptied slots of unregistered ones not
    // yet closed up (`gaps` of them).
    struct Handlers {
        std::vector<BroadcastCallBack> callbacks;
        // The object of each callback, null in an emptied slot. A short list is searched by these
        // alone, a few to a cache line, and a callback is compared only where its object matches.
        std::vector<const void*> targets;
        std::size_t gaps = 0;
        // A long list (hundreds of visitors each waiting for a kind) is searched through a hash
        // table of its slots by object instead: one entry per slot, 1 + the slot's position, 0 for
        // none, at most half full. An emptied slot keeps its entry, which then matches nothing,
        // until the gaps are closed and the table is filled again.
        std::vector<std::uint32_t> slotOf;

        static constexpr std::size_t INDEXED_FROM = 16;

        // The first callback equal to this non-empty one, or the list's size. Equal callbacks are
        // never kept twice, so the first one found is the first one.
        std::size_t IndexOf(const BroadcastCallBack& callback) const {
            const void* const target = callback.Target();
            if (slotOf.empty()) {
                for (auto at = targets.begin(); (at = std::find(at, targets.end(), target)) != targets.end(); ++at) {
                    const auto index = static_cast<std::size_t>(at - targets.begin());
                    if (callbacks[index] == callback) return index;
                }
                return callbacks.size();
            }
            const std::size_t mask = slotOf.size() - 1;
            for (std::size_t at = HomeOf(target, mask); slotOf[at] != 0; at = (at + 1) & mask) {
                const std::size_t index = slotOf[at] - 1;
                if (targets[index] == target && callbacks[index] == callback) return index;
            }
            return callbacks.size();
        }

        // Enters the slot just appended, growing the table (or making it, once the list is long).
        void IndexLast() {
            const std::size_t size = callbacks.size();
            if (size * 2 > slotOf.size()) {
                if (size >= INDEXED_FROM) Reindex(std::bit_ceil(size * 4));
                return;
            }
            Enter(size - 1);
        }

        // Fills a table of `tableSize` entries (0: none) with every slot in use.
        void Reindex(std::size_t tableSize) {
            slotOf.assign(tableSize, 0);
            if (tableSize == 0) return;
            for (std::size_t index = 0; index < callbacks.size(); ++index)
                if (targets[index] != nullptr) Enter(index);
        }

        void Enter(std::size_t index) {
            const std::size_t mask = slotOf.size() - 1;
            std::size_t at = HomeOf(targets[index], mask);
            while (slotOf[at] != 0) at = (at + 1) & mask;
            slotOf[at] = static_cast<std::uint32_t>(index + 1);
        }

        static std::size_t HomeOf(const void* target, std::size_t mask) {
            // Objects are at least 8 bytes apart; the multiply spreads the remaining bits.
            const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target) >> 3);
            return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        }
    };
    // Far beyond any enumeration of message kinds; a number past it is a cast gone wrong.
    static constexpr std::size_t MAX_KEYS = 4096;
    // Negative numbers come out huge, past any table.
    static std::size_t KeyIndex(T type) {
        return static_cast<std::size_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(type));
    }
    Handlers* Find(T type) {
        const std::size_t key = KeyIndex(type);
        return key < broadcastTable.size() ? &broadcastTable[key] : nullptr;
    }
    const Handlers* Find(T type) const {
        const std::size_t key = KeyIndex(type);
        return key < broadcastTable.size() ? &broadcastTable[key] : nullptr;
    }

    // By key number, up to the highest key registered so far; an unused number holds an empty list.
    std::vector<Handlers> broadcastTable;
};

}  // namespace sp
