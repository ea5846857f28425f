#include "core/Fsm.h"
#include "core/Send.h"
#include "core/SingletonRegistry.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using namespace sp;

struct GoldListener {
    void OnGoldChange(const Payload& payload) { total += payload.Get<double>(0) + payload.Get<double>(1); }
    double total = 0;
};

// A post of GoldChange, which has ten handlers once every screen that shows gold is open.
void BM_SendMsgTenHandlers(benchmark::State& state) {
    SingletonRegistry::ResetAll();
    std::array<GoldListener, 10> listeners;
    for (GoldListener& listener : listeners) {
        Send::RegisterMsg(SendType::GoldChange, &listener, &GoldListener::OnGoldChange);
    }
    double gold = 0;
    for (auto _ : state) {
        gold += 1;
        Send::SendMsg(SendType::GoldChange, {1.0, gold});
    }
    benchmark::DoNotOptimize(listeners[9].total);
    SingletonRegistry::ResetAll();
}
BENCHMARK(BM_SendMsgTenHandlers);

struct Owner {
    int clicks = 0;
};

struct Waiting : FsmState<Owner> {
    void OnEnter(Ifsm<Owner>&) override { SubscribeEvent(2, this, &Waiting::OnClick); }
    void OnLeave(Ifsm<Owner>&, bool) override { UnSubscribeEvent(2, this, &Waiting::OnClick); }
    void OnClick(Ifsm<Owner>& fsm, const std::any&, const std::any&) { ++fsm.Owner().clicks; }
};
struct Riding : FsmState<Owner> {};

std::unique_ptr<Fsm<Owner>> MakeMachine(Owner& owner) {
    return std::make_unique<Fsm<Owner>>("bench", &owner,
                                        FsmStates<Owner>(std::make_unique<Waiting>(), std::make_unique<Riding>()));
}

// A visitor manager firing an event into a visitor waiting in the queue.
void BM_FsmFireEvent(benchmark::State& state) {
    Owner owner;
    auto fsm = MakeMachine(owner);
    fsm->Start<Waiting>();
    for (auto _ : state) fsm->FireEvent(std::any(), 2, std::any());
    benchmark::DoNotOptimize(owner.clicks);
}
BENCHMARK(BM_FsmFireEvent);

// Two state changes per iteration (there and back), the entered state subscribing on enter.
void BM_FsmChangeState(benchmark::State& state) {
    Owner owner;
    auto fsm = MakeMachine(owner);
    fsm->Start<Waiting>();
    for (auto _ : state) {
        fsm->ChangeState<Riding>();
        fsm->ChangeState<Waiting>();
    }
    benchmark::DoNotOptimize(owner.clicks);
}
BENCHMARK(BM_FsmChangeState);

}  // namespace
