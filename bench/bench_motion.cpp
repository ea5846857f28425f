// Cost of moving things each frame: path followers (every visitor, chair and ring has one) and
// running tweens.
#include "platform/motion/PathFollower.h"
#include "platform/motion/PathRegistry.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/TweenManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace sp;

// One frame at 30 frames a second; both benchmarks advance by this fixed step, so the work does
// not depend on how fast the machine runs.
constexpr float FRAME = 1.0f / 30.0f;

// A looping 20-point path, so followers run for ever and keep reporting way points.
std::shared_ptr<const Path> BenchPath() {
    std::vector<WayPoint> points;
    // Lays the points out as a grid four units apart, five to a row and four rows deep: i = 7
    // gives x = 8, z = 4. The step from the end of one row to the start of the next is a long
    // diagonal, as from (16, 0, 0) to (0, 0, 4).
    for (int i = 0; i < 20; ++i) points.push_back({Vec3{static_cast<float>(i % 5) * 4, 0, static_cast<float>(i / 5) * 4}, {}});
    return PathRegistry::Get().Register("Bench", std::move(points));
}

void BM_PathFollowerFrame(benchmark::State& state) {
    const auto path = BenchPath();
    Node* root = Scene::Get().CreateRoot("Movers");
    std::vector<PathFollower*> movers;
    int arrivals = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto* move = root->AddChild("Mover")->AddComponent<PathFollower>();
        move->SetSpeed(6);
        move->SetLoop(PathLoop::Loop);
        // Walkers face along the path upright; slides take the way points' rotations.
        move->SetOrientation(static_cast<PathOrientation>(state.range(1)), state.range(1) == 1 ? LOCK_X : LOCK_NONE);
        // Spreads the followers over the 20 points, 50 to each for 1000 followers, so they do not
        // all start from the same place.
        move->SetStartPoint(i % 20);
        // The callback holds a reference to the local counter, so the scene is reset below while
        // arrivals still exists.
        move->OnArrive([&arrivals](int) { ++arrivals; });
        move->SetPath(path);
        movers.push_back(move);
    }
    for (auto _ : state)
        for (PathFollower* move : movers) move->Advance(FRAME);
    benchmark::DoNotOptimize(arrivals);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items = one follower for one frame");
    Scene::Get().Reset();
}
// The first argument is the number of followers, the second the PathOrientation value; only value
// 1 is paired with LOCK_X.
BENCHMARK(BM_PathFollowerFrame)->Args({1000, 0})->Args({1000, 1})->Args({1000, 2});

void BM_TweenFrame(benchmark::State& state) {
    Node* root = Scene::Get().CreateRoot("Tweened");
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = root->AddChild("Node");
        auto sequence = Sequence::Create();
        // The move and the closing interval add up to 0.8 + 0.2 = 1 second, or 30 frames.
        sequence->Append(Tween::Move(node, {5, 0, 0}, 0.8f)).Join(Tween::Scale(node, 2, 0.6f)).AppendInterval(0.2f);
        sequence->SetLoops(-1);
    }
    // No sequence handle is kept past the set-up loop; the sequences are driven through the
    // manager alone.
    for (auto _ : state) TweenManager::Get().Advance(FRAME, FRAME);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items = one two-step sequence for one frame");
    Scene::Get().Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

}  // namespace
