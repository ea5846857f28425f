#pragma once

#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <utility>

namespace sp {

// Draws its node with a material, known by its resource name ("Material/stone").
class Renderer : public Component {
public:
    const std::string& Material() const { return material_; }
    void SetMaterial(std::string material) { material_ = std::move(material); }
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Renderer>();
        copy->material_ = material_;
        return copy;
    }

private:
    std::string material_;
};

// A renderer of a mesh, known by its name.
class MeshRenderer : public Renderer {
public:
    const std::string& Mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<MeshRenderer>();
        copy->SetMaterial(Material());
        copy->mesh_ = mesh_;
        return copy;
    }

private:
    std::string mesh_;
};

}  // namespace sp
