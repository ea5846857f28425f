#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace sp {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// What a text does with lines longer than its rectangle is wide.
enum class TextOverflow {
    Wrap,      // breaks into more lines inside the width
    Overflow,  // grows past the rectangle on one line
};

// A text control: the string it shows, its font size, colour and alignment. Texts do not catch
// presses unless told to.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int GetFontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }

    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

    TextOverflow HorizontalOverflow() const { return overflow_; }
    void SetHorizontalOverflow(TextOverflow overflow) { overflow_ = overflow; }

    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

    // Shrinks the font (down to half) until the text fits its rectangle, for long translations.
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool bestFit) { bestFit_ = bestFit; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    TextOverflow overflow_ = TextOverflow::Wrap;
    bool bold_ = false;
    bool bestFit_ = false;
};

}  // namespace sp
