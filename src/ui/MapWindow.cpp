/*
 * Runs the world map window: it builds one MapItemView per world, shows the gold, and passes
 * opening, message registration and clearing on to every panel. Two saved flags steer it: one
 * retires the guide once a world has been switched, the other marks that the very first opening is
 * over. That first opening shows a tip and closes by itself, and its close hands over to the new
 * world notice. Panels call back through ShowGuide and CloseAfter.
 */
#include "ui/MapWindow.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/MapMgr.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "ui/AnimText.h"
#include "ui/MapItemView.h"
#include "ui/UnlockNewWorldWindow.h"

#include <string>

namespace sp {

namespace {
// Screens taller than this (height over width) move the top bar clear of the notch.
constexpr float TALL_SCREEN_RATIO = 2.0f;
constexpr float TALL_SCREEN_SHIFT = 88.0f;
constexpr const char* PANEL_PART = "ui/Parts/MapItem";
}  // namespace

MapWindow::MapWindow() = default;

// The panel views are destroyed here, where MapItemView is a complete type, as deleting through a
// unique_ptr requires.
MapWindow::~MapWindow() = default;

void MapWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "btnClose");
    transListParent = root->Find("Bg");
    goGuide = root->Find("NotEnforce");
    if (goGuide) goGuide->SetActive(false);
    txtCoin = Util::GetChildControl<AnimText>(root, "top/TxtCurrency");
    tranTop = Util::GetChildControl<RectTransform>(root, "top");
    goTextTip = root->Find("TextTip");
    InitList();
    // Both flags read false on a fresh save. Despite its name, isFirstOpen turns true once the
    // first opening has ended, so false means it is still to come.
    isGuided = LocalSave::GetBool(guideKey, false);
    isFirstOpen = LocalSave::GetBool(firstOpenKey, false);
    // The cast keeps the fraction. A 1080 by 2400 screen gives about 2.22 and moves the bar down
    // by 88; 1080 by 1920 gives about 1.78 and leaves it, as does exactly 2.
    const float ratio = static_cast<float>(Device::ScreenHeight()) / static_cast<float>(Device::ScreenWidth());
    if (tranTop && ratio > TALL_SCREEN_RATIO)
        tranTop->SetAnchoredPosition(tranTop->AnchoredPosition() + Vec2{0, -TALL_SCREEN_SHIFT});
}

// "Bg" scrolls; its content holds the first world's panel, and every further world gets its own
// instance of the same part. Panel w is named after its world ("Map3").
void MapWindow::InitList() {
    auto* list = transListParent ? transListParent->GetComponent<ScrollList>() : nullptr;
    Node* content = list ? list->Content() : nullptr;
    // Without a list or a first panel no views are made, and the loops over itemViewList then do
    // nothing.
    if (!content || content->ChildCount() == 0) return;
    const auto part = NodeTemplate::Load(PANEL_PART);
    if (!part) Log::Error("MapWindow: no panel part {}", PANEL_PART);
    const int count = MapMgr::Instance().GetMapCount();
    for (int w = 0; w < count; ++w) {
        Node* panel = content->Children().front().get();
        if (w > 0) {
            // World 0 uses the panel already in the scene, so a part that fails to load still
            // leaves that one working.
            if (!part) break;
            panel = content->AdoptChild(part->Instantiate());
        }
        panel->SetName("Map" + std::to_string(w));
        // Each view lives in its own allocation, so its address, which its listeners hold, stays
        // the same while the list grows.
        itemViewList.push_back(std::make_unique<MapItemView>(panel, w));
    }
    list->LayoutItems();
}

void MapWindow::OnPreOpen() {
    GetNode()->SetActive(true);
    for (const auto& item : itemViewList) item->OnOpen();
    if (txtCoin) txtCoin->SetTarget(CurrencyMgr::Instance().Gold());
    if (!isFirstOpen) {
        CloseAfter(FIRST_OPEN_SECONDS);
        if (goTextTip) goTextTip->SetActive(true);
    } else if (goTextTip) {
        goTextTip->SetActive(false);
    }
}

void MapWindow::OnClose() {
    BaseWindow::OnClose();
    // Only the close that ends the first opening goes on, whether the timer or the player caused
    // it; the flag is saved so that later closes stop here.
    if (isFirstOpen) return;
    SetIsFirstOpen(true);
    if (UnlockNewWorldWindow* notice = UnlockNewWorldWindow::Instance()) notice->SetData(false);
}

const MessageTable<MapWindow> MapWindow::messages{
    {SendType::GoldChange, &MapWindow::OnGoldChange},
};

void MapWindow::InitMsg() {
    messages.RegisterAll(this);
    if (btnClose) closeListener = btnClose->onClick.Subscribe([this] { CloseWindow(); });
    for (const auto& item : itemViewList) item->InitMsg();
}

void MapWindow::ClearMsg() {
    messages.UnregisterAll(this);
    closeListener.Reset();
    for (const auto& item : itemViewList) item->ClearMsg();
}

void MapWindow::OnGoldChange(const Payload& payload) {
    // The gold total is in slot 1 of the message.
    if (txtCoin) txtCoin->SetTarget(payload.Get<double>(1));
}

void MapWindow::ShowGuide(bool isShow) {
    if (!isGuided && isShow && goGuide) goGuide->SetActive(true);
    // Hiding also records the guide as done, even if it was never shown, so a later
    // ShowGuide(true) has no effect.
    if (!isShow) OnBtnGuide();
}

void MapWindow::OnBtnGuide() {
    SetIsGuided(true);
    if (goGuide) goGuide->SetActive(false);
}

void MapWindow::SetIsGuided(bool value) {
    isGuided = value;
    LocalSave::SetBool(guideKey, value);
}

void MapWindow::SetIsFirstOpen(bool value) {
    isFirstOpen = value;
    LocalSave::SetBool(firstOpenKey, value);
}

void MapWindow::CloseAfter(float seconds) { CoDelegator::Instance().Run(CloseLater(WindowName(), seconds)); }

// Not cancelled by an earlier close: it closes the map only if the map is open when it fires.
Routine MapWindow::CloseLater(std::string window, float seconds) {
    // The name was passed by value and lives in the coroutine, so nothing after the wait touches
    // the window object itself.
    co_await Seconds{seconds};
    WindowMgr::Instance().CloseWindow(window);
}

}  // namespace sp
