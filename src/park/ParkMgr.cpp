#include "park/ParkMgr.h"

#include "economy/MapMgr.h"
#include "platform/scene/Node.h"

namespace sp {

void ParkMgr::Init() {
    InitData();
    InitMsg();
    Refresh();
}

void ParkMgr::InitData() {
    parksList.clear();
    for (const auto& child : GetNode()->Children()) parksList.push_back(child.get());
}

const MessageTable<ParkMgr> ParkMgr::messages{
    {SendType::MapChange, &ParkMgr::OnMapChange},
};

void ParkMgr::InitMsg() { messages.RegisterAll(this); }

void ParkMgr::ClearMsg() { messages.UnregisterAll(this); }

void ParkMgr::Refresh() {
    const int current = MapMgr::Instance().CurrentMapId();
    for (std::size_t w = 0; w < parksList.size(); ++w) parksList[w]->SetActive(static_cast<int>(w) == current);
}

void ParkMgr::OnMapChange(const Payload& /*payload*/) { Refresh(); }

}  // namespace sp
