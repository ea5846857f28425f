/*
 * Builds interface components from JSON fields. RegisterUiComponents gives the registry a maker
 * for each component name; a maker checks the field names, adds its component to the given node,
 * fills it in and returns it. Absent fields fall back to defaults, while an unknown field name
 * throws, so a misspelt one is not silently ignored. Text goes through ConfigureText, which also
 * works on a text that already exists.
 */
#include "platform/ui/UiComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace sp {

namespace {

using nlohmann::json;

// Throws on the first key outside the known list, so a field added to a maker must be added to its
// list too.
void CheckFields(const json& fields, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : fields.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) throw std::runtime_error("unknown field \"" + key + "\"");
    }
}

Vec2 ReadVec2(const json& value) {
    if (!value.is_array() || value.size() != 2) throw std::runtime_error("expected [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
}

// Two hex digits per channel, scaled to 0 to 1; without the last pair the colour is opaque.
// "#FF800040" gives red 1, green 128/255, blue 0 and alpha 64/255.
Color ReadColor(const json& value) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::runtime_error("colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
    auto channel = [&](std::size_t i) { return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

TextAnchor ReadAlignment(const std::string& name) {
    // The index is cast straight to TextAnchor, so this order must match the enum's:
    // "MiddleCenter" is found at 4, the value of TextAnchor::MiddleCenter.
    static const std::array<const char*, 9> names = {"UpperLeft", "UpperCenter", "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft", "LowerCenter", "LowerRight"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<TextAnchor>(i);
    throw std::runtime_error("unknown alignment \"" + name + "\"");
}

template <typename T>
void ReadGraphic(T& graphic, const json& fields) {
    if (fields.contains("color")) graphic.SetColor(ReadColor(fields["color"]));
    // The default is the graphic's current value, which lets images keep catching presses and
    // texts keep ignoring them when the field is absent.
    graphic.SetRaycastTarget(fields.value("raycastTarget", graphic.RaycastTarget()));
    graphic.SetEnabled(fields.value("enabled", true));
}

Component* MakeRectTransform(Node& node, const json& fields) {
    CheckFields(fields, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "size", "stretch"});
    auto* rt = node.AddComponent<RectTransform>();
    // Comes before the explicit fields so that they can override it. Stretch with size [-20, -20]
    // in a parent 300 wide gives a width of 280.
    if (fields.value("stretch", false)) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    if (fields.contains("anchorMin")) rt->anchorMin = ReadVec2(fields["anchorMin"]);
    if (fields.contains("anchorMax")) rt->anchorMax = ReadVec2(fields["anchorMax"]);
    if (fields.contains("pivot")) rt->pivot = ReadVec2(fields["pivot"]);
    // This is the rectangle's real size only while the anchors coincide; where they are apart it
    // is added to the span between them.
    if (fields.contains("size")) rt->sizeDelta = ReadVec2(fields["size"]);
    if (fields.contains("anchoredPosition")) rt->SetAnchoredPosition(ReadVec2(fields["anchoredPosition"]));
    return rt;
}

Component* MakeImage(Node& node, const json& fields) {
    CheckFields(fields, {"sprite", "color", "imageType", "fillMethod", "fillAmount", "material", "preserveAspect",
                         "raycastTarget", "enabled"});
    auto* image = node.AddComponent<Image>();
    if (fields.contains("sprite")) {
        const auto path = fields["sprite"].get<std::string>();
        // Splits at the first slash, so "a/b/c" is pack "a" and name "b/c". A path without a slash
        // throws, but a sprite that is not found only logs a warning and leaves the image without
        // one.
        const auto slash = path.find('/');
        if (slash == std::string::npos) throw std::runtime_error("sprite \"" + path + "\" is not <pack>/<name>");
        image->SetSprite(SpriteAtlas::Find(path.substr(0, slash), path.substr(slash + 1)));
        if (!image->GetSprite()) Log::Warning("Image on \"{}\": no sprite \"{}\"", node.Path(), path);
    }
    if (fields.contains("imageType")) {
        const auto type = fields["imageType"].get<std::string>();
        if (type != "simple" && type != "filled") throw std::runtime_error("unknown image type \"" + type + "\"");
        image->SetType(type == "filled" ? ImageType::Filled : ImageType::Simple);
    }
    if (fields.contains("fillMethod")) {
        const auto method = fields["fillMethod"].get<std::string>();
        if (method != "horizontal" && method != "radial") throw std::runtime_error("unknown fill \"" + method + "\"");
        image->SetFillMethod(method == "radial" ? FillMethod::Radial360 : FillMethod::Horizontal);
    }
    image->SetFillAmount(fields.value("fillAmount", 1.0f));
    // A new material is made for each image, so images naming the same one do not share its
    // parameters.
    if (fields.contains("material")) image->SetMaterial(std::make_shared<Material>(fields["material"].get<std::string>()));
    image->SetPreserveAspect(fields.value("preserveAspect", false));
    ReadGraphic(*image, fields);
    return image;
}

Component* MakeText(Node& node, const json& fields) {
    auto* text = node.AddComponent<Text>();
    ConfigureText(*text, fields);
    return text;
}

}  // namespace

// On a text already in use, an absent font size, alignment, overflow, colour or raycastTarget
// keeps its present value, but an absent text, bold, bestFit or enabled goes back to empty, false,
// false and true.
void ConfigureText(Text& text, const json& fields) {
    CheckFields(fields, {"text", "fontSize", "color", "alignment", "overflow", "bold", "bestFit", "raycastTarget",
                         "enabled"});
    text.SetText(fields.value("text", std::string{}));
    text.SetFontSize(fields.value("fontSize", text.GetFontSize()));
    if (fields.contains("alignment")) text.SetAlignment(ReadAlignment(fields["alignment"].get<std::string>()));
    if (fields.contains("overflow")) {
        const auto overflow = fields["overflow"].get<std::string>();
        // Checked first because the choice below would take any word other than "wrap" as
        // overflow.
        if (overflow != "wrap" && overflow != "overflow") throw std::runtime_error("unknown overflow \"" + overflow + "\"");
        text.SetHorizontalOverflow(overflow == "wrap" ? TextOverflow::Wrap : TextOverflow::Overflow);
    }
    text.SetBold(fields.value("bold", false));
    text.SetBestFit(fields.value("bestFit", false));
    ReadGraphic(text, fields);
}

void RegisterUiComponents(ComponentRegistry& registry) {
    // RectTransform is registered first and stands for the whole set, so a second call on the same
    // registry changes nothing.
    if (registry.Contains("RectTransform")) return;
    registry.Register("RectTransform", MakeRectTransform);
    registry.Register("Text", MakeText);
    registry.Register("Image", MakeImage);
    registry.Register("Button", [](Node& node, const json& fields) -> Component* {
        CheckFields(fields, {"interactable", "enabled", "repeatDelay", "repeatInterval"});
        auto* button = node.AddComponent<Button>();
        button->SetInteractable(fields.value("interactable", true));
        button->SetEnabled(fields.value("enabled", true));
        button->SetRepeat(fields.value("repeatDelay", 0.0f), fields.value("repeatInterval", 0.0f));
        return button;
    });
    registry.Register("Toggle", [](Node& node, const json& fields) -> Component* {
        CheckFields(fields, {"isOn", "interactable"});
        auto* toggle = node.AddComponent<Toggle>();
        // Sets the starting state without calling the value listeners, as this is not a change
        // made by a press.
        toggle->SetIsOnWithoutNotify(fields.value("isOn", false));
        toggle->SetInteractable(fields.value("interactable", true));
        return toggle;
    });
    registry.Register("CanvasGroup", [](Node& node, const json& fields) -> Component* {
        CheckFields(fields, {"alpha", "blocksRaycasts", "interactable"});
        auto* group = node.AddComponent<CanvasGroup>();
        group->SetAlpha(fields.value("alpha", 1.0f));
        group->SetBlocksRaycasts(fields.value("blocksRaycasts", true));
        group->SetInteractable(fields.value("interactable", true));
        return group;
    });
    // Only stores the settings; the items are not stacked until LayoutItems runs.
    registry.Register("ScrollList", [](Node& node, const json& fields) -> Component* {
        CheckFields(fields, {"vertical", "spacing", "padding"});
        auto* list = node.AddComponent<ScrollList>();
        list->vertical = fields.value("vertical", true);
        list->spacing = fields.value("spacing", 0.0f);
        list->padding = fields.value("padding", 0.0f);
        return list;
    });
    // Layout treats a node with a canvas as the root, taking its rectangle from Canvas::Size()
    // even if the node also has a RectTransform.
    registry.Register("Canvas", [](Node& node, const json& fields) -> Component* {
        CheckFields(fields, {"sortOrder"});
        auto* canvas = node.AddComponent<Canvas>();
        canvas->SetSortOrder(fields.value("sortOrder", 0));
        return canvas;
    });
}

}  // namespace sp
