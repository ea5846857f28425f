#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class GameHost;
class Node;

// A press a script asks for: the control at `path` under the window named `window`, made when
// the run has lasted `seconds` of game time.
struct ScriptedPress {
    std::string window;
    std::string path;
    double seconds = 0;

    // "MainWindow:BtnTicket@5"; nullopt unless it has a window, a path and seconds that are a
    // finite number, 0 or more.
    static std::optional<ScriptedPress> Parse(std::string_view text);
    // "MainWindow:BtnTicket".
    std::string Name() const;
};

// What a tap on the middle of a control met.
struct PressOutcome {
    enum class Kind {
        Hit,          // the control (or something of its own) took the tap
        NotOpen,      // its window is not open
        Missing,      // the window has no node at that path
        Hidden,       // it or a node above it is inactive
        OffScreen,    // its middle lies outside the screen, where no finger can tap
        CaughtBefore, // something drawn in front of it took the tap
        NothingThere, // no interface at that point: the tap went on to the park
    };
    Kind kind = Kind::Hit;
    // For CaughtBefore: what took the tap ("GameOverWindow:Panel", or a node's full path).
    std::string caughtBy;

    bool Reached() const { return kind == Kind::Hit; }
    // Why the tap missed, for a log line ("" for a hit).
    std::string Reason() const;
};

// Taps the middle of the control on the screen the way a player does, through the host's press
// route, so whatever is in front of it (a mask, another window) catches the tap instead. A tap
// goes down and comes up at that point; `PressHow::Hold` only puts it down, for the caller to
// move and release through the host.
enum class PressHow { Tap, Hold };
PressOutcome PressControl(GameHost& host, const std::string& window, const std::string& path,
                          PressHow how = PressHow::Tap);

// The presses of one scripted run, made in time order as the run's frames go by. Each miss is
// logged as a warning naming the press and what went wrong.
class ScriptedPresses {
public:
    explicit ScriptedPresses(std::vector<ScriptedPress> presses = {});

    // Runs this many frames, making every press whose time has come before each frame.
    void RunFrames(GameHost& host, std::int64_t frames);
    // At the run's end: makes the presses due now; those still ahead are missed.
    void Finish(GameHost& host);

    int Hit() const { return hit; }
    int Missed() const { return missed; }

private:
    void MakeDue(GameHost& host);
    void Make(GameHost& host, const ScriptedPress& press);

    std::vector<ScriptedPress> presses;
    std::size_t next = 0;
    int hit = 0;
    int missed = 0;
};

}  // namespace sp
