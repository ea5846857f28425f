#pragma once

#include "platform/scene/Component.h"
#include "ui/WindowType.h"

namespace sp {

class Node;

// The root of the interface: one canvas per window layer, drawn back to front in the order of
// WindowType. The first one made is the instance and survives scene loads; a later one removes
// itself.
class UIRootTwoD : public Component {
public:
    ~UIRootTwoD() override;

    // The instance; one is made on a new root node when the start scene has none.
    static UIRootTwoD& Instance();
    static bool Exists() { return instance_ != nullptr; }

    void Awake() override;

    // Makes the node a child of the canvas of that layer, keeping its local placement. An unknown
    // layer leaves it where it is.
    void SortWindow(Node* node, WindowType type);
    // The canvas node of a layer, nullptr for an unknown one.
    Node* CanvasOf(WindowType type) const;

    Node* normalCanvas = nullptr;
    Node* modalCanvas = nullptr;
    Node* tipCanvas = nullptr;
    Node* systemCanvas = nullptr;

private:
    Node* MakeCanvas(const char* name, int order);

    inline static UIRootTwoD* instance_ = nullptr;
};

}  // namespace sp
