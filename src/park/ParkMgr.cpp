#include "park/ParkMgr.h"

#include "core/Send.h"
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

void ParkMgr::InitMsg() { Send::RegisterMsg(SendType::MapChange, this, &ParkMgr::OnMapChange); }

void ParkMgr::ClearMsg() { Send::UnregisterMsg(SendType::MapChange, this, &ParkMgr::OnMapChange); }

void ParkMgr::Refresh() {
    const int current = MapMgr::Instance().CurrentMapId();
    for (std::size_t w = 0; w < parksList.size(); ++w) parksList[w]->SetActive(static_cast<int>(w) == current);
}

void ParkMgr::OnMapChange(const Payload& /*payload*/) { Refresh(); }

}  // namespace sp
