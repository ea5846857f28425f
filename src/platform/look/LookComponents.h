#pragma once

namespace sp {

class ComponentRegistry;

// Makes the look components known to templates:
//   {"type": "Animator", "controller": "Animation/gate", "speed": 1}
//   {"type": "ParticleEffect", "playing": false}
//   {"type": "Renderer", "material": "Material/stone"}
//   {"type": "MeshRenderer", "material": "...", "mesh": "..."}
//   {"type": "Light", "intensity": 1, "color": [r, g, b, a]}
//   {"type": "BoxCollider", "center": [x, y, z], "size": [x, y, z]}
//   {"type": "Camera", "fieldOfView": 47, "near": 0.3, "far": 1000, "main": true,
//    "orthographic": false, "orthographicSize": 5}
// Every field is optional. Safe to call more than once.
void RegisterLookComponents(ComponentRegistry& registry);

}  // namespace sp
