/*
 * Fills a component registry with one factory per look component, keyed by the type name that
 * templates use. A factory gets a node and the JSON fields, reads them through the helpers below
 * with a fallback for each absent key, adds the component to the node and then applies the values.
 * The helpers throw on malformed values, and nothing here catches that, so the error reaches
 * whoever ran the factory.
 */
#include "platform/look/LookComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/look/Animator.h"
#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Renderer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace sp {

namespace {

using Json = nlohmann::json;

// Fields are read before the component is attached, so a bad field leaves the node without it.
Vec3 ReadVec3(const Json& fields, const char* key, Vec3 fallback) {
    // Only an absent key falls back; a key that is present but null is not an array and throws.
    if (!fields.contains(key)) return fallback;
    const Json& v = fields.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string("\"") + key + "\" must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color ReadColor(const Json& fields, const char* key, Color fallback) {
    if (!fields.contains(key)) return fallback;
    const Json& v = fields.at(key);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw std::runtime_error(std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]");
    // Three numbers mean an opaque colour: [1, 0, 0] becomes red with alpha 1.
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

template <typename T>
T Read(const Json& fields, const char* key, T fallback) {
    // T comes from the fallback, so its type matters: 1.0f reads a float, while a plain 1 would
    // read an int and cut 1.5 down to 1.
    return fields.contains(key) ? fields.at(key).get<T>() : fallback;
}

}  // namespace

void RegisterLookComponents(ComponentRegistry& registry) {
    // This one name stands for the whole set, as all are registered together. If BoxCollider is
    // ever renamed or moved out, the check must follow, or a second call would register everything
    // again.
    if (registry.Contains("BoxCollider")) return;

    registry.Register("Animator", [](Node& node, const Json& fields) -> Component* {
        const float speed = Read(fields, "speed", 1.0f);
        auto controller = Read(fields, "controller", std::string());
        auto* animator = node.AddComponent<Animator>();
        animator->SetSpeed(speed);
        // SetController also rebinds, so a trigger fired before this call would be lost.
        animator->SetController(std::move(controller));
        return animator;
    });
    registry.Register("ParticleEffect", [](Node& node, const Json& fields) -> Component* {
        const bool playing = Read(fields, "playing", false);
        auto* effect = node.AddComponent<ParticleEffect>();
        // Play stamps the current game time and counts, so such an effect begins with a play count
        // of 1 and its clock running from the moment it is built.
        if (playing) effect->Play();
        return effect;
    });
    registry.Register("Renderer", [](Node& node, const Json& fields) -> Component* {
        auto material = Read(fields, "material", std::string());
        auto* renderer = node.AddComponent<Renderer>();
        renderer->SetMaterial(std::move(material));
        return renderer;
    });
    registry.Register("MeshRenderer", [](Node& node, const Json& fields) -> Component* {
        auto material = Read(fields, "material", std::string());
        auto mesh = Read(fields, "mesh", std::string());
        // Adds the derived type, so the node gets a single component that holds both material and
        // mesh.
        auto* renderer = node.AddComponent<MeshRenderer>();
        renderer->SetMaterial(std::move(material));
        renderer->SetMesh(std::move(mesh));
        return renderer;
    });
    registry.Register("Light", [](Node& node, const Json& fields) -> Component* {
        const float intensity = Read(fields, "intensity", 1.0f);
        const Color color = ReadColor(fields, "color", Color::White());
        auto* light = node.AddComponent<Light>();
        light->SetIntensity(intensity);
        light->SetColor(color);
        return light;
    });
    registry.Register("BoxCollider", [](Node& node, const Json& fields) -> Component* {
        const Vec3 center = ReadVec3(fields, "center", Vec3::Zero());
        // Without fields the box is one unit wide on each axis and centred on the node, before the
        // node's scale.
        const Vec3 size = ReadVec3(fields, "size", Vec3::One());
        auto* box = node.AddComponent<BoxCollider>();
        box->SetCenter(center);
        box->SetSize(size);
        return box;
    });
    registry.Register("Camera", [](Node& node, const Json& fields) -> Component* {
        // These fallbacks repeat the member defaults in Camera.h, and the setters below run in
        // every case, so a default changed only there has no effect on cameras built from
        // templates. Pixel size and aspect are not read here and keep the class defaults until set
        // elsewhere.
        const float fieldOfView = Read(fields, "fieldOfView", 60.0f);
        const float nearPlane = Read(fields, "near", 0.3f);
        const float farPlane = Read(fields, "far", 1000.0f);
        const bool main = Read(fields, "main", false);
        const bool orthographic = Read(fields, "orthographic", false);
        const float orthographicSize = Read(fields, "orthographicSize", 5.0f);
        auto* camera = node.AddComponent<Camera>();
        camera->SetFieldOfView(fieldOfView);
        camera->SetClipPlanes(nearPlane, farPlane);
        camera->SetMain(main);
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(orthographicSize);
        return camera;
    });
}

}  // namespace sp
