/*
 * Keeps one interface root and sorts windows into its canvases. Instance makes a root when there
 * is none or the old one is destroyed, but it is Awake that records it in instance_, so Instance
 * relies on AddComponent having run Awake before it returns. SortWindow moves a window under the
 * canvas that CanvasOf picks.
 */
#include "ui/UIRootTwoD.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace sp {

UIRootTwoD::~UIRootTwoD() {
    // A discarded duplicate must not clear the pointer to the live root.
    if (instance_ == this) instance_ = nullptr;
}

UIRootTwoD& UIRootTwoD::Instance() {
    if (!instance_ || instance_->IsDestroyed()) {
        instance_ = nullptr;
        Scene::Get().CreateRoot("UIRoot2D")->AddComponent<UIRootTwoD>();
    }
    return *instance_;
}

void UIRootTwoD::Awake() {
    if (instance_ && !instance_->IsDestroyed() && instance_ != this) {
        // The duplicate returns before making any canvas, so its canvas pointers stay null.
        GetNode()->Destroy();
        Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    instance_ = this;
    if (!GetNode()->Parent()) Scene::Get().DontDestroyOnLoad(GetNode());
    normalCanvas = MakeCanvas("NormalCanvas", static_cast<int>(WindowType::Normal));
    modalCanvas = MakeCanvas("ModalCanvas", static_cast<int>(WindowType::Modal));
    tipCanvas = MakeCanvas("TipCanvas", static_cast<int>(WindowType::Tips));
    systemCanvas = MakeCanvas("SystemCanvas", static_cast<int>(WindowType::System));
}

// Reuses a child and its Canvas when they exist and adds what is missing. The order passed in is
// the number of the WindowType value, so renumbering that enum restacks the layers.
Node* UIRootTwoD::MakeCanvas(const char* name, int order) {
    Node* node = GetNode()->Find(name);
    if (!node) node = GetNode()->AddChild(name);
    auto* canvas = node->GetComponent<Canvas>();
    if (!canvas) canvas = node->AddComponent<Canvas>();
    canvas->SetSortOrder(order);
    return node;
}

Node* UIRootTwoD::CanvasOf(WindowType type) const {
    switch (type) {
        case WindowType::Normal: return normalCanvas;
        case WindowType::Modal: return modalCanvas;
        case WindowType::Tips: return tipCanvas;
        case WindowType::System: return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(Node* node, WindowType type) {
    Node* canvas = CanvasOf(type);
    if (!node || !canvas) return;
    node->SetParent(canvas);
}

}  // namespace sp
