#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <string>

namespace sp {

// A text control: the string it shows, its font size and colour.
class Text : public Component {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int GetFontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_ = Color::White();
};

}  // namespace sp
