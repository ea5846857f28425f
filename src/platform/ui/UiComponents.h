#pragma once

#include <nlohmann/json_fwd.hpp>

namespace sp {

class ComponentRegistry;
class Text;

// Makes the interface controls known to templates:
//   RectTransform  "anchorMin", "anchorMax", "pivot", "anchoredPosition", "size" ([x, y] each),
//                  "stretch": true (fill the parent: anchors 0..1, size 0)
//   Text           "text", "fontSize", "color", "alignment" ("UpperLeft" ... "LowerRight"),
//                  "overflow" ("wrap" or "overflow"), "bold", "bestFit", "raycastTarget", "enabled"
//   Image          "sprite" ("<pack>/<name>" of the sprite manifests), "color", "imageType" ("simple" or
//                  "filled"), "fillMethod" ("horizontal" or "radial"), "fillAmount", "material"
//                  (a name), "preserveAspect", "raycastTarget", "enabled"
//   Button         "interactable", "enabled";  Toggle  "isOn", "interactable"
//   CanvasGroup    "alpha", "blocksRaycasts", "interactable"
//   ScrollList     "vertical", "spacing", "padding";  Canvas  "sortOrder"
// Colours are "#RRGGBB" or "#RRGGBBAA". A field the type does not have makes the entry fail (the
// template loader logs it), so a typo is never silently dropped. Safe to call more than once.
void RegisterUiComponents(ComponentRegistry& registry);

// Reads the fields of a "Text" entry into a text control (for controls that are texts too).
void ConfigureText(Text& text, const nlohmann::json& fields);

}  // namespace sp
