/*
 * Builds rotations from angles, axes and directions, blends them, turns vectors and reads angles
 * back. Angles are degrees outside and radians inside the trigonometry. In a product the right
 * factor acts first, which fixes the order in Euler and so the formulas in EulerAngles. Slerp
 * builds a QuatArc and samples it once, so both give the same result.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sp {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float NormalizeDegrees(float degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself; keep the result in [0, 360).
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(const Vec3& degrees) {
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // With up along forward the cross product vanishes, so world forward stands in: looking
    // straight up gives r = (-1, 0, 0).
    if (r.SqrLength() < 1e-12f) r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    const Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each case divides by four times the component it takes from the diagonal, chosen to keep s
    // away from 0. Looking along (0, 0, -1) gives trace -1, where the first formula would divide
    // by 0; the y case has s = 4 and y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return QuatArc(a, b).At(t); }

QuatArc::QuatArc(const Quat& a, const Quat& b) : from_(a), to_(b) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; a negative dot product means -b is nearer.
    if (cosTheta < 0) {
        to_ = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Close to 1 the sine is too small to divide by well, and rounding could push the cosine past
    // 1, where acos fails. Both angle fields then stay 0, so At must test this flag before it
    // divides.
    nearlyEqual_ = cosTheta > 0.9995f;
    if (!nearlyEqual_) {
        theta_ = std::acos(cosTheta);
        sinTheta_ = std::sin(theta_);
    }
}

Quat QuatArc::At(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Quat& a = from_;
    const Quat& end = to_;
    if (nearlyEqual_) {
        return Quat{a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                    a.w + (end.w - a.w) * t}
            .Normalized();
    }
    // At either end one sine is of theta itself and the other of zero, so the weights are
    // exactly 1 and 0 without working them out; t * theta keeps the sign of a zero t.
    float sa, sb;
    if (t == 0) {
        sa = 1;
        sb = t * theta_ / sinTheta_;
    } else if (t == 1) {
        sa = 0;
        sb = 1;
    } else {
        sa = std::sin((1 - t) * theta_) / sinTheta_;
        sb = std::sin(t * theta_) / sinTheta_;
    }
    return {a.x * sa + end.x * sb, a.y * sa + end.y * sb, a.z * sa + end.z * sb, a.w * sa + end.w * sb};
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::operator*(const Vec3& v) const {
    const Vec3 u{x, y, z};
    // Equals q * v * inverse with fewer products, for a unit quaternion only.
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Vec3 Quat::EulerAngles(bool wantX, bool wantY, bool wantZ) const {
    // Inverse of Euler(): q = qy * qx * qz.
    const float sinX = 2.0f * (w * x - y * z);
    Vec3 e;
    // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
    // takes the whole turn. The limit also keeps asin within its domain. An x of -90 comes out as
    // 270.
    if (std::fabs(sinX) >= 0.9999f) {
        if (wantX) e.x = NormalizeDegrees(std::copysign(90.0f, sinX));
        if (wantY) e.y = NormalizeDegrees(std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg * -1.0f);
        if (wantZ) e.z = NormalizeDegrees(0);
    } else {
        if (wantX) e.x = NormalizeDegrees(std::asin(sinX) * kRadToDeg);
        if (wantY) e.y = NormalizeDegrees(std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg);
        if (wantZ) e.z = NormalizeDegrees(std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg);
    }
    return e;
}

float AngleBetween(const Quat& a, const Quat& b) {
    // The sign is dropped because q and -q are one rotation, so the result lies in 0 to 180; min
    // stops rounding from taking acos past 1.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace sp
