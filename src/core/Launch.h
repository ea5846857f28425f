#pragma once

#include "core/SingletonComponent.h"
#include "platform/loop/Routine.h"

#include <string_view>
#include <vector>

namespace sp {

// The entry of the game's own logic: loads the reference tables, initialises every manager in
// one fixed order and switches the game to its main state. The host loop feeds it the
// application's pause and focus events.
class Launch : public SingletonComponent<Launch> {
public:
    // One row of the start-up order: the managers' Init calls, in exactly this order.
    struct StartupStep {
        int row;
        std::string_view manager;
        void (*init)();
    };
    static const std::vector<StartupStep>& StartupOrder();

    void Awake() override;
    void Start() override;
    // Gives the advertising manager its frame and keeps the last-seen time current.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Puts the three park data items of every world back to level 0 (a support aid; nothing in
    // the game calls it).
    void ResetLevel();

    // Whether InitLogic has run to its end (start-up finished).
    bool Initialised() const { return initialised; }

private:
    Routine InitClient();
    void InitLogic();

    bool initialised = false;
};

}  // namespace sp
