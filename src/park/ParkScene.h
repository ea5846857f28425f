#pragma once

#include <string_view>

namespace sp {

class Node;

// The park as data: every file of resources/scene is either a node tree that becomes one root of
// the scene, or a path file ({"paths": [...]}) for the path registry.
class ParkScene {
public:
    // Loads every file of resources/scene, in file name order; returns how many were loaded.
    static int Load();
    // The first node of that name anywhere in the scene (roots first, then depth first).
    static Node* FindObject(std::string_view name);
    // The node at a path below the root "Parks" ("Park1/Lift"), or nullptr.
    static Node* FindInParks(std::string_view path);
};

}  // namespace sp
