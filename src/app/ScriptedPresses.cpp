/*
 * Presses controls of the running game at set times and counts which presses reached them. The
 * presses are sorted by due frame, and `next` is the index of the first one not yet made.
 * RunFrames makes the due ones before each step; Finish, called last, makes those due at the end
 * and counts the rest as missed. Each goes through PressControl, which finds the control, sends
 * the press to the host and judges it by the interface node found at that point.
 */
#include "app/ScriptedPresses.h"

#include "app/GameHost.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/loop/StopSignal.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace sp {

namespace {

// Rounds to the nearest frame instead of cutting off, so a quotient of 299.9999 caused by
// floating-point error still means frame 300.
std::int64_t DueFrame(const ScriptedPress& press) { return std::llround(press.seconds / FrameLoop::STEP_SECONDS); }

// A window's own node reads as "Window:child/path"; anything else (a window's mask) by its path.
std::string Describe(const Node* hit) {
    // Climbs from the hit node, putting each name in front of the last, until a node carries a
    // BaseWindow: Icon under Panel in GameOverWindow gives "GameOverWindow:Panel/Icon".
    std::string below;
    for (const Node* n = hit; n; n = n->Parent()) {
        if (const auto* window = n->GetComponent<BaseWindow>())
            return below.empty() ? window->WindowName() : window->WindowName() + ":" + below;
        below = below.empty() ? n->Name() : n->Name() + "/" + below;
    }
    return hit->Path();
}

}  // namespace

std::optional<ScriptedPress> ScriptedPress::Parse(std::string_view text) {
    // The first colon and the last @ are the separators, so a path may contain either sign:
    // "A:b@c@5" is window A, path b@c, 5 seconds.
    const auto colon = text.find(':');
    const auto at = text.rfind('@');
    if (colon == std::string_view::npos || at == std::string_view::npos || at < colon) return std::nullopt;
    ScriptedPress press;
    press.window = std::string(text.substr(0, colon));
    press.path = std::string(text.substr(colon + 1, at - colon - 1));
    const std::string_view seconds = text.substr(at + 1);
    if (press.window.empty() || press.path.empty() || seconds.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), press.seconds);
    if (error != std::errc{} || end != seconds.data() + seconds.size()) return std::nullopt;
    // from_chars accepts "inf" and "nan", which have no due frame. The comparison alone would let
    // nan through, since nan < 0 is false.
    if (!std::isfinite(press.seconds) || press.seconds < 0) return std::nullopt;
    return press;
}

std::string ScriptedPress::Name() const { return window + ":" + path; }

std::string PressOutcome::Reason() const {
    switch (kind) {
        case Kind::Hit: return {};
        case Kind::NotOpen: return "its window is not open";
        case Kind::Missing: return "there is no control at that path";
        case Kind::Hidden: return "the control is hidden";
        case Kind::OffScreen: return "the control is off the screen";
        case Kind::CaughtBefore: return caughtBy + " in front of it caught the press";
        case Kind::NothingThere: return "nothing on the screen takes a press there";
    }
    return {};
}

PressOutcome PressControl(GameHost& host, const std::string& window, const std::string& path, PressHow how) {
    using Kind = PressOutcome::Kind;
    if (!WindowMgr::Instance().IsOpen(window)) return {Kind::NotOpen, {}};
    BaseWindow* win = WindowMgr::Instance().GetWindow(window);
    Node* node = win ? win->GetNode()->Find(path) : nullptr;
    if (!node) return {Kind::Missing, {}};
    if (!node->ActiveInHierarchy()) return {Kind::Hidden, {}};
    const UiMatrix toCanvas = RectTransform::LocalToCanvas(node);
    const Vec2 screen = Canvas::CanvasToScreen(toCanvas.Apply(RectTransform::LocalRect(node).Center()));
    // The far edges are outside: on a screen 1920 wide, x = 1919.5 can be pressed and 1920 cannot.
    if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(Device::ScreenWidth()) ||
        screen.y >= static_cast<float>(Device::ScreenHeight()))
        return {Kind::OffScreen, {}};
    // Looked up before the press is sent, because the press can change what lies at this point.
    // The press is sent even when the hit is another node or nothing.
    Node* hit = EventSystem::Raycast(screen);
    if (how == PressHow::Tap) host.Press(screen);
    else host.PressDown(screen);
    if (!hit) return {Kind::NothingThere, {}};
    // A hit on a child, such as a label on a button, counts as reaching the control.
    if (hit == node || hit->IsDescendantOf(node)) return {Kind::Hit, {}};
    return {Kind::CaughtBefore, Describe(hit)};
}

ScriptedPresses::ScriptedPresses(std::vector<ScriptedPress> presses_) : presses(std::move(presses_)) {
    // MakeDue stops at the first press not yet due, so it relies on this order. The stable sort
    // keeps presses due in the same frame in the order they were given.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const ScriptedPress& a, const ScriptedPress& b) { return DueFrame(a) < DueFrame(b); });
}

void ScriptedPresses::RunFrames(GameHost& host, std::int64_t frames) {
    // A stop signal ends the run the way closing the window does.
    for (std::int64_t i = 0; i < frames && !StopSignal::Requested(); ++i) {
        MakeDue(host);
        host.Step();
    }
}

void ScriptedPresses::Finish(GameHost& host) {
    // RunFrames checks only before each step, so presses that fell due with the last step are made
    // here.
    MakeDue(host);
    for (; next < presses.size(); ++next) {
        const ScriptedPress& press = presses[next];
        ++missed;
        Log::Warning("press {} at {} s missed: the run ended at {} s", press.Name(), press.seconds,
                     static_cast<double>(host.Frames()) * FrameLoop::STEP_SECONDS);
    }
}

void ScriptedPresses::MakeDue(GameHost& host) {
    for (; next < presses.size() && DueFrame(presses[next]) <= host.Frames(); ++next) Make(host, presses[next]);
}

void ScriptedPresses::Make(GameHost& host, const ScriptedPress& press) {
    const PressOutcome outcome = PressControl(host, press.window, press.path);
    if (outcome.Reached()) {
        ++hit;
        Log::Info("press {} at {} s reached it", press.Name(), press.seconds);
        return;
    }
    ++missed;
    Log::Warning("press {} at {} s missed: {}", press.Name(), press.seconds, outcome.Reason());
}

}  // namespace sp
