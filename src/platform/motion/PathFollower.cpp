/*
 * Moves a node along a route of points with running distances, turns it on the way and calls
 * listeners at way points. Starts and jumps build the route and set the cursor next_; steps add to
 * travelled_, and Cross deals with points reached, laps and the end. Placing the node happens at
 * once or is owed to it, and an owed placement is worked out from the current route, so the node
 * is settled before that route is replaced. Starts, stops and seeks raise generation_, which tells
 * a running Cross that a listener changed the movement under it.
 */
#include "platform/motion/PathFollower.h"

#include "platform/log/Log.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sp {

namespace {
// Facing along a leg with locked axes takes three Euler round trips, about a thousand
// instructions; walkers cross the same legs in the same poses over and over. The answers are
// kept by their exact input bits, so one taken from here is the one that would be worked out.
class FacingMemo {
public:
    template <typename Work>
    static Quat Find(const Vec3& direction, const Quat& current, int lockedAxes, Work&& work) {
        // Words 0 to 2 hold the direction, 3 to 6 the rotation and 7 the lock bits. Bits are
        // compared, not floats, so 0.0 and -0.0 make different keys.
        Key key{};
        std::memcpy(key.data(), &direction, sizeof(Vec3));
        std::memcpy(key.data() + 3, &current, sizeof(Quat));
        key[7] = static_cast<std::uint32_t>(lockedAxes);
        std::uint32_t hash = 0;
        for (std::uint32_t word : key) hash = (hash ^ word) * 0x9E3779B1u;
        // The multiplication carries upwards, so the top bits are the best mixed; 7 of them pick
        // one of 128 slots. Two keys that share a slot replace each other, which costs a
        // recomputation but never gives a wrong answer.
        Slot& slot = slots_[hash >> (32 - SLOT_BITS)];
        if (!slot.used || slot.key != key) slot = Slot{key, work(), true};
        return slot.facing;
    }

private:
    using Key = std::array<std::uint32_t, 8>;
    struct Slot {
        Key key;
        Quat facing;
        bool used;
    };
    static constexpr int SLOT_BITS = 7;
    static inline std::array<Slot, std::size_t{1} << SLOT_BITS> slots_{};
};
}  // namespace

// Progress is held as a distance, so only the times change: 6 units travelled at speed 2 are 3
// seconds, and after a change to 3 they are 2 seconds.
void PathFollower::ChangeSpeed(float unitsPerSecond) {
    speed_ = unitsPerSecond;
    if (active_) moveSpeed_ = unitsPerSecond;
}

void PathFollower::SetPath(std::shared_ptr<const Path> path) {
    SettleNode();
    Stop();
    path_ = std::move(path);
    // The turn held may be the old path's.
    turnLeg_ = NO_LEG;
    StartMove();
}

bool PathFollower::SetPath(std::string_view name) {
    auto path = PathRegistry::Get().Find(name);
    if (!path) {
        // The old path stays in path_, so a later StartMove would walk that one again.
        Stop();
        return false;
    }
    SetPath(std::move(path));
    return true;
}

void PathFollower::StartMove() {
    SettleNode();
    Node* node = GetNode();
    if (!path_ || path_->Count() == 0 || !node) {
        Log::Error("PathFollower on {} has no path to follow", node ? node->Path() : std::string("(no node)"));
        Stop();
        return;
    }
    // On a path of 4 points a start point of 9 becomes 3 and a negative one becomes 0.
    const int from = std::clamp(startPoint_, 0, path_->Count() - 1);
    const bool approach = moveToPath_ && Vec3::Distance(node->Position(), path_->At(from).position) > EPSILON;
    BuildRoute(from, approach, 0);
    moveSpeed_ = speed_;
    SetMotion(true, false);
    ++generation_;
    Place();
}

// Raising the generation matters when a listener stops and starts again within one arrival: the
// follower is active once more, and only the changed number tells Cross to give up the old step.
void PathFollower::Stop() {
    SetMotion(false, false);
    ++generation_;
}

void PathFollower::Pause() {
    if (active_) SetMotion(true, true);
}

// Passing active_ on keeps a stopped follower idle, where a plain true would set it going again.
void PathFollower::Resume() { SetMotion(active_, false); }

void PathFollower::GoToWaypoint(int wayPoint) {
    SettleNode();
    if (!path_ || wayPoint < 0 || wayPoint >= path_->Count() || !GetNode()) {
        Log::Error("PathFollower cannot go to way point {} of {}", wayPoint, path_ ? path_->Name() : "no path");
        return;
    }
    // The 1 puts the cursor past the chosen way point, so it is not reported. On the last way
    // point the route has one entry and is already used up, so the next step ends the movement or
    // starts a new lap.
    BuildRoute(wayPoint, false, 1);
    currentPoint_ = wayPoint;
    moveSpeed_ = speed_;
    SetMotion(true, paused_);
    ++generation_;
    Place();
}

float PathFollower::Elapsed() const { return moveSpeed_ > 0 ? travelled_ / moveSpeed_ : 0.0f; }

float PathFollower::Duration() const {
    if (routeSize_ == 0) return 0;
    return moveSpeed_ > 0 ? RouteLength() / moveSpeed_ : std::numeric_limits<float>::infinity();
}

void PathFollower::SetElapsed(float seconds) {
    if (!active_ || routeSize_ == 0) return;
    SettleNode();
    travelled_ = std::clamp(seconds * moveSpeed_, 0.0f, RouteLength());
    // Back at the beginning the cursor returns to where the route first had it: the start point is
    // reported again after StartMove, but not after GoToWaypoint.
    if (travelled_ <= EPSILON) {
        travelled_ = 0;
        SetNext(routeFirstUnreported_);
    } else {
        // With points at 0, 3 and 7, 2 seconds at speed 2 give 4 units: the cursor stops at the
        // point at 7, and the one at 3 becomes the current point.
        std::size_t next = 0;
        while (next < routeSize_ && route_[next].cum < travelled_ - EPSILON) ++next;
        SetNext(next);
        // The way point behind the new place counts as the current one.
        if (next_ > 0 && route_[next_ - 1].wayPoint >= 0) currentPoint_ = route_[next_ - 1].wayPoint;
    }
    ++generation_;
    Place();
}

PathFollower::ListenerId PathFollower::OnArrive(Listener listener) { return OnArriveAt(-1, std::move(listener)); }

PathFollower::ListenerId PathFollower::OnArriveAt(int wayPoint, Listener listener) {
    const ListenerId id = nextId_++;
    // An emptied first slot is not filled again while the deque holds listeners, so they keep
    // being called in the order they were added.
    if (!hasFirst_ && !hasMore_) {
        first_ = Entry{id, wayPoint, std::move(listener), false};
        hasFirst_ = true;
    } else {
        more_.push_back({id, wayPoint, std::move(listener), false});
        hasMore_ = true;
    }
    return id;
}

void PathFollower::RemoveListener(ListenerId id) {
    if (hasFirst_ && first_.id == id) first_.removed = true;
    if (hasMore_)
        for (auto& e : more_)
            if (e.id == id) e.removed = true;
    // Entries are only marked here. Outside an arrival Compact drops them at once; during one they
    // wait until the outermost Fire has finished.
    needsCompact_ = true;
    Compact();
}

void PathFollower::ClearEvents() {
    if (hasFirst_) first_.removed = true;
    if (hasMore_)
        for (auto& e : more_) e.removed = true;
    needsCompact_ = true;
    Compact();
}

void PathFollower::Compact() {
    // Entries stay in place while listeners run, so a running listener is never moved or freed.
    if (firing_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    if (hasFirst_ && first_.removed) {
        first_ = Entry{};
        hasFirst_ = false;
    }
    if (hasMore_) {
        std::erase_if(more_, [](const Entry& e) { return e.removed; });
        hasMore_ = !more_.empty();
    }
}

void PathFollower::Fire(int wayPoint) {
    ++firing_;
    // Listeners added by a listener wait for the next arrival.
    const bool first = hasFirst_;
    const std::size_t count = hasMore_ ? more_.size() : 0;
    auto call = [wayPoint](Entry& e) {
        // The mark is read just before each call, so a listener removed by an earlier one in the
        // same arrival is no longer called.
        if (!e.removed && (e.wayPoint < 0 || e.wayPoint == wayPoint)) e.listener(wayPoint);
    };
    if (first) call(first_);
    for (std::size_t i = 0; i < count; ++i) call(more_[i]);
    --firing_;
    Compact();
}

void PathFollower::BuildRoute(int from, bool approach, std::size_t firstUnreported) {
    SettleNode();
    turnLeg_ = NO_LEG;
    const int count = path_->Count();
    const bool closing = loop_ == PathLoop::Loop && closeLoop_ && count > 1;
    if (!approach && from >= 0 && from < count) {
        const std::vector<RoutePoint>& walk = path_->Walk(from, closing);
        // route_ points into the path's own storage, so this reference must last as long as the
        // view does, even when path_ is replaced.
        routePath_ = path_;
        route_ = walk.data();
        routeSize_ = static_cast<std::uint32_t>(walk.size());
    } else {
        BuildOwnRoute(from, approach, closing);
    }
    routeFirstUnreported_ = std::min<std::size_t>(firstUnreported, routeSize_);
    // SetNext reads the distance of the next point, so route_ and routeSize_ must be set before
    // it.
    SetNext(routeFirstUnreported_);
    travelled_ = 0;
}

void PathFollower::BuildOwnRoute(int from, bool approach, bool closing) {
    routePath_.reset();
    routeStore_.clear();
    // Room for the longest path with an approach point and a closing point, taken once.
    routeStore_.reserve(static_cast<std::size_t>(std::max(path_->Count(), PathRegistry::Get().LongestPath())) + 2);
    float start = 0;
    if (approach) {
        Node* node = GetNode();
        routeStore_.push_back({node->Position(), node->Rotation(), -1, 0});
        // The first way point's distance is the length of the approach: for a node 2 units away
        // the route starts 0, 2 and counts on from there. The -1 entry is passed over without a
        // report.
        start = Vec3::Distance(routeStore_[0].position, path_->At(from).position);
    }
    path_->AppendWalk(routeStore_, from, closing, start);
    route_ = routeStore_.data();
    routeSize_ = static_cast<std::uint32_t>(routeStore_.size());
}

void PathFollower::StartLap() {
    // A closed loop has just reported way point 0 as the end of the last lap.
    BuildRoute(0, false, closeLoop_ && path_->Count() > 1 ? 1 : 0);
    Place();
}

// Spends the step's time leg by leg. With points at 0, 3 and 7, speed 2 and 2 units travelled, a
// step of 2 seconds takes 0.5 to reach 3, reports it, and uses the other 1.5 to get to 6. Time
// left at the end of a lap carries over into the next.
void PathFollower::Cross(float remaining) {
    const unsigned generation = generation_;
    int emptyLaps = 0;
    while (true) {
        while (next_ < routeSize_ && route_[next_].cum <= travelled_ + EPSILON) {
            const std::size_t reached = next_;
            // The cursor moves on before the listeners run, so a point is not reported twice when
            // one of them pauses the follower and it resumes later.
            SetNext(reached + 1);
            const int wayPoint = route_[reached].wayPoint;
            if (wayPoint < 0) continue;
            travelled_ = std::max(travelled_, route_[reached].cum);
            // Placing comes before Fire so that listeners find the node on the way point they are
            // told about.
            Place();
            currentPoint_ = wayPoint;
            Fire(wayPoint);
            if (generation_ != generation || paused_ || !active_) return;
        }
        if (next_ >= routeSize_) {
            if (loop_ != PathLoop::Loop) {
                SetMotion(false, paused_);
                Place();
                return;
            }
            // A lap of no length would otherwise go round for ever within one step.
            if (RouteLength() <= EPSILON && ++emptyLaps > 1) break;
            StartLap();
            continue;
        }
        if (remaining <= 0 || moveSpeed_ <= 0) break;
        const float toNext = (route_[next_].cum - travelled_) / moveSpeed_;
        if (remaining >= toNext) {
            // Taking the point's exact distance, not a sum, makes sure the inner loop sees it as
            // reached.
            travelled_ = route_[next_].cum;
            remaining -= toNext;
        } else {
            travelled_ += remaining * moveSpeed_;
            remaining = 0;
        }
    }
    Place();
}

Quat PathFollower::Locked(const Node& node, const Quat& target) const {
    return lockedAxes_ == LOCK_NONE ? target : LockAxes(target, node.Rotation(), lockedAxes_);
}

void PathFollower::Place() {
    Node* node = GetNode();
    if (!node || routeSize_ == 0) return;
    // The clamp gives a valid leg at both ends: a cursor of 0 means the start of leg 1, and one
    // past the last point means the end of the last leg.
    if (deferPlacement_ && routeSize_ > 1) return Owe(node, std::clamp<std::size_t>(next_, 1, routeSize_ - 1));
    PlaceNow();
}

void PathFollower::Owe(Node* node, std::size_t leg) {
    if (lockedAxes_ != LOCK_NONE && orientation_ != PathOrientation::None) {
        PlaceOnLeg(node, leg);
        // A blended turn differs at every step, so the node was placed in full and nothing is
        // owed; the next step comes through here again.
        if (orientation_ == PathOrientation::WayPointRotation) return;
    }
    node->DeferPlacement(this);
    owesNode_ = true;
}

void PathFollower::PlaceNow() {
    Node* node = GetNode();
    if (!node || routeSize_ == 0) return;
    // The note goes before the node is touched, since reading or writing its transform is what
    // calls in an owed placement.
    node->WaivePlacement(this);
    owesNode_ = false;
    if (routeSize_ == 1) {
        if (orientation_ == PathOrientation::WayPointRotation) {
            node->SetPositionAndRotation(route_[0].position, Locked(*node, route_[0].rotation));
        } else {
            node->SetPosition(route_[0].position);
        }
        return;
    }
    PlaceOnLeg(node, std::clamp<std::size_t>(next_, 1, routeSize_ - 1));
}

void PathFollower::PlaceOnLeg(Node* node, std::size_t leg) {
    node->WaivePlacement(this);
    owesNode_ = false;
    const RoutePoint& a = route_[leg - 1];
    const RoutePoint& b = route_[leg];
    const float t = LegFraction(leg);
    const Vec3 position = PointOnLeg(leg, t);

    // The turn depends only on the node's own rotation, so position and rotation are set together.
    switch (orientation_) {
        case PathOrientation::None:
            break;
        case PathOrientation::FaceAlongPath: {
            if (turnLeg_ != leg) {
                const Vec3 direction = b.position - a.position;
                // A leg of almost no length has no direction to face, so the node keeps its
                // rotation and only its position is set.
                if (direction.SqrLength() <= EPSILON * EPSILON) break;
                turnLeg_ = static_cast<std::uint32_t>(leg);
                facing_ = Facing(*node, direction);
            }
            node->SetPositionAndRotation(position, facing_);
            return;
        }
        case PathOrientation::WayPointRotation: {
            if (turnLeg_ != leg) {
                turnLeg_ = static_cast<std::uint32_t>(leg);
                arc_ = LegArc(a, b);
            }
            node->SetPositionAndRotation(position, Locked(*node, arc_ ? arc_->At(t) : a.rotation));
            return;
        }
    }
    node->SetPosition(position);
}

float PathFollower::LegFraction(std::size_t leg) const {
    const float length = route_[leg].cum - route_[leg - 1].cum;
    // On a leg from 3 to 7 with 4 travelled this is 0.25. A leg without length counts as finished,
    // which also avoids dividing by zero.
    return length > EPSILON ? std::clamp((travelled_ - route_[leg - 1].cum) / length, 0.0f, 1.0f) : 1.0f;
}

bool PathFollower::DeferredWorldPosition(Vec3& world) const {
    // Owed placements are only ever left on a leg of a route of two points or more.
    if (routeSize_ < 2) return false;
    const std::size_t leg = std::clamp<std::size_t>(next_, 1, routeSize_ - 1);
    // Uses the same leg and fraction as PlaceOnLeg, so the answer matches the later placement,
    // while the note on the node stays.
    world = PointOnLeg(leg, LegFraction(leg));
    return true;
}

const QuatArc* PathFollower::LegArc(const RoutePoint& a, const RoutePoint& b) {
    // A route runs from one way point of its path to the next, or from the last back to the
    // first; only the approach walk starts elsewhere, from the node's own rotation.
    if (a.wayPoint >= 0) return path_->Turn(b.wayPoint);
    if (a.rotation == b.rotation) return nullptr;
    // Kept in a member because arc_ goes on pointing at it for the rest of the leg.
    approachArc_ = QuatArc(a.rotation, b.rotation);
    return &approachArc_;
}

Quat PathFollower::Facing(const Node& node, const Vec3& direction) const {
    // Without locks the node's own rotation plays no part.
    const Quat current = lockedAxes_ == LOCK_NONE ? Quat{} : node.Rotation();
    // With no locks the key holds a default rotation, so followers walking in the same direction
    // share an entry whichever way their nodes face.
    return FacingMemo::Find(direction, current, lockedAxes_, [&] {
        const Quat look = Quat::LookRotation(direction);
        return lockedAxes_ == LOCK_NONE ? look : LockAxes(look, current, lockedAxes_);
    });
}

// With X and Z locked, a target of (20, 90, 0) and a rotation of (0, 30, 0) give (0, 90, 0): only
// the Y angle comes from the target.
Quat PathFollower::LockAxes(const Quat& target, const Quat& rotation, int lockedAxes) {
    const bool lockX = (lockedAxes & LOCK_X) != 0;
    const bool lockY = (lockedAxes & LOCK_Y) != 0;
    const bool lockZ = (lockedAxes & LOCK_Z) != 0;
    // Each side only for the angles it gives.
    Vec3 euler = target.EulerAngles(!lockX, !lockY, !lockZ);
    const Vec3 current = rotation.EulerAngles(lockX, lockY, lockZ);
    if (lockX) euler.x = current.x;
    if (lockY) euler.y = current.y;
    if (lockZ) euler.z = current.z;
    return Quat::Euler(euler);
}

}  // namespace sp
