#pragma once

#include "platform/math/Vec3.h"

namespace sp {

// A rotation. Euler angles are in degrees and apply z, then x, then y (the engine's convention).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, const Vec3& axis);
    static Quat Euler(const Vec3& degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    // Rotation whose forward (+z) looks along `forward`, keeping `up` as near as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat Slerp(const Quat& a, const Quat& b, float t);

    Vec3 EulerAngles() const { return EulerAngles(true, true, true); }
    // Only the angles asked for, the others left 0: each angle is worked out on its own, the
    // same as in the full set.
    Vec3 EulerAngles(bool x, bool y, bool z) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quat&) const = default;
};

float AngleBetween(const Quat& a, const Quat& b);

// The way from one rotation to another that Slerp takes, worked out once so that stepping along
// it costs only the two sines of each step.
class QuatArc {
public:
    QuatArc() = default;
    QuatArc(const Quat& a, const Quat& b);
    // The rotation at t of the way (clamped to 0..1); the same as Quat::Slerp(a, b, t).
    Quat At(float t) const;

private:
    Quat from_;
    Quat to_;  // b, or -b when that is the shorter way
    float theta_ = 0;
    float sinTheta_ = 0;
    bool nearlyEqual_ = true;  // so close that a normalised lerp stands in
};

}  // namespace sp
