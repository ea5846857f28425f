/*
 * Drives the main screen: gold, diamonds, level and experience, three upgrade buttons for the
 * current world, and shortcuts to other windows. InitCtrl finds the controls, InitMsg connects
 * messages and clicks, and OnPreOpen fills in the present values. After that the screen follows
 * messages: a gold change refreshes nearly everything, a data change mainly the one button that
 * ButtonOf picks. A click only asks for an upgrade or a window and may complete a tutorial step.
 * The refreshes also decide which shortcuts are visible and request the tutorial steps that point
 * at them.
 */
#include "ui/MainWindow.h"

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RoleMgr.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/look/Animator.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "tables/RefLanguage.h"
#include "ui/AnimText.h"
#include "ui/CollectWindow.h"
#include "ui/RewardItem.h"
#include "ui/UnlockNewWorldWindow.h"
#include "ui/WindowMgr.h"

#include <fmt/format.h>

#include <cmath>

namespace sp {

namespace {

// Tutorial steps travel in payloads and through GuideMgr as plain integers, with -1 used here for
// no step.
constexpr int Step(GuideId id) { return static_cast<int>(id); }

// What makes the first tutorial step appear on the seats button of a new game.
constexpr double FIRST_UPGRADE_GOLD = 90;
constexpr float FILL_SECONDS = 0.3f;
constexpr float EXP_FILL_SECONDS = 0.2f;
// The experience-gain label waits, grows in and fades out.
constexpr float ADD_EXP_DELAY = 0.3f;
constexpr float ADD_EXP_GROW = 0.3f;
constexpr float ADD_EXP_FADE = 0.5f;

// Seats levels of the first world from which each shortcut button is shown.
constexpr int ROLE_AFTER = 12;
constexpr int TURNTABLE_AFTER = 13;
constexpr int ORNAMENT_AFTER = 14;
constexpr int SIGN_AFTER = 15;
constexpr int FACILITY_AFTER = 16;
// Compared with >= while the limits above use >, so the map button appears at level 20 itself but
// the role button only at 13.
constexpr int MAP_FROM = 20;
// Seats levels from which the level-up and lift tutorial steps are asked for.
constexpr int LEVEL_UP_GUIDE_AFTER = 5;
// Also compared with >, so the lift step is first requested at level 2.
constexpr int LIFT_GUIDE_AFTER = 1;

template <typename T>
T* ControlAt(const Node* root, const std::string& path) {
    return Util::GetChildControl<T>(root, path);
}

// Reads scene 0 whatever world is being played, so the shortcuts depend on progress in the first
// world only. Missing data counts as level 0.
int FirstWorldSeatsLevel() {
    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(0).customersData;
    return seats ? seats->Level() : 0;
}

bool IsComplete(GuideId id) { return GuideMgr::Instance().IsComplete(id); }

// A step that is already complete or has no info is left alone, so callers may repeat the call.
void Complete(int step) {
    GuideMgr& guides = GuideMgr::Instance();
    if (guides.IsComplete(step)) return;
    if (GuideInfo* info = guides.GetGuideInfo(step)) info->SetIsComplete(true);
}

}  // namespace

// The three upgrade buttons share one child layout, so a single base path finds all the parts:
// "BtnTicket" leads to "BtnTicket/cost", "BtnTicket/lv" and so on. The refresh code tests each
// part before using it.
void MainWindow::FindUpgradeButton(UpgradeButton& controls, const std::string& path) {
    Node* root = GetNode();
    controls.node = root->Find(path);
    controls.button = ControlAt<Button>(root, path);
    controls.cost = ControlAt<Text>(root, path + "/cost");
    controls.level = ControlAt<AnimText>(root, path + "/lv");
    controls.off = ControlAt<Image>(root, path + "/off");
    controls.maxed = ControlAt<Image>(root, path + "/max");
    controls.fill = ControlAt<Image>(root, path + "/exp/exp_fill");
    controls.anim = ControlAt<Animator>(root, path + "/Bigupgrade");
    controls.particles = ControlAt<ParticleEffect>(root, path + "/Bigupgrade");
    controls.tip = root->Find(path + "/Tip");
}

void MainWindow::InitCtrl() {
    Node* root = GetNode();
    FindUpgradeButton(ticket, "BtnTicket");
    FindUpgradeButton(speed, "BtnLiftSpeed");
    FindUpgradeButton(customers, "BtnCustomers");
    // This image is the spotlight target of the first tutorial step.
    imgCustomers = ControlAt<Image>(root, "BtnCustomers");
    tranTop = ControlAt<RectTransform>(root, "top");
    txtCoin = ControlAt<AnimText>(root, "top/TxtCurrency");
    txtDiamond = ControlAt<AnimText>(root, "top/TxtDiamonds");
    txtLevel = ControlAt<Text>(root, "top/TxtLevel");
    imgExp = ControlAt<Image>(root, "top/exp/expFill");
    txtAddExp = ControlAt<Text>(root, "top/TxtAddExp");
    btnLevelUp = root->Find("top/btnLevelUp");
    btnSetting = root->Find("top/BtnSetting");
    btnSign = root->Find("top/btnSign");
    btnTurntable = root->Find("top/btnTurntable");
    rewardItem = root->Find("top/Reward");
    rewardBar = rewardItem ? rewardItem->GetComponent<RewardItem>() : nullptr;
    // Static, so the overlay can aim its coin and diamond flights without holding a pointer to
    // this window.
    TranCoin = root->Find("top/coin");
    TranDiamond = root->Find("top/Diamonds");
    // A new run makes a new main screen.
    SingletonRegistry::Add([] { TranCoin = TranDiamond = nullptr; });
    btnMap = root->Find("Btns/BtnMap");
    imgMapBg = ControlAt<Image>(root, "Btns/BtnMap/bg");
    goMapUnlockTip = root->Find("Btns/BtnMap/Tip");
    btnOrnament = root->Find("Btns/BtnOrnaments");
    goOrnamentsUpTip = root->Find("Btns/BtnOrnaments/Tip");
    btnFacility = root->Find("Btns/BtnFacility");
    goFacilityUpTip = root->Find("Btns/BtnFacility/Tip");
    btnRole = root->Find("btnRole");
    txtTime = ControlAt<Text>(root, "btnRole/txtTime");
    goRoleTip = root->Find("btnRole/Tip");
    // The label appears only when OnExpChange has a gain to show.
    if (txtAddExp) txtAddExp->SetEnabled(false);

    // The tip counts as shown only if both stored keys say so. A 1 under the first key without the
    // second resets both, and CheckUnlockNewWorldTip can then offer the tip again.
    appearUnlockNewWorldTip = LocalSave::GetInt(unlockNewWorldKey, 0) == 1;
    if (appearUnlockNewWorldTip && !LocalSave::GetBool(unlockNewWorldShownKey, false)) {
        Log::Info("the new world tip was stored as shown without its window; it is offered again");
        SetAppearUnlockNewWorldTip(false);
    }

    // Tall phones: the top bar moves down, clear of the notch.
    const float ratio = static_cast<float>(Device::ScreenHeight()) / static_cast<float>(Device::ScreenWidth());
    // The ratio is height over width: 2400 by 1080 gives about 2.22, where integer division would
    // give 2. The shift is added to the present position, so a second run on the same node would
    // move the bar twice.
    if (tranTop && ratio > TALL_SCREEN_RATIO)
        tranTop->SetAnchoredPosition(tranTop->AnchoredPosition() + Vec2{0, -TALL_SCREEN_SHIFT});

    if (btnRole) btnRole->SetActive(FirstWorldSeatsLevel() > ROLE_AFTER);
    for (Node* tip : {ticket.tip, speed.tip, customers.tip})
        if (tip) tip->SetActive(false);
    // The reward bar gets its setup, opening and message calls from this window, which passes them
    // on at the matching moments.
    if (rewardBar) rewardBar->InitCtrl();
}

// Writes the member and both stored keys together, so the check in InitCtrl finds them in
// agreement at the next start.
void MainWindow::SetAppearUnlockNewWorldTip(bool value) {
    appearUnlockNewWorldTip = value;
    LocalSave::SetInt(unlockNewWorldKey, value ? 1 : 0);
    LocalSave::SetBool(unlockNewWorldShownKey, value);
}

void MainWindow::OnPreOpen() {
    MapMgr& maps = MapMgr::Instance();
    if (imgMapBg) imgMapBg->SetSprite(ObjectPool::GetSprite("UI", maps.GetMapName(maps.CurrentMapId())));
    // Messages report only changes, so the first values are read from the managers. This call also
    // refreshes the shortcuts, the tips and the three upgrade buttons.
    RefreshGold(CurrencyMgr::Instance().Gold());
    RefreshLevel();
    // The clock, offline earnings, the character box, sign-in and the wheel check the time away.
    Send::SendMsg(SendType::CheckOffline);
    if (txtDiamond) txtDiamond->SetTarget(CurrencyMgr::Instance().Diamond());
    RefreshBoxTime(RoleMgr::Instance().OpenBoxTime());
    RefreshBanner();
}

void MainWindow::OnOpen() {
    if (rewardBar) rewardBar->OnOpen();
}

const MessageTable<MainWindow> MainWindow::messages{
    {SendType::GoldChange, &MainWindow::OnGoldChange},
    {SendType::DiamondChange, &MainWindow::OnDiamondChange},
    {SendType::DataInfoChange, &MainWindow::OnDataInfoChange},
    {SendType::DataInfoAttributeChange, &MainWindow::OnDataInfoAttributeChange},
    {SendType::MapChange, &MainWindow::OnMapChange},
    {SendType::ExpChange, &MainWindow::OnExpChange},
    {SendType::CanGradeUp, &MainWindow::OnCanGradeUp},
    {SendType::GradeChange, &MainWindow::OnGradeChange},
    {SendType::UpgradeDataChange, &MainWindow::OnUpgradeDataChange},
    {SendType::CompleteGuide, &MainWindow::OnCompleteGuide},
    {SendType::OpenBoxTimeChange, &MainWindow::OnOpenBoxTimeChange},
    {SendType::CloseNewWorldTipWindow, &MainWindow::OnCloseNewWorldTipWindow},
    {SendType::LoadBanner, &MainWindow::OnLoadBanner},
    {SendType::OpenLevelCollect, &MainWindow::OnOpenLevelCollect},
};

void MainWindow::InitMsg() {
    messages.RegisterAll(this);

    listeners.Add(ticket.button, this, &MainWindow::OnBtnTicketClick);
    listeners.Add(speed.button, this, &MainWindow::OnBtnSpeedClick);
    listeners.Add(customers.button, this, &MainWindow::OnBtnCustomersClick);
    Node* root = GetNode();
    listeners.Add(ControlAt<Button>(root, "top/btnLevelUp"), this, &MainWindow::OnBtnLevelUpClick);
    // Window name and step are captured by value because the click happens long after this
    // function has returned. A step of -1 marks a button that completes no tutorial step when
    // pressed.
    auto open = [this](Node* node, std::string window, int step) {
        if (auto* button = node ? node->GetComponent<Button>() : nullptr)
            listeners.Add(button, [this, window, step] { OpenByName(window, step); });
    };
    open(btnSetting, "SettingWindow", -1);
    open(btnSign, "SignWindow", Step(GuideId::SignBtn));
    open(btnTurntable, "TurntableWindow", Step(GuideId::TurntableBtn));
    open(btnMap, "MapWindow", Step(GuideId::ShowMap));
    open(btnOrnament, "OrnamentsWindow", -1);
    open(btnFacility, "FacilityWindow", -1);
    open(btnRole, "RoleWindow", Step(GuideId::RoleBtn));
    if (rewardBar) rewardBar->InitMsg();
}

// Undoes the three parts of InitMsg: the message table, the click listeners and the reward bar's
// own messages.
void MainWindow::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
    if (rewardBar) rewardBar->ClearMsg();
}

// Messages --------------------------------------------------------------------------------------

void MainWindow::OnGoldChange(const Payload& payload) { RefreshGold(payload.Get<double>(1)); }

void MainWindow::OnDiamondChange(const Payload& payload) {
    // The second payload value is used as the total to show, just as OnPreOpen passes the whole
    // Diamond().
    if (txtDiamond) txtDiamond->SetTarget(payload.Get<double>(1));
}

void MainWindow::OnDataInfoChange(const Payload& payload) {
    // The sender must supply an item, since it is dereferenced at once.
    auto* item = payload.Get<BaseData*>(0);
    OnRefreshDataView(*item);
    // Shortcuts and the two steps below depend on the seats level, so changes to lifts or price
    // end here.
    if (item->GetDataType() != DataType::Seats) return;
    const int seats = FirstWorldSeatsLevel();
    GradeMgr& grade = GradeMgr::Instance();
    // Asked for from seats level 6, and only while the player is still at grade 1 and able to
    // rise.
    if (seats > LEVEL_UP_GUIDE_AFTER && !IsComplete(GuideId::GradeUpgradeBtn) && grade.CanGradeUp() &&
        grade.CurGrade() == 1)
        RequestGuide(Step(GuideId::GradeUpgradeBtn), ControlAt<Image>(GetNode(), "top/btnLevelUp"));
    // Sent without a target image, because the step does not point at a control of this screen.
    if (seats > LIFT_GUIDE_AFTER && !IsComplete(GuideId::Lift))
        Send::SendMsg(SendType::RequestShowGuide, {true, Step(GuideId::Lift)});
    RefreshButton();
}

void MainWindow::OnDataInfoAttributeChange(const Payload& payload) {
    UpgradeButton& controls = ButtonOf(*payload.Get<BaseData*>(0));
    if (controls.anim) controls.anim->SetTrigger("Show");
    // The celebration may consist of several particle effects, so all of those under the node are
    // played.
    if (Node* celebration = controls.node ? controls.node->Find("Bigupgrade") : nullptr)
        for (ParticleEffect* effect : celebration->GetComponentsInChildren<ParticleEffect>(true)) effect->Play();
}

void MainWindow::OnMapChange(const Payload& payload) {
    if (imgMapBg) imgMapBg->SetSprite(ObjectPool::GetSprite("UI", MapMgr::Instance().GetMapName(payload.Get<int>(0))));
    // The current seats, lift and ticket data now belong to another world, so all three buttons
    // are redrawn.
    RefreshAllData();
}

void MainWindow::OnExpChange(const Payload& payload) {
    if (imgExp) FillTo(expTween, imgExp, payload.Get<float>(1), EXP_FILL_SECONDS);
    // The bar moves on every gain, but the "+" label appears only while the experience reward is
    // boosted.
    if (!txtAddExp || !RewardMgr::Instance().IsRewardUp(RewardType::Exp)) return;
    txtAddExp->SetEnabled(true);
    txtAddExp->SetText(ToolMgr::GetCoinString("+", payload.Get<double>(0)));
    // Restores full opacity, since the previous run faded the label's alpha to zero.
    txtAddExp->SetColor({0, 1, 0, 1});
    // Two sequences must not write the same label's scale and colour, so a gain that follows
    // quickly replaces the running one.
    if (seq) seq->Kill();
    Node* label = txtAddExp->GetNode();
    Text* text = txtAddExp;
    // Scale zero keeps the label out of sight during the opening delay.
    label->SetLocalScale(Vec3::Zero());
    seq = Sequence::Create();
    // The delay of 0.3 seconds, growth of 0.3 and fade of 0.5 make the label vanish 1.1 seconds
    // after the gain.
    seq->AppendInterval(ADD_EXP_DELAY)
        .Append(Tween::Scale(label, 1.0f, ADD_EXP_GROW))
        .Append(Tween::Fade([text] { return text->GetColor().a; },
                            [text](float a) {
                                Color c = text->GetColor();
                                c.a = a;
                                text->SetColor(c);
                            },
                            0.0f, ADD_EXP_FADE));
    // Ties the sequence to the label's node, which the fade's captured text pointer depends on.
    seq->SetLink(label);
}

void MainWindow::OnCanGradeUp(const Payload&) { RefreshLevel(); }

void MainWindow::OnGradeChange(const Payload&) {
    RefreshLevel();
    RefreshTips();
}

void MainWindow::OnUpgradeDataChange(const Payload&) { RefreshTips(); }

void MainWindow::OnCompleteGuide(const Payload&) {
    // Completing the first upgrade step can change whether the seats button is visible, so that
    // button is redrawn.
    if (BaseData* seats = DataMgr::Instance().GetCurrentDatas().customersData) OnRefreshDataView(*seats);
}

void MainWindow::OnOpenBoxTimeChange(const Payload& payload) { RefreshBoxTime(payload.Get<float>(0)); }

void MainWindow::OnCloseNewWorldTipWindow(const Payload&) {
    // The map step follows the new-world notice, and only if some world can still be unlocked.
    if (MapMgr::Instance().HasSomeUnlock()) RequestGuide(Step(GuideId::MapBtn), ControlAt<Image>(GetNode(), "Btns/BtnMap"));
}

void MainWindow::OnLoadBanner(const Payload&) { RefreshBanner(); }

// The level-up button's request is answered here, in the window layer: the player level itself
// cannot open windows.
void MainWindow::OnOpenLevelCollect(const Payload&) {
    // The amount is read from GradeMgr when the message arrives, and nothing happens if the
    // collect window does not exist.
    if (CollectWindow* collect = CollectWindow::Instance())
        collect->SetData(CollectType::LevelUp, GradeMgr::Instance().GetColletGold());
}

// Buttons ---------------------------------------------------------------------------------------

void MainWindow::Upgrade(BaseData* item) {
    AdManager::Instance().ShowInterAD();
    // The result is not examined here; the screen changes when the data and gold messages come
    // back.
    if (item) item->TryUpgrade();
}

void MainWindow::OnBtnTicketClick() { Upgrade(DataMgr::Instance().GetCurrentDatas().ticketData); }

void MainWindow::OnBtnSpeedClick() { Upgrade(DataMgr::Instance().GetCurrentDatas().liftData); }

void MainWindow::OnBtnCustomersClick() {
    Upgrade(DataMgr::Instance().GetCurrentDatas().customersData);
    // The press itself completes the step, whatever TryUpgrade did with it.
    Complete(Step(GuideId::SlideUpgradeBtn));
}

void MainWindow::OnBtnLevelUpClick() {
    // Goes out as a message that OnOpenLevelCollect in this same class answers by opening the
    // collect window.
    Send::SendMsg(SendType::OpenLevelCollect);
    if (!IsComplete(GuideId::GradeUpgradeBtn) && GradeMgr::Instance().CurGrade() == 1)
        Complete(Step(GuideId::GradeUpgradeBtn));
}

void MainWindow::OpenByName(const std::string& window, int step) {
    WindowMgr::Instance().OpenWindow(window);
    // A window that did not open (the game has no template for it yet) completes no tutorial step.
    if (step >= 0 && WindowMgr::Instance().IsOpen(window)) Complete(step);
}

// Refreshes -------------------------------------------------------------------------------------

void MainWindow::RefreshGold(double gold) {
    if (txtCoin) txtCoin->SetTarget(gold);
    RefreshButton();
    RefreshTips();
    RefreshAllData();
}

void MainWindow::RefreshLevel() {
    GradeMgr& grade = GradeMgr::Instance();
    if (btnLevelUp) btnLevelUp->SetActive(grade.CanGradeUp());
    if (imgExp) {
        // A bar tween still running would overwrite the fill set on the next line.
        if (expTween) expTween->Kill();
        // An experience of 30 out of 120 fills a quarter of the bar; a maximum of zero gives an
        // empty bar instead of a division by zero.
        imgExp->SetFillAmount(grade.MaxExp() > 0 ? static_cast<float>(grade.CurExp() / grade.MaxExp()) : 0.0f);
    }
    if (txtLevel) txtLevel->SetText(fmt::format("Lv {}", grade.CurGrade()));
}

void MainWindow::RefreshAllData() {
    const Datas& current = DataMgr::Instance().GetCurrentDatas();
    // A world may lack one of the three items, and the missing one is skipped.
    for (BaseData* item : {current.customersData, current.liftData, current.ticketData})
        if (item) OnRefreshDataView(*item);
}

void MainWindow::RefreshTips() {
    const int world = MapMgr::Instance().CurrentMapId();
    if (goMapUnlockTip) goMapUnlockTip->SetActive(MapMgr::Instance().HasSomeUnlock());
    if (goOrnamentsUpTip) goOrnamentsUpTip->SetActive(OrnamentsMgr::Instance().HasSomeUpgrade(world));
    if (goFacilityUpTip) goFacilityUpTip->SetActive(FacilityMgr::Instance().HasSomeUpgrade(world));
    // Runs with each tip refresh, so the new-world notice can come up as soon as gold or another
    // change makes a world unlockable.
    CheckUnlockNewWorldTip();
}

void MainWindow::CheckUnlockNewWorldTip() {
    // Once the notice has been shown, the stored flag stops every later call here.
    if (!MapMgr::Instance().HasSomeUnlock() || appearUnlockNewWorldTip) return;
    UnlockNewWorldWindow* notice = UnlockNewWorldWindow::Instance();
    if (!notice) return;
    notice->SetData(true);
    // Spent only when the window really opened, so a tip that could not be shown comes again.
    if (notice->HasOpen()) SetAppearUnlockNewWorldTip(true);
}

void MainWindow::RefreshBanner() {
    const bool banner = AdManager::Instance().IsShowBanner();
    for (UpgradeButton* controls : {&ticket, &customers, &speed}) {
        auto* rt = controls->node ? controls->node->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        // The height is set outright rather than added, so repeated refreshes do not push the
        // buttons further up. With a banner it is BtnHeight plus BannerHeight; the x position is
        // kept.
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, banner ? BtnHeight + BannerHeight : BtnHeight});
    }
}

void MainWindow::RequestGuide(int step, Image* target) {
    // Without an image the payload has two values, so no null target is sent along.
    if (target) {
        Send::SendMsg(SendType::RequestShowGuide, {true, step, target});
    } else {
        Send::SendMsg(SendType::RequestShowGuide, {true, step});
    }
}

// Shows or hides one shortcut and asks for its tutorial step while that is still open. The request
// is repeated on each refresh until the step is complete.
void MainWindow::ShowShortcut(Node* button, bool show, int step, bool requestGuide) {
    if (!button) return;
    button->SetActive(show);
    if (show && requestGuide && !GuideMgr::Instance().IsComplete(step)) RequestGuide(step, button->GetComponent<Image>());
}

// Seats levels decide first, then the exceptions below can only switch buttons on. At level 13
// only the role button passes its limit, at 17 all but the map, and at 20 the map as well.
void MainWindow::RefreshButton() {
    const int seats = FirstWorldSeatsLevel();
    ShowShortcut(btnRole, seats > ROLE_AFTER, Step(GuideId::RoleBtn));
    ShowShortcut(btnTurntable, seats > TURNTABLE_AFTER, Step(GuideId::TurntableBtn));
    // Visibility depends on the level alone, while the tutorial step also waits until something in
    // the first world can be bought.
    ShowShortcut(btnOrnament, seats > ORNAMENT_AFTER, Step(GuideId::OrnamentBtn), OrnamentsMgr::Instance().HasSomeUpgrade(0));
    ShowShortcut(btnSign, seats > SIGN_AFTER, Step(GuideId::SignBtn));
    ShowShortcut(btnFacility, seats > FACILITY_AFTER, Step(GuideId::FacilityBtn), FacilityMgr::Instance().HasSomeUpgrade(0));
    ShowShortcut(btnMap, seats >= MAP_FROM, Step(GuideId::ShowMap));
    // Has to follow ShowShortcut, which would hide the button again if the level were below its
    // limit.
    if (btnFacility && IsComplete(GuideId::FacilityBtn)) btnFacility->SetActive(true);
    if (btnOrnament && IsComplete(GuideId::OrnamentBtn)) btnOrnament->SetActive(true);
    // Unlocking world 1 shows these five regardless of level. The map button is not among them and
    // keeps its own limit.
    if (MapMgr::Instance().IsMapUnLocked(1))
        for (Node* button : {btnRole, btnOrnament, btnFacility, btnTurntable, btnSign})
            if (button) button->SetActive(true);
}

MainWindow::UpgradeButton& MainWindow::ButtonOf(const BaseData& item) {
    switch (item.GetDataType()) {
        case DataType::Lifts: return speed;
        case DataType::Price: return ticket;
        case DataType::Seats: break;
    }
    // Seats and any unexpected value end here, so a valid reference is returned in every case.
    return customers;
}

// Redraws one upgrade button from its item: visibility first, then texts, overlays and the
// experience bar. It can also request the first tutorial step.
void MainWindow::OnRefreshDataView(BaseData& item) {
    UpgradeButton& controls = ButtonOf(item);
    const bool firstWorld = MapMgr::Instance().CurrentMapId() == 0;
    const bool firstStepDone = IsComplete(GuideId::SlideUpgradeBtn);
    if (controls.node) {
        if (item.GetDataType() == DataType::Seats) {
            bool shown = true;
            // In a new game the seats button stays hidden until the first step is done or can
            // begin. With 60 gold it is hidden; with 90 and an affordable upgrade it appears and
            // gets the spotlight.
            if (firstWorld && item.Level() <= 0) {
                shown = firstStepDone;
                if (CurrencyMgr::Instance().Gold() >= FIRST_UPGRADE_GOLD && item.CanUpgrade() && !firstStepDone) {
                    shown = true;
                    RequestGuide(Step(GuideId::SlideUpgradeBtn), imgCustomers);
                }
            }
            controls.node->SetActive(shown);
        } else {
            // Lifts and price are hidden only in the first world, at level 0, before the first
            // step is done.
            controls.node->SetActive(!firstWorld || item.Level() > 0 || firstStepDone);
        }
    }
    if (controls.level) controls.level->SetString(item.GetAttributeDes());
    if (controls.cost)
        controls.cost->SetText(item.IsMax() ? RefLanguage::GetValue("Max") : ToolMgr::GetCoinString(item.GetCost()));
    const bool canUpgrade = item.CanUpgrade();
    if (controls.button) controls.button->SetEnabled(canUpgrade);
    // The two overlays exclude each other: "off" means not upgradable for now, "max" means nothing
    // is left to buy.
    if (controls.off) controls.off->SetEnabled(!canUpgrade && !item.IsMax());
    if (controls.maxed) controls.maxed->SetEnabled(item.IsMax());
    if (controls.fill) {
        Image* fill = controls.fill;
        // With the bar at 0.9 and a new target of 0.1, it restarts at 0 and fills to 0.1 instead
        // of running backwards.
        const float target = item.GetExp();
        // A big level was just passed: the bar starts over.
        if (fill->FillAmount() > target) fill->SetFillAmount(0);
        FillTo(controls.fillTween, fill, target, FILL_SECONDS);
    }
}

// Bars move on every payment: the bar's running tween is sent on toward the new amount, and a
// new one is made only when the last has ended.
void MainWindow::FillTo(Tween::Ptr& tween, Image* fill, float amount, float seconds) {
    // The tween is passed by reference, so each bar keeps its own handle, and the new tween made
    // below is stored back in it.
    if (tween && tween->Retarget(amount)) return;
    tween = Tween::To([fill] { return fill->FillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, amount,
                      seconds);
    tween->SetLink(fill->GetNode());
}

void MainWindow::RefreshBoxTime(float seconds) {
    if (seconds > 0) {
        const double shown = std::ceil(static_cast<double>(seconds));
        // The text is rebuilt only when the rounded-up second changes: 59.7 and 59.2 both give 60,
        // so the second call leaves it alone.
        if (txtTime && shown != boxClockSeconds) txtTime->SetText(ToolMgr::FormatTimeThree(seconds));
        boxClockSeconds = shown;
        if (goRoleTip) goRoleTip->SetActive(false);
        return;
    }
    // A rounded-up positive time is at least 1 and never equals -1, so the next countdown is
    // certain to replace the ready text.
    boxClockSeconds = -1;
    Util::SetText(txtTime, "New VIP client");
    if (goRoleTip) goRoleTip->SetActive(true);
}

}  // namespace sp
