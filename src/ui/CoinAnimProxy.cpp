#include "ui/CoinAnimProxy.h"

#include "platform/device/Random.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <utility>

namespace sp {

namespace {

constexpr float TWO_PI = 6.28318530718f;

// A point inside the unit circle, evenly spread over its area.
Vec2 InsideUnitCircle() {
    const float angle = Random::Range(0.0f, TWO_PI);
    const float distance = std::sqrt(Random::Value());
    return {std::cos(angle) * distance, std::sin(angle) * distance};
}

Vec3 ToVec3(const Vec2& v) { return {v.x, v.y, 0.0f}; }

}  // namespace

void CoinAnimProxy::Awake() {
    for (const auto& child : GetNode()->Children()) coins.push_back(child.get());
}

void CoinAnimProxy::Play(const Vec3& target, std::function<void()> onComplete) {
    for (const auto& running : seq) running->Kill();
    seq.clear();
    // Looked up here: the pieces' own components are attached after this one's Awake.
    std::vector<RectTransform*> pieces;
    for (Node* coin : coins)
        if (auto* rect = coin->GetComponent<RectTransform>()) pieces.push_back(rect);
    if (pieces.empty()) {
        // Nothing to show, but the caller's action still comes at the usual time.
        auto wait = Sequence::Create();
        wait->AppendInterval(TotalTime()).AppendCallback(std::move(onComplete));
        wait->SetLink(GetNode());
        seq.push_back(std::move(wait));
        return;
    }
    for (RectTransform* coin : pieces) {
        Node* node = coin->GetNode();
        coin->SetAnchoredPosition({0, 0});
        const Vec2 burstTo = coin->AnchoredPosition() + InsideUnitCircle() * radius;
        auto burst = Tween::To([coin] { return ToVec3(coin->AnchoredPosition()); },
                               [coin](const Vec3& p) { coin->SetAnchoredPosition({p.x, p.y}); }, ToVec3(burstTo),
                               exploreTime);
        // The flight works in canvas coordinates, so the pieces meet the target wherever it sits.
        auto fly = Tween::To([coin] { return ToVec3(coin->CanvasPosition()); },
                             [coin](const Vec3& p) {
                                 const Vec2 delta = Vec2{p.x, p.y} - coin->CanvasPosition();
                                 coin->SetAnchoredPosition(coin->AnchoredPosition() + delta);
                             },
                             target, flyTime);
        burst->SetLink(node);
        fly->SetLink(node);
        auto pieceSeq = Sequence::Create();
        pieceSeq->Append(burst).Append(fly);
        // The first piece carries the pause and the caller's action.
        if (seq.empty()) pieceSeq->AppendInterval(LAND_PAUSE).AppendCallback(std::move(onComplete));
        pieceSeq->SetLink(node);
        seq.push_back(std::move(pieceSeq));
    }
}

}  // namespace sp
