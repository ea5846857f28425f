/*
 * Runs the character grid and its two draw buttons. InitCtrl finds the controls and builds a
 * RoleItemView per character; RoleMgr picks the character, and the RoleInfo it returns is turned
 * into an animation here. Both buttons and RewardRole end in PlayGetRoleAnimation, which raises
 * isPlaying and starts the CloseAnimator routine, and that routine lowers the flag at its end. The
 * button handlers and CheckBtn read the flag, so a press during a draw starts no second one. Timer
 * and diamond messages restyle the buttons while the window is registered for them.
 */
#include "ui/RoleWindow.h"

#include "core/CoDelegator.h"
#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/RoleMgr.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/look/Animator.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"

#include <fmt/format.h>

#include <string>

namespace sp {

namespace {

constexpr int DIAMOND_GUIDE = static_cast<int>(GuideId::RoleCollectBtn);
// Where the box button's label sits while the countdown shows under it, and alone once it is free.
constexpr Vec2 DES_WITH_TIME{34.0f, 21.5f};
constexpr Vec2 DES_ALONE{0.0f, 0.0f};
constexpr float DES_ALONE_SCALE = 1.4f;
// Where the card appears above the open box.
constexpr Vec2 CARD_START{-37.0f, 180.0f};

template <typename T>
T* ControlAt(const Node* root, const std::string& path) {
    return Util::GetChildControl<T>(root, path);
}

void SetSprite(Image* image, const char* atlas, const std::string& name) {
    if (image) image->SetSprite(ObjectPool::GetSprite(atlas, name));
}

// Card sprites count from one while ids count from zero: id 4 gives cap05.
std::string CardSprite(int id) { return fmt::format("cap0{}", id + 1); }

// Restarts the effects found under the node; a null node is accepted because the caller's lookup
// may have failed.
void PlayAll(Node* node) {
    if (!node) return;
    for (ParticleEffect* effect : node->GetComponentsInChildren<ParticleEffect>(true)) effect->Play();
}

}  // namespace

const MessageTable<RoleWindow> RoleWindow::messages{
    {SendType::OpenBoxTimeChange, &RoleWindow::OnOpenBoxTimeChange},
    {SendType::DiamondChange, &RoleWindow::OnDiamondChange},
};

void RoleWindow::InitCtrl() {
    Node* root = GetNode();
    rtDes = ControlAt<Text>(root, "Root/btnCatchDoll/txtDes");
    txtTime = ControlAt<Text>(root, "Root/btnCatchDoll/txtTime");
    btnClose = root->Find("Root/Bg/BtnClose");
    btnGetNewRoll = ControlAt<Button>(root, "Root/btnCatchDoll");
    imgGetNewRoll = ControlAt<Image>(root, "Root/btnCatchDoll");
    btnGetNewRollByDiamond = ControlAt<Button>(root, "Root/btnCatchDoll2");
    imgGetNewRollByDiamond = ControlAt<Image>(root, "Root/btnCatchDoll2");
    txtDiamondCost = ControlAt<Text>(root, "Root/btnCatchDoll2/TxtCost");
    transListParent = root->Find("Root/Content");
    slotTemplate = root->Find("Root/Content/chars");
    aniBox = root->Find("Root/MoveRoot");
    imgBoxIcon = ControlAt<Image>(root, "Root/MoveRoot/imgChar/imgIcon");
    imgMask = ControlAt<Image>(root, "Root/Mask");
    rtCard = ControlAt<RectTransform>(root, "Root/MoveRoot/imgChar");
    psOpenBox = root->Find("Root/ChestOpen");

    if (txtTime) txtTime->GetNode()->SetActive(false);
    if (slotTemplate) slotTemplate->SetActive(false);
    // If the card was not found, all children of the box count as decorations.
    if (aniBox) {
        aniBox->SetActive(false);
        // The decorations around the box; the card flies on after they are gone.
        for (std::size_t i = 0; i < aniBox->ChildCount(); ++i)
            if (Node* child = aniBox->Child(i); !rtCard || child != rtCard->GetNode()) goMove.push_back(child);
    }
    if (imgMask) imgMask->SetEnabled(false);
    // Must come after the lookups above, because the slots are attached to transListParent.
    InitList();
    roleAttributeTip = LocalSave::GetBool(roleAttributeKey, false);
}

void RoleWindow::InitList() {
    if (!transListParent) return;
    const auto part = NodeTemplate::Load(SLOT_PART);
    if (!part) {
        Log::Error("RoleWindow: no slot part {}", SLOT_PART);
        return;
    }
    RoleMgr& roles = RoleMgr::Instance();
    const int count = roles.GetRoleInfoCount();
    // Rounds up so that a partly filled last row still counts: 10 characters in 4 columns give (10
    // + 3) / 4 = 3 rows.
    const int rows = (count + GRID_COLUMNS - 1) / GRID_COLUMNS;
    for (int id = 0; id < count; ++id) {
        Node* slot = transListParent->AdoptChild(part->Instantiate());
        slot->SetName(fmt::format("chars{}", id));
        slot->SetActive(true);
        if (auto* rt = slot->GetComponent<RectTransform>()) {
            const int column = id % GRID_COLUMNS;
            const int row = id / GRID_COLUMNS;
            // Centres the full grid on the parent's anchor. Columns 0 to 3 sit at x = -348, -116,
            // 116 and 348; with 3 rows, the rows sit at y = 440, 0 and -440. A short last row
            // still fills from the left.
            rt->SetAnchoredPosition({(static_cast<float>(column) - (GRID_COLUMNS - 1) / 2.0f) * GRID_STEP_X,
                                     ((rows - 1) / 2.0f - static_cast<float>(row)) * GRID_STEP_Y});
        }
        // The views are added in id order, so a character's id is also its index here, and
        // CloseAnimator relies on that. Each view is held by pointer because its button listener
        // captures the view's address, which must not move when the vector grows.
        itemProxyList.push_back(std::make_unique<RoleItemView>(slot, roles.GetRoleInfo(id)));
    }
}

// Memory and the save are written together, so OnClose and the next InitCtrl see the same value.
void RoleWindow::SetRoleAttributeTip(bool value) {
    roleAttributeTip = value;
    LocalSave::SetBool(roleAttributeKey, value);
}

void RoleWindow::OnPreOpen() {
    if (txtDiamondCost) txtDiamondCost->SetText(std::to_string(RoleMgr::Instance().DiamondCost()));
    // Sets the diamond button from the current balance, since DiamondChange messages sent while
    // the window was unregistered did not reach it.
    CheckBtn();
    if (btnClose) btnClose->SetActive(true);
}

void RoleWindow::OnOpen() {
    // Styles the box button at once instead of leaving it as it was until the next timer message.
    RefrestBtn(RoleMgr::Instance().OpenBoxTime());
    if (!GuideMgr::Instance().IsComplete(DIAMOND_GUIDE))
        Send::SendMsg(SendType::RequestShowGuide, {true, DIAMOND_GUIDE, imgGetNewRollByDiamond});
}

// The attribute window follows the first close, and the flag is saved before it opens, so later
// closes and later sessions stop at the check.
void RoleWindow::OnClose() {
    BaseWindow::OnClose();
    if (roleAttributeTip) return;
    SetRoleAttributeTip(true);
    WindowMgr::Instance().OpenWindow("RoleAttributeWindow");
}

void RoleWindow::InitMsg() {
    messages.RegisterAll(this);
    listeners.Add(ControlAt<Button>(GetNode(), "Root/Bg/BtnClose"), this, &RoleWindow::CloseWindow);
    listeners.Add(btnGetNewRoll, this, &RoleWindow::OnGetNewRole);
    listeners.Add(btnGetNewRollByDiamond, this, &RoleWindow::OnGetNewRoleByDiamond);
}

void RoleWindow::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
}

// Each timer message also restyles the button, which is how a video that becomes ready during the
// countdown gets noticed.
void RoleWindow::OnOpenBoxTimeChange(const Payload& payload) {
    const float seconds = payload.Get<float>(0);
    if (txtTime) txtTime->SetText(ToolMgr::FormatTimeThree(seconds));
    RefrestBtn(seconds);
}

void RoleWindow::OnDiamondChange(const Payload&) { CheckBtn(); }

// Gives the box button one of its two looks. While time is left, a press means watching a video,
// so the button works only when one is ready. At zero or below, the box is free: the button is
// always enabled, the countdown is hidden, and the label moves to the middle at 1.4 times its
// size.
void RoleWindow::RefrestBtn(float time) {
    Node* des = rtDes ? rtDes->GetNode() : nullptr;
    auto* desRect = des ? des->GetComponent<RectTransform>() : nullptr;
    if (time > 0) {
        const bool adReady = AdManager::Instance().IsReadyReward();
        SetSprite(imgGetNewRoll, "UI", adReady ? "btnCatchDoll" : "btnCatchDoll_grey");
        if (btnGetNewRoll) btnGetNewRoll->SetEnabled(adReady);
        if (txtTime) {
            txtTime->GetNode()->SetActive(true);
            txtTime->SetText(ToolMgr::FormatTimeThree(time));
        }
        if (desRect) desRect->SetAnchoredPosition(DES_WITH_TIME);
        if (des) des->SetLocalScale(Vec3::One());
        return;
    }
    if (btnGetNewRoll) btnGetNewRoll->SetEnabled(true);
    SetSprite(imgGetNewRoll, "UI", "btnCatchDoll_noad");
    if (txtTime) txtTime->GetNode()->SetActive(false);
    if (desRect) desRect->SetAnchoredPosition(DES_ALONE);
    if (des) des->SetLocalScale(Vec3::One() * DES_ALONE_SCALE);
}

void RoleWindow::CheckBtn() {
    const bool affordable = CurrencyMgr::Instance().IsCanMinusDiamond(RoleMgr::Instance().DiamondCost());
    SetSprite(imgGetNewRollByDiamond, "UI", affordable ? "btnDiamond" : "btnDiamondoff");
    // A running draw keeps the button off until its card has landed.
    if (btnGetNewRollByDiamond) btnGetNewRollByDiamond->SetEnabled(affordable && !isPlaying);
}

// Serves both meanings of the box button: with time left it offers the video, otherwise it draws
// for free. The guide step is marked done before the isPlaying check, so a press during a draw
// still counts for the guide.
void RoleWindow::OnGetNewRole() {
    GuideMgr& guides = GuideMgr::Instance();
    if (!guides.IsComplete(DIAMOND_GUIDE))
        if (GuideInfo* step = guides.GetGuideInfo(DIAMOND_GUIDE)) step->SetIsComplete(true);
    if (isPlaying) return;
    RoleMgr& roles = RoleMgr::Instance();
    if (roles.OpenBoxTime() > 0) {
        AdManager& ads = AdManager::Instance();
        // Readiness is asked again at the press, because the button's look dates from the last
        // RefrestBtn call.
        if (ads.IsReadyReward()) ads.ShowReward(AdType::Role, [this](const std::string&) { SuccessAd(); });
        return;
    }
    // A null result means nothing was drawn, and the window stays as it is.
    if (RoleInfo* info = roles.OpenBox()) PlayGetRoleAnimation(info);
}

// Watching the video draws nothing by itself: it posts the request to shorten the wait, and the
// player still has to press the button once the box is free.
void RoleWindow::SuccessAd() {
    Send::SendMsg(SendType::ReduceWaitTime);
    GameAnalytics::Instance().Log_Allad_Count("rewarded_shown_bonus_role");
    GameAnalytics::Instance().Log_Ad("rewarded_shown_bonus_role");
}

void RoleWindow::OnGetNewRoleByDiamond() {
    if (isPlaying) return;
    RoleInfo* info = RoleMgr::Instance().GetRoleByDiamond();
    // Without a character there is nothing to play, and the button keeps its state.
    if (!info) return;
    PlayGetRoleAnimation(info);
    // isPlaying was still false during GetRoleByDiamond, so a diamond message handled inside that
    // call could have enabled the button; switching it off here holds until CheckBtn runs again.
    if (btnGetNewRollByDiamond) btnGetNewRollByDiamond->SetEnabled(false);
}

void RoleWindow::RewardRole() { PlayGetRoleAnimation(RoleMgr::Instance().GetRole(5)); }

// Sets the scene for a draw and hands the timing to CloseAnimator. The character has already been
// granted by the time this runs, so what follows is display.
void RoleWindow::PlayGetRoleAnimation(RoleInfo* info) {
    if (!info) return;
    isPlaying = true;
    // Kept after the draw ends, because RoleAttributeWindow reads it to choose its picture.
    getRoleInfoId = info->Id();
    SetSprite(imgBoxIcon, "Charicon", CardSprite(info->Id()));
    if (imgMask) imgMask->SetEnabled(true);
    if (aniBox) {
        aniBox->SetActive(true);
        if (auto* animator = aniBox->GetComponent<Animator>()) animator->SetTrigger("open");
    }
    for (Node* node : goMove) node->SetActive(true);
    // A flight left over from an earlier draw would keep moving the card, so it is stopped before
    // the card goes back to its start.
    if (cardTween) cardTween->Kill();
    if (rtCard) rtCard->SetAnchoredPosition(CARD_START);
    CoDelegator::Instance().Run(CloseAnimator(info));
}

// Plays the draw on real time: 1.5 seconds for opening, 2 for showing and 1 for the flight, 4.5 in
// all. The close button is hidden for the whole run and returns in the last step.
Routine RoleWindow::CloseAnimator(RoleInfo* info) {
    if (btnClose) btnClose->SetActive(false);
    co_await RealSeconds{OPEN_SECONDS};
    PlayAll(psOpenBox);
    co_await RealSeconds{SHOW_SECONDS};

    if (imgMask) imgMask->SetEnabled(false);
    for (Node* node : goMove) node->SetActive(false);
    // An id beyond the list gives no slot. The flight and the slot's redraw are then skipped, but
    // the waits and the clean-up still run, so the buttons come back.
    RoleItemView* item = info->Id() < static_cast<int>(itemProxyList.size()) ? itemProxyList[info->Id()].get() : nullptr;
    if (rtCard && item) {
        RectTransform* card = rtCard;
        // The card and the slot have different parents, so their distance is measured in canvas
        // coordinates and added to the card's own position. A card at (-37, 180) whose slot lies
        // (100, -300) away flies to (63, -120).
        const Vec2 delta = item->GetImgPosition() - card->CanvasPosition();
        const Vec2 from = card->AnchoredPosition();
        const Vec3 to{from.x + delta.x, from.y + delta.y, 0};
        cardTween = Tween::To([card] { return Vec3{card->AnchoredPosition().x, card->AnchoredPosition().y, 0}; },
                              [card](const Vec3& p) { card->SetAnchoredPosition({p.x, p.y}); }, to, FLY_SECONDS);
        // Unscaled time matches the RealSeconds wait below, so the flight and the wait end
        // together even when game time is slowed or paused.
        cardTween->SetUnscaled().SetLink(card->GetNode());
    }
    co_await RealSeconds{FLY_SECONDS};

    if (item) {
        item->GetNewCard();
        // The slot is redrawn after the flight, so the new level or copy count appears as the card
        // lands.
        item->Refresh();
    }
    if (aniBox) aniBox->SetActive(false);
    // Must be lowered before CheckBtn, which keeps the diamond button off while the flag is set.
    isPlaying = false;
    CheckBtn();
    if (btnClose) btnClose->SetActive(true);
}

}  // namespace sp
