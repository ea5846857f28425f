/*
 * Fills the global ComponentRegistry with the names under which components can be created on a
 * node, and connects unlock notices to their window. Most names map straight to a type; a few get
 * a factory that adds the component to the node and then copies values from its JSON fields. The
 * small readers at the top serve those factories and throw std::runtime_error on values they do
 * not accept. Registration has to come before anything is created by name.
 */
#include "app/GameComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/motion/MotionComponents.h"
#include "economy/UnlockNotice.h"
#include "park/ParkComponents.h"
#include "platform/look/LookComponents.h"
#include "platform/ui/UiComponents.h"
#include "tables/LangProxy.h"
#include "ui/AnimText.h"
#include "ui/BattleWindow.h"
#include "ui/BonusTipWindow.h"
#include "ui/CameraFitProxy.h"
#include "ui/CollectWindow.h"
#include "ui/CoinAnimProxy.h"
#include "ui/EffectWindow.h"
#include "ui/FacilityWindow.h"
#include "ui/GameOverWindow.h"
#include "ui/CircleShaderProxy.h"
#include "ui/EventPenetrateProxy.h"
#include "ui/GuideWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/RewardItem.h"
#include "ui/OrnamentsWindow.h"
#include "ui/MapWindow.h"
#include "ui/PositionProxy.h"
#include "ui/RatingWindow.h"
#include "ui/RandomAnimProxy.h"
#include "ui/RoleAttributeWindow.h"
#include "ui/RoleWindow.h"
#include "ui/RotateSelfProxy.h"
#include "ui/SecondDayWindow.h"
#include "ui/SignWindow.h"
#include "ui/ScaleProxy.h"
#include "ui/SettingWindow.h"
#include "ui/ToggleProxy.h"
#include "ui/UnlockNewWindow.h"
#include "ui/UnlockNewWorldWindow.h"
#include "ui/TurntableWindow.h"
#include "ui/smoothFollow_video.h"
#include "ui/WindowInfo.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <string>

namespace sp {

namespace {

using nlohmann::json;

// The position in `names` becomes the enum value, so the list has to follow the enumerators'
// order, counted from 0 without gaps: with the animation names below, "Scale" is at index 2 and
// gives the enumerator of value 2. An absent field gives the fallback, while an unknown name
// throws, so a misspelling is not mistaken for the default. A value that is not a string throws
// from the JSON library.
template <typename E, std::size_t N>
E ReadEnum(const json& fields, const char* field, const std::array<const char*, N>& names, E fallback) {
    if (!fields.contains(field)) return fallback;
    const auto name = fields[field].get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    throw std::runtime_error(std::string("unknown ") + field + " \"" + name + "\"");
}

// An absent field gives a default Vec3. A present one needs exactly three elements: [0, 1.5, 0] is
// read, [0, 1.5] throws. Whole numbers are accepted and converted to float.
Vec3 ReadVec3(const json& fields, const char* field) {
    if (!fields.contains(field)) return {};
    const json& v = fields[field];
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string(field) + " must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Builds a WindowInfo from its fields. `fields` has to be a JSON object, even if an empty one,
// because value() throws on other kinds of JSON.
Component* MakeWindowInfo(Node& node, const json& fields) {
    static constexpr std::array<const char*, 4> TYPES = {"Normal", "Modal", "Tips", "System"};
    static constexpr std::array<const char*, 6> ANIMS = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};
    // Unknown keys are refused before the component is added, so a misspelled field stops here
    // with the node unchanged instead of being ignored. A new field has to be added to this list
    // as well as read below.
    for (const auto& [key, value] : fields.items())
        if (key != "windowType" && key != "animType" && key != "closeAnimType" && key != "animTime" &&
            key != "closeOnEmpty" && key != "mask" && key != "defaultPos" && key != "openPos" && key != "group")
            throw std::runtime_error("unknown field \"" + key + "\"");
    auto* info = node.AddComponent<WindowInfo>();
    info->windowType = ReadEnum(fields, "windowType", TYPES, WindowType::Normal);
    info->animType = ReadEnum(fields, "animType", ANIMS, OpenAnimType::None);
    info->closeAnimType = ReadEnum(fields, "closeAnimType", ANIMS, OpenAnimType::None);
    // The default is the component's own initial value, so it is kept in WindowInfo alone; the
    // defaults for closeOnEmpty, mask and group are set here instead.
    info->animTime = fields.value("animTime", info->animTime);
    info->closeOnEmpty = fields.value("closeOnEmpty", false);
    info->mask = fields.value("mask", false);
    info->defaultPos = ReadVec3(fields, "defaultPos");
    info->openPos = ReadVec3(fields, "openPos");
    info->group = fields.value("group", 0);
    return info;
}

}  // namespace

// On a repeated call the look, motion and park registrations and the notice handler run again; the
// rest is skipped by the check on "LangProxy".
void RegisterGameComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterLookComponents(registry);
    RegisterMotionComponents(registry);
    RegisterParkComponents(registry);
    // The park and the economy announce new slides and bigger lifts; the notice window shows them.
    UnlockNotice::SetHandler([](UpgradeType type, int level) {
        // The window is looked up at each notice, not when the handler is set, so the handler can
        // be installed before any window exists. A notice that arrives while there is no instance
        // is dropped.
        if (UnlockNewWindow* window = UnlockNewWindow::Instance()) window->SetData(type, level);
    });
    // "LangProxy" stands for the whole block below: once it is registered, the others are taken to
    // be there too. Registering that name elsewhere beforehand would leave out the interface
    // components and all the windows.
    if (registry.Contains("LangProxy")) return;

    RegisterUiComponents(registry);
    registry.Register("LangProxy", [](Node& node, const nlohmann::json& fields) -> Component* {
        auto* proxy = node.AddComponent<LangProxy>();
        proxy->key = fields.value("key", std::string{});
        return proxy;
    });
    registry.Register("WindowInfo", MakeWindowInfo);
    registry.Register("AnimText", [](Node& node, const json& fields) -> Component* {
        auto* text = node.AddComponent<AnimText>();
        // The text is configured first, so that fontSizeRes takes the size given in the fields and
        // not the one a new component starts with.
        ConfigureText(*text, fields);
        text->fontSizeRes = text->GetFontSize();
        return text;
    });
    registry.RegisterType<ToggleProxy>("ToggleProxy");
    registry.RegisterType<ScaleProxy>("ScaleProxy");
    registry.Register("PositionProxy", [](Node& node, const json& fields) -> Component* {
        auto* proxy = node.AddComponent<PositionProxy>();
        // An absent field writes the component's own initial value back, so the default stays in
        // the class.
        proxy->Internal = fields.value("Internal", proxy->Internal);
        return proxy;
    });
    registry.Register("RotateSelfProxy", [](Node& node, const json& fields) -> Component* {
        auto* proxy = node.AddComponent<RotateSelfProxy>();
        proxy->Speed = fields.value("Speed", proxy->Speed);
        return proxy;
    });
    registry.RegisterType<RandomAnimProxy>("RandomAnimProxy");
    registry.RegisterType<CameraFitProxy>("CameraFitProxy");
    // The registered name is a separate string: renaming the class does not change it, and
    // whatever asks for the component by name depends on this exact spelling.
    registry.RegisterType<smoothFollow_video>("smoothFollow_video");
    registry.RegisterType<LoadingWindow>("LoadingWindow");
    registry.RegisterType<GameOverWindow>("GameOverWindow");
    registry.RegisterType<BattleWindow>("BattleWindow");
    registry.RegisterType<EffectWindow>("EffectWindow");
    registry.RegisterType<CoinAnimProxy>("CoinAnimProxy");
    registry.RegisterType<GuideWindow>("GuideWindow");
    registry.RegisterType<EventPenetrateProxy>("EventPenetrateProxy");
    registry.RegisterType<CircleShaderProxy>("CircleShaderProxy");
    registry.RegisterType<MainWindow>("MainWindow");
    registry.RegisterType<CollectWindow>("CollectWindow");
    registry.RegisterType<BonusTipWindow>("BonusTipWindow");
    registry.RegisterType<SecondDayWindow>("SecondDayWindow");
    registry.RegisterType<RewardItem>("RewardItem");
    registry.RegisterType<RoleWindow>("RoleWindow");
    registry.RegisterType<RoleAttributeWindow>("RoleAttributeWindow");
    registry.RegisterType<OrnamentsWindow>("OrnamentsWindow");
    registry.RegisterType<FacilityWindow>("FacilityWindow");
    registry.RegisterType<MapWindow>("MapWindow");
    // This is the window the notice handler above looks for. Registering it only makes it
    // available by name; notices reach it once Instance() returns one.
    registry.RegisterType<UnlockNewWindow>("UnlockNewWindow");
    registry.RegisterType<UnlockNewWorldWindow>("UnlockNewWorldWindow");
    registry.RegisterType<SettingWindow>("SettingWindow");
    registry.RegisterType<RatingWindow>("RatingWindow");
    registry.RegisterType<SignWindow>("SignWindow");
    registry.RegisterType<TurntableWindow>("TurntableWindow");
}

}  // namespace sp
