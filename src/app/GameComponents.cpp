#include "app/GameComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "park/ParkComponents.h"
#include "platform/look/LookComponents.h"
#include "platform/ui/Text.h"
#include "tables/LangProxy.h"

namespace sp {

void RegisterGameComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterLookComponents(registry);
    RegisterParkComponents(registry);
    if (registry.Contains("LangProxy")) return;

    registry.Register("Text", [](Node& node, const nlohmann::json& fields) -> Component* {
        auto* text = node.AddComponent<Text>();
        text->SetText(fields.value("text", std::string{}));
        text->SetFontSize(fields.value("fontSize", text->GetFontSize()));
        return text;
    });
    registry.Register("LangProxy", [](Node& node, const nlohmann::json& fields) -> Component* {
        auto* proxy = node.AddComponent<LangProxy>();
        proxy->key = fields.value("key", std::string{});
        return proxy;
    });
}

}  // namespace sp
