#pragma once

#include "core/Send.h"

#include <initializer_list>
#include <vector>

namespace sp {

// The bus messages a class handles, written once so subscribing and unsubscribing cannot drift
// apart. Declared in the class and defined next to the handlers:
//
//   static const MessageTable<LiftMgr> messages;                 // LiftMgr.h
//   const MessageTable<LiftMgr> LiftMgr::messages{               // LiftMgr.cpp
//       {SendType::MapChange, &LiftMgr::OnMapChange},
//   };
//   void LiftMgr::InitMsg() { messages.RegisterAll(this); }
//   void LiftMgr::ClearMsg() { messages.UnregisterAll(this); }
template <typename C>
class MessageTable {
public:
    using Handler = void (C::*)(const Payload&);
    struct Entry {
        SendType type;
        Handler handler;
    };

    MessageTable(std::initializer_list<Entry> entries) : entries(entries) {}

    // Registers in table order, which is the order the handlers run in among others.
    void RegisterAll(C* target) const {
        for (const Entry& entry : entries) Send::RegisterMsg(entry.type, BroadcastCallBack::Of(target, entry.handler));
    }

    void UnregisterAll(C* target) const {
        for (const Entry& entry : entries) Send::UnregisterMsg(entry.type, BroadcastCallBack::Of(target, entry.handler));
    }

private:
    std::vector<Entry> entries;
};

}  // namespace sp
