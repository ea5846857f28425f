/*
 * Drives one world's panel in the map list: the constructor finds the controls once, and the
 * refresh methods then paint them from what the managers answer. OnOpen repaints the changing
 * parts, and while messages are registered the handlers repaint just what a message touches: gold
 * the buy button, a world's change its state, a cache change its amount. Presses go to MapMgr and
 * CurrencyMgr, and MapWindow is told when a press should move its guide or close it. InitMsg and
 * ClearMsg form a pair, as messages and clicks are bound to this object.
 */
#include "ui/MapItemView.h"

#include "core/ObjectPool.h"
#include "core/SoundMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapData.h"
#include "economy/MapMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/EffectWindow.h"
#include "ui/MapWindow.h"

#include <fmt/format.h>

namespace sp {

namespace {
template <typename T>
T* ControlAt(const Node* panel, const char* path) {
    return Util::GetChildControl<T>(panel, path);
}

void Show(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// Closing the map just after a switch lets the player see the press land.
constexpr float CLOSE_AFTER_CHOOSE_SECONDS = 0.2f;
}  // namespace

// The panel must not be null, since it is searched at once. Cost, flag and name are written only
// here and not in OnOpen, so they count as fixed for the panel's life.
MapItemView::MapItemView(Node* panel, int mapId_) : mapId(mapId_), goItem(panel) {
    goChoose = panel->Find("chose");
    goLock = panel->Find("Locks/lock");
    goProgress = panel->Find("Locks/lock/unlock");
    txtUnlockLevel = ControlAt<Text>(panel, "Locks/lock/unlock/Text");
    imgProgress = ControlAt<Image>(panel, "Locks/lock/unlock/unlock_fill");
    goUnlock = panel->Find("Locks/unlock");
    btnUnlock = ControlAt<Button>(panel, "Locks/unlock/btn");
    imgUnlock = ControlAt<Image>(panel, "Locks/unlock/btn");
    txtCost = ControlAt<Text>(panel, "Locks/unlock/Text");
    goTip = panel->Find("Locks/unlock/Tip");
    goGoldCache = panel->Find("GoldCache");
    txtGoldCache = ControlAt<Text>(panel, "GoldCache/Text");
    btnCollect = ControlAt<Button>(panel, "GoldCache/BtnGet");
    btnChooseMap = ControlAt<Button>(panel, "BtnChose");
    if (txtCost) txtCost->SetText(ToolMgr::GetCoinString(MapMgr::Instance().GetMapUnlockCost(mapId)));
    data = MapMgr::Instance().GetMapDataByMapId(mapId);
    // The world's flag and name tell the panels apart.
    const std::string& name = MapMgr::Instance().GetMapName(mapId);
    // The world's name is also the key of its flag sprite, so a renamed world needs a "UI" sprite
    // under the new name.
    if (auto* flag = ControlAt<Image>(panel, "icon")) flag->SetSprite(ObjectPool::GetSprite("UI", name));
    Text* txtName = ControlAt<Text>(panel, "name");
    Util::SetText(txtName, name);
}

const MessageTable<MapItemView> MapItemView::messages{
    {SendType::GoldChange, &MapItemView::OnGoldChange},
    {SendType::MapInfoChange, &MapItemView::OnMapInfoChange},
    {SendType::GoldCacheChange, &MapItemView::OnGoldCacheChange},
};

void MapItemView::InitMsg() {
    messages.RegisterAll(this);
    listeners.Add(btnUnlock, this, &MapItemView::OnBtnUnlockClick);
    listeners.Add(btnChooseMap, this, &MapItemView::OnBtnChooseMapClick);
    listeners.Add(btnCollect, this, &MapItemView::OnBtnCollect);
}

void MapItemView::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
}

void MapItemView::OnOpen() {
    RefreshUnlockButton();
    if (data) RefreshState(data->State());
    const int level = GradeMgr::Instance().CurGrade();
    // World 0 needs level 0, and the check below gives it a full bar instead of dividing by zero.
    // The casts keep the fraction: level 3 of 10 fills 0.3, where integer division would give 0.
    const int needed = mapId * MapMgr::MAP_UNLOCK_LEVEL;
    if (txtUnlockLevel) txtUnlockLevel->SetText(fmt::format("Lv {}/{}", level, needed));
    if (imgProgress)
        imgProgress->SetFillAmount(needed > 0 ? static_cast<float>(level) / static_cast<float>(needed) : 1.0f);
    RefreshCache(CurrencyMgr::Instance().GetCacheMoney(mapId));
}

void MapItemView::RefreshUnlockButton() {
    const bool canBuy = MapMgr::Instance().CanUnlockMap(mapId);
    if (imgUnlock) imgUnlock->SetSprite(ObjectPool::GetSprite("UI", canBuy ? "ready" : "buy_off"));
    Show(goTip, canBuy);
}

// Lock, InUse, CanUnlock and Unlock each bring up their own part and hide the other three. Unlock
// means owned but not in use, so it alone shows the cache and the switch button. The progress bar
// lies under the lock node, so it is seen only while that is shown too.
void MapItemView::RefreshState(MapState state) {
    Show(goLock, state == MapState::Lock);
    Show(goChoose, state == MapState::InUse);
    Show(goUnlock, state == MapState::CanUnlock);
    Show(goGoldCache, state == MapState::Unlock);
    Show(btnChooseMap ? btnChooseMap->GetNode() : nullptr, state == MapState::Unlock);
    Show(goProgress, MapMgr::Instance().GetNextUnlockMap() == mapId);
}

void MapItemView::RefreshCache(double gold) {
    if (txtGoldCache) txtGoldCache->SetText(ToolMgr::GetCoinString(gold));
}

void MapItemView::OnGoldChange(const Payload&) { RefreshUnlockButton(); }

void MapItemView::OnMapInfoChange(const Payload& payload) {
    // The next world to unlock moves whenever any world changes, so every panel checks its bar.
    Show(goProgress, MapMgr::Instance().GetNextUnlockMap() == mapId);
    // Slot 0 of the payload is the world that changed and slot 1 its new state, which must not be
    // painted on another world's panel.
    if (payload.Get<int>(0) != mapId) return;
    RefreshState(payload.Get<MapState>(1));
    RefreshUnlockButton();
}

void MapItemView::OnGoldCacheChange(const Payload& payload) {
    if (payload.Get<int>(0) == mapId) RefreshCache(payload.Get<double>(1));
}

void MapItemView::OnBtnUnlockClick() {
    // The button is not disabled while it shows "buy_off", so a press can arrive too early; a
    // refused unlock leaves the guide alone.
    if (!MapMgr::Instance().TryUnlockMap(mapId)) return;
    if (MapWindow* map = MapWindow::Instance()) map->ShowGuide(true);
}

void MapItemView::CollectCache() {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.ToCollect(mapId);
    // Paid as the coins set off: the cache is already emptied, and a game closed during the flight
    // must not lose it.
    currency.CollectGold(mapId);
    EffectWindow::ShowCoin(EffectWindow::PositionOf(btnCollect ? btnCollect->GetNode() : goItem));
}

void MapItemView::OnBtnChooseMapClick() {
    MapMgr& maps = MapMgr::Instance();
    // Pressing the world already in use neither collects nor closes the map.
    if (maps.CurrentMapId() == mapId) return;
    if (CurrencyMgr::Instance().GetCacheMoney(mapId) > 0) CollectCache();
    maps.SetCurrentMap(mapId);
    if (MapWindow* map = MapWindow::Instance()) {
        // Switching worlds is what the guide asks for, so this marks it as done for good.
        map->ShowGuide(false);
        map->CloseAfter(CLOSE_AFTER_CHOOSE_SECONDS);
    }
}

void MapItemView::OnBtnCollect() {
    // An empty cache gives no coin flight and no sound.
    if (CurrencyMgr::Instance().GetCacheMoney(mapId) <= 0) return;
    CollectCache();
    SoundMgr::Instance().PlayAudio("Collect");
}

}  // namespace sp
