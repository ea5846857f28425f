#pragma once

#include "platform/math/Vec2.h"

#include <cmath>

namespace sp {

// A 2D affine transform of the interface: p' = (a x + c y + tx, b x + d y + ty).
struct UiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UiMatrix Translate(const Vec2& t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Counter-clockwise by degrees, as a node's local z rotation turns it.
    static UiMatrix Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static UiMatrix Scale(const Vec2& s) { return {s.x, 0, 0, s.y, 0, 0}; }

    UiMatrix operator*(const UiMatrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // False when the transform squashes everything (a scale of 0): nothing maps back.
    bool Invert(UiMatrix& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-9f) return false;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        return true;
    }
};

// An axis-aligned rectangle: its lower-left corner and its size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace sp
