/*
 * Turns amounts and countdowns into display text, parses colours, maps screen points onto a canvas
 * and returns pooled objects after a delay. The money text is put together in one static buffer,
 * while both countdown formats share SplitTime. The delayed return runs as a coroutine handed to
 * CoDelegator.
 */
#include "core/ToolMgr.h"

#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "core/Utility.h"
#include "platform/motion/NodeRef.h"
#include "tables/RefUnits.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sp {

namespace {

// An object destroyed while it waits (its world torn down) is not filed.
Routine RecycleAfter(Node* obj, float time) {
    // Taken before the wait, because the raw pointer cannot tell afterwards whether the node still
    // exists.
    const NodeRef ref(obj);
    co_await Seconds{time};
    if (Node* alive = ref.Get()) ObjectPool::Instance().Recycle(alive);
}

std::string& MoneyStringBuilder() {
    // The buffer keeps its capacity between calls, and callers receive a copy of the text. Calls
    // must not overlap on several threads.
    static std::string buffer;
    return buffer;
}

struct Clock {
    long long hours, minutes, seconds;
};

// The parts are never negative, so a countdown shown every frame is padded by a compiled format.
Clock SplitTime(float time) {
    // Negative and non-number times count as 0; huge ones are capped well beyond any countdown.
    const double rounded = std::ceil(static_cast<double>(time));
    // The comparison is false for a non-number, which therefore gives 0. For 3661.2 the rounded
    // value is 3662, split into 1, 1 and 2.
    const long long s = rounded > 0 ? static_cast<long long>(std::fmin(rounded, 1e15)) : 0;
    return {s / 3600 % 24, s / 60 % 60, s % 60};
}
}  // namespace

std::string ToolMgr::GetCoinString(double coin) { return GetCoinString("", coin); }

std::string ToolMgr::GetCoinString(const std::string& prefix, double coin) {
    double value = coin;
    int d = 0;
    // An infinite amount would never shrink below 1000.
    while (value >= 1000 && std::isfinite(value)) {
        // 1250000 becomes 1.25 after two divisions and is shown as "1.3" plus the unit, because
        // FormatValue rounds a half away from zero.
        value /= 1000;
        ++d;
    }
    std::string& text = MoneyStringBuilder();
    text.clear();
    text += prefix;
    text += Utility::Text::FormatValue(value, d > 0 ? "F1" : "F0");
    // The units are numbered from 0 for thousands, hence d - 1. An amount beyond the table is
    // shown without a unit.
    if (d > 0 && static_cast<std::size_t>(d) < RefUnits::cacheMap.size())
        if (const RefUnits* unit = RefUnits::GetRef(d - 1)) text += unit->Part;
    return text;
}

std::string ToolMgr::FormatTimeTwo(float time) {
    const Clock c = SplitTime(time);
    if (c.hours < 1) return fmt::format(FMT_COMPILE("{:02}:{:02}"), c.minutes, c.seconds);
    return fmt::format(FMT_COMPILE("{:02}:{:02}:{:02}"), c.hours, c.minutes, c.seconds);
}

std::string ToolMgr::FormatTimeThree(float time) {
    const Clock c = SplitTime(time);
    return fmt::format(FMT_COMPILE("{:02}:{:02}:{:02}"), c.hours, c.minutes, c.seconds);
}

double ToolMgr::Pow(double d, int p) {
    double result = 1;
    // A p of 0 or less skips the loop and gives 1.
    for (int i = 0; i < p; ++i) result *= d;
    return result;
}

double ToolMgr::Abs(double value) { return std::fabs(value); }

double ToolMgr::Lerp(double a, double b, double t) {
    // Clamping returns the end points exactly; a + (b - a) could miss b by a rounding error.
    if (t <= 0) return a;
    if (t >= 1) return b;
    return a + (b - a) * t;
}

Color ToolMgr::HexToColor(const std::string& hex) {
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i) {
        unsigned value = 0;
        const char* begin = hex.data() + 2 * i;
        // The length is tested first, so no character past the end is read. A pair like "1G" stops
        // the parse after one digit and throws; characters after the eighth are ignored.
        if (hex.size() < 2 * i + 2 || std::from_chars(begin, begin + 2, value, 16).ptr != begin + 2)
            throw std::invalid_argument("HexToColor: \"" + hex + "\" is not eight hexadecimal digits RRGGBBAA");
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Vec2 ToolMgr::ScreenPositonToUiPositon(const Vec2& canvasSize, const Vec2& screenSize, const Vec2& screenPos) {
    // The offset from the screen centre is scaled to the canvas: x = 1440 on a 1920 wide screen
    // and a 1280 wide canvas gives 480 / 1920 * 1280 = 320. Both screen sides must be non-zero.
    return {(screenPos.x - screenSize.x * 0.5f) / screenSize.x * canvasSize.x,
            (screenPos.y - screenSize.y * 0.5f) / screenSize.y * canvasSize.y};
}

void ToolMgr::RecycleObj(Node* obj, float time) { CoDelegator::Instance().Run(RecycleAfter(obj, time)); }

}  // namespace sp
