#pragma once

#include "core/Singleton.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

#include <string>

namespace sp {

class Node;

// Number and time display, the power function of the cost formulas and screen-to-canvas
// conversion.
class ToolMgr : public Singleton<ToolMgr> {
public:
    static std::string GetCoinString(double coin);
    // The money text: the amount divided by 1000 while it is 1000 or more, with one decimal and
    // the unit suffix of the number of divisions, or as a whole number below 1000.
    static std::string GetCoinString(const std::string& prefix, double coin);

    // Countdown texts of whole seconds rounded up; "mm:ss" below one hour, else "hh:mm:ss".
    static std::string FormatTimeTwo(float time);
    // Always "hh:mm:ss"; hours count within a day.
    static std::string FormatTimeThree(float time);

    // d to the power p by repeated multiplication, so costs match the game's own rounding.
    static double Pow(double d, int p);
    static double Abs(double value);
    static double Lerp(double a, double b, double t);

    // "RRGGBBAA" to a colour; throws std::invalid_argument for fewer than eight hexadecimal digits.
    static Color HexToColor(const std::string& hex);

    // A screen position to a position inside a canvas of the given size, measured from its centre.
    // Returns a pooled object to the pool after `time` seconds of game time.
    static void RecycleObj(Node* obj, float time);

    static Vec2 ScreenPositonToUiPositon(const Vec2& canvasSize, const Vec2& screenSize, const Vec2& screenPos);
};

}  // namespace sp
