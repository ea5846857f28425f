#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/loop/Time.h"
#include "platform/motion/Path.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sp {

// How a follower turns its node while it moves.
enum class PathOrientation : std::uint8_t {
    None,              // the rotation is left alone
    FaceAlongPath,     // forward (+z) along the leg being walked
    WayPointRotation,  // blends the rotations of the two way points of the leg
};

enum class PathLoop : std::uint8_t {
    None,  // the movement ends at the last way point
    Loop,  // after the last way point it goes on from way point 0, lap after lap
};

// Axes whose Euler angle a follower keeps as it is when it turns the node (may be combined).
inline constexpr int LOCK_NONE = 0;
inline constexpr int LOCK_X = 1;
inline constexpr int LOCK_Y = 2;
inline constexpr int LOCK_Z = 4;

// Moves its node along a path at a speed in units per second, reporting every way point it reaches.
//
// A movement runs from the start point to the last way point (or, looping, to the end of the lap).
// Arrivals are reported for every way point reached, the start point included; the start point's
// arrival comes on the first step after the start, so a listener may restart the follower from
// inside an arrival without recursion. A listener that pauses, stops, restarts or moves the
// follower ends that step's movement at once, with the node on the way point just reported.
class alignas(64) PathFollower final : public Component {
public:
    using ListenerId = int;
    using Listener = std::function<void(int wayPoint)>;

    // Idle until its first movement: the frame pass skips a follower standing still.
    PathFollower() { SetUpdateIdle(true); }

    // Settings ----------------------------------------------------------------------------------
    float Speed() const { return speed_; }
    // The speed the next movement starts with; a movement in progress keeps its own.
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    // Also rescales the movement in progress: the node stays where it is, and the elapsed time and
    // total duration become those of the new speed.
    void ChangeSpeed(float unitsPerSecond);

    int StartPoint() const { return startPoint_; }
    void SetStartPoint(int wayPoint) { startPoint_ = wayPoint; }
    // The last way point reported (or the value set here until the next arrival).
    int CurrentPoint() const { return currentPoint_; }
    void SetCurrentPoint(int wayPoint) { currentPoint_ = wayPoint; }

    // Whether a start first walks from where the node stands to the start point (the approach
    // walk) instead of putting the node there at once.
    bool MoveToPath() const { return moveToPath_; }
    void SetMoveToPath(bool approach) { moveToPath_ = approach; }

    PathLoop Loop() const { return loop_; }
    void SetLoop(PathLoop loop) { loop_ = loop; }
    // Looping with a closed loop walks the leg from the last way point back to way point 0; without,
    // the node jumps from the last way point to way point 0.
    bool CloseLoop() const { return closeLoop_; }
    void SetCloseLoop(bool close) { closeLoop_ = close; }

    PathOrientation Orientation() const { return orientation_; }
    int LockedAxes() const { return lockedAxes_; }
    void SetOrientation(PathOrientation orientation, int lockedAxes = LOCK_NONE) {
        SettleNode();
        orientation_ = orientation;
        lockedAxes_ = static_cast<std::uint8_t>(lockedAxes);
        turnLeg_ = NO_LEG;
    }

    // While set, a step along a leg moves the follower on but leaves placing the node until
    // something reads or writes the node's transform (Node::DeferPlacement), for a mover nobody
    // sees; reaching a way point still places it. What any reader finds is the same either way.
    bool DefersPlacement() const { return deferPlacement_; }
    void SetDeferPlacement(bool defer) { deferPlacement_ = defer; }

    // Path --------------------------------------------------------------------------------------
    // Follows the path from the start point (starts moving).
    void SetPath(std::shared_ptr<const Path> path);
    // The same with a path of the registry; false, the follower stopped, when there is none.
    bool SetPath(std::string_view name);
    const std::shared_ptr<const Path>& GetPath() const { return path_; }
    int WayPointCount() const { return path_ ? path_->Count() : 0; }

    // Movement ----------------------------------------------------------------------------------
    // Starts a movement from the start point at the nominal speed, not paused.
    void StartMove();
    // Ends the movement; the node stays where it is.
    void Stop();
    void Pause();
    void Resume();
    // Puts the node on a way point and moves on from there at the nominal speed, without reporting
    // that way point. A paused follower stays paused.
    void GoToWaypoint(int wayPoint);

    // A movement is in progress and not paused.
    bool IsMoving() const { return active_ && !paused_; }
    bool IsPaused() const { return active_ && paused_; }
    bool HasMovement() const { return active_; }

    // Seconds of the current movement gone by, and its total at the current speed.
    float Elapsed() const;
    float Duration() const;
    // Moves the node to that time of the current movement without reporting the way points passed
    // over; way points at or ahead of the new place are reported as they are reached.
    void SetElapsed(float seconds);

    // Events ------------------------------------------------------------------------------------
    // A listener for every way point.
    ListenerId OnArrive(Listener listener);
    // A listener for one way point.
    ListenerId OnArriveAt(int wayPoint, Listener listener);
    void RemoveListener(ListenerId id);
    void ClearEvents();

    // Moves by that much time; Update passes the scaled frame time.
    void Advance(float deltaTime) { Step(GetNode(), deltaTime); }
    void Update() override { Advance(Time::DeltaTime()); }
    void PlaceDeferred() override { PlaceNow(); }
    bool DeferredWorldPosition(Vec3& world) const override;
    // The route memory the next step starts reading, for the frame pass to fetch ahead.
    // The step cursor never passes the route's end, so this stays inside the route's storage.
    const void* NextRead() const { return route_ + (next_ > 0 ? next_ - 1 : 0); }

private:
    friend class Scene;
    // Advance on the follower's own node, which the frame pass hands in so the step does not
    // read the base Component's line.
    void Step(Node* node, float deltaTime) {
        if (!active_ || paused_ || deltaTime < 0 || !node) return;
        // Most steps stay on their leg and reach no way point: they are done here, inline in the
        // frame pass, with the same operations as Cross, which takes over as soon as one is reached.
        if (next_ > 0 && next_ < routeSize_) {
            const float cum = nextCum_;
            if (!(cum <= travelled_ + EPSILON)) {
                if (deltaTime <= 0 || moveSpeed_ <= 0) return PlaceAlongLeg(node);
                if (!(deltaTime >= (cum - travelled_) / moveSpeed_)) {
                    travelled_ += deltaTime * moveSpeed_;
                    if (!(cum <= travelled_ + EPSILON)) return PlaceAlongLeg(node);
                    return Cross(0);
                }
            }
        }
        Cross(deltaTime);
    }

    struct Entry {
        ListenerId id = 0;
        int wayPoint = -1;  // -1: every way point
        Listener listener;
        bool removed = false;
    };

    // Distances this close count as the same place, so float sums never skip a way point.
    static constexpr float EPSILON = 1e-5f;

    void BuildRoute(int from, bool approach, std::size_t firstUnreported);
    // The route in routeStore_: an approach walk, or a start outside the path.
    void BuildOwnRoute(int from, bool approach, bool closing);
    void StartLap();
    // The rest of a step from the way point it reaches on: the arrivals, the laps, the legs.
    void Cross(float remaining);
    void Place();
    // Places the node now, whether or not placing is deferred.
    void PlaceNow();
    // An on-leg step's placement, or, deferring, a note on the node that it is owed.
    void PlaceAlongLeg(Node* node) {
        if (!deferPlacement_) return PlaceOnLeg(node, next_);
        if (!owesNode_) Owe(node, next_);
    }
    // Deferring: notes on the node that its placement on that leg is owed. Whatever places it
    // later overwrites all an owed placement would set, except that a turn with locked axes reads
    // the node's own rotation: for it the node is given the leg's turn at once (a facing, which
    // then holds for the leg, or, every time, a blended turn).
    void Owe(Node* node, std::size_t leg);
    void SettleNode() const {
        if (const Node* node = GetNode()) node->Settle();
    }
    // Place with the node on that leg of the route, from route_[leg - 1] to route_[leg].
    void PlaceOnLeg(Node* node, std::size_t leg);
    // How far along that leg the follower is (0 to 1), and the point there.
    float LegFraction(std::size_t leg) const;
    Vec3 PointOnLeg(std::size_t leg, float t) const { return Vec3::Lerp(route_[leg - 1].position, route_[leg].position, t); }
    // The target rotation with the locked axes kept as the node has them.
    Quat Locked(const Node& node, const Quat& target) const;
    // The target rotation with the locked axes' angles taken from `rotation`.
    static Quat LockAxes(const Quat& target, const Quat& rotation, int lockedAxes);
    // Forward along `direction`, the locked axes kept.
    Quat Facing(const Node& node, const Vec3& direction) const;
    // The turn of the leg from a to b (null if they are the same).
    const QuatArc* LegArc(const RoutePoint& a, const RoutePoint& b);
    void Fire(int wayPoint);
    void Compact();
    // Every change of next_ or of the route goes through here.
    void SetNext(std::size_t next) {
        next_ = static_cast<std::uint32_t>(next);
        nextCum_ = next_ < routeSize_ ? route_[next_].cum : 0.0f;
    }
    float RouteLength() const { return routeSize_ == 0 ? 0.0f : route_[routeSize_ - 1].cum; }
    // Every change of active_ or paused_ goes through here, so the frame pass's view stays true.
    void SetMotion(bool active, bool paused) {
        active_ = active;
        paused_ = paused;
        SetUpdateIdle(!active || paused);
    }

    // With the follower on a cache line boundary, the base Component's fields and a few settings
    // fill its first line and everything an on-leg step reads fills the second, so the frame
    // pass, which holds the node already, touches one line of the follower before its route.
    float speed_ = 1;
    int startPoint_ = 0;
    int currentPoint_ = 0;
    unsigned generation_ = 0;

    // The route being walked: a view of the path's shared walk, or of routeStore_ for an
    // approach walk, which starts where the follower's node stands.
    const RoutePoint* route_ = nullptr;
    static constexpr std::uint32_t NO_LEG = static_cast<std::uint32_t>(-1);
    // The turn only changes with the leg, so it is worked out once per leg: the facing along it,
    // or the turn between its two way points (null if they are the same), the path's own or the
    // approach walk's below.
    const QuatArc* arc_ = nullptr;
    // The route point the follower walks towards.
    std::uint32_t next_ = 0;
    float travelled_ = 0;
    float moveSpeed_ = 1;
    std::uint32_t routeSize_ = 0;
    std::uint32_t turnLeg_ = NO_LEG;
    // route_[next_].cum, kept here so that a step along a leg reads no route point.
    float nextCum_ = 0;
    bool active_ = false;
    bool paused_ = false;
    PathOrientation orientation_ = PathOrientation::None;
    std::uint8_t lockedAxes_ = LOCK_NONE;
    bool deferPlacement_ = false;
    // The node holds a note that this follower owes it its placement (Node::DeferPlacement):
    // set with the note, cleared whenever this follower places the node, as settling it does.
    bool owesNode_ = false;
    // Read when a step reaches the route's end, so it sits with the step's state.
    PathLoop loop_ = PathLoop::None;
    Quat facing_;

    // The first listener is kept in the follower itself, on the line after the step's, since
    // most followers have just one; later ones wait in a deque (which is used only while the
    // first is there), in the order they came. No entry moves while listeners run. Whether the
    // deque holds any is kept beside the first, so an arrival reads the deque only when it does.
    Entry first_{};
    bool hasFirst_ = false;
    bool hasMore_ = false;
    bool needsCompact_ = false;
    int firing_ = 0;

    QuatArc approachArc_;
    std::vector<RoutePoint> routeStore_;
    // The path whose walk route_ views, kept while it does (the follower may take another path
    // before its next route is made).
    std::shared_ptr<const Path> routePath_;
    std::size_t routeFirstUnreported_ = 0;
    std::shared_ptr<const Path> path_;
    bool moveToPath_ = false;
    bool closeLoop_ = false;

    std::deque<Entry> more_;
    ListenerId nextId_ = 1;
};

}  // namespace sp
