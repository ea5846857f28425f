#pragma once

#include "platform/loop/FrameLoop.h"
#include "platform/math/Vec2.h"
#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <functional>

namespace sp {

class Launch;

// Hosts one run of the game: creates the start-up component, steps the fixed frame, commits
// the save store once per frame and feeds the application's pause and focus events to the game.
class GameHost {
public:
    explicit GameHost(KeyValueStore& store);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Places the start-up component in the scene; the first frame starts the game.
    void Boot();

    // Runs exactly one fixed frame.
    void Step();
    // Stops early when a stop signal came; returns how many ran.
    std::int64_t StepFrames(std::int64_t frames);
    // Runs the frames due after this much real time (bounded catch-up); returns how many ran.
    int AdvanceRealTime(double seconds);

    // A player's press at this screen point (pixels from the lower-left corner): the front layer
    // and then the interface take it first, front to back, and only a press they leave reaches
    // the park, in the next frame. True when one of them took it. A press is down, moves, up: the
    // park reacts as it goes down; an interface control acts when it is released on it. `Press`
    // is a tap, down and up at one point.
    bool Press(const Vec2& screen);
    bool PressDown(const Vec2& screen);
    void PressMove(const Vec2& screen);
    void PressUp(const Vec2& screen);
    // The back key (Escape): closes the pop-up in front; true when there was one.
    bool Back();
    // The mute key (M): switches the music off or on, as the settings window's switch does.
    void ToggleMusic();
    // The mouse wheel turned by `notches` (positive: away from the player) over this screen point:
    // the scroll list under it moves toward its start, as a finger drags it down.
    bool Scroll(const Vec2& screen, float notches);
    // Something drawn in front of the whole game (a house advertisement) that sees every press
    // first and returns true for one it takes; an empty function removes it.
    using FrontLayer = std::function<bool(const Vec2& screen)>;
    void SetFrontLayer(FrontLayer layer) { frontLayer = std::move(layer); }

    // Application life events as a phone application gets them. Being paused, losing focus or
    // closing writes the whole store to disk; being paused or closing also keeps a backup of it.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Shutdown();

    // Makes the world current as the map's switch does, once the game has started and only if the
    // world is unlocked; true when it is current afterwards.
    bool ChooseWorld(int world);

    std::int64_t Frames() const { return frames; }
    Launch* GetLaunch() const { return launch; }
    KeyValueStore& Store() const { return store; }

private:
    void Frame();
    void BackUp();

    KeyValueStore& store;
    FrameLoop loop;
    Launch* launch = nullptr;
    FrontLayer frontLayer;
    // Whether the press now held went down on the interface (its move and release go there).
    bool pressOnInterface = false;
    std::int64_t frames = 0;
    // The frame count at the last backup of the save (none yet: -1).
    std::int64_t backedUpAtFrame = -1;
    bool shutDown = false;
};

}  // namespace sp
