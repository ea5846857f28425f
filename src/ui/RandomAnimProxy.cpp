#include "ui/RandomAnimProxy.h"

#include "platform/device/Random.h"
#include "platform/look/Animator.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"

#include <string>

namespace sp {

void RandomAnimProxy::Awake() { ani = GetNode()->GetComponent<Animator>(); }

void RandomAnimProxy::Update() {
    // Components added after this one in a template are attached later; look again.
    if (!ani) ani = GetNode()->GetComponent<Animator>();
    timer += Time::DeltaTime();
    if (timer <= randomTime) return;
    timer = 0;
    randomTime = Random::Range(MIN_WAIT, MAX_WAIT);
    if (ani && ani->IsActiveAndEnabled()) ani->SetTrigger("Idle" + std::to_string(Random::Range(0, 2)));
}

}  // namespace sp
