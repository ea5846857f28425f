#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "ui/OpenAnimType.h"

#include <functional>
#include <string>
#include <vector>

namespace sp {

class CanvasGroup;
class Node;
class WindowInfo;

// Every screen and pop-up: made once from its template by WindowMgr, then opened and closed by
// name. Subclasses fill in the hooks; the framework calls InitMsg on every opening and ClearMsg on
// every closing, so a window hears its messages only while it is open.
class BaseWindow : public Component {
public:
    // Hooks, all empty here except OnClose and CloseWindow.
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Hides the mask, if any, and then the window. Overrides call this first.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Closes this window through WindowMgr.
    virtual void CloseWindow();

    // The class name, which is the window's name ("MainWindow").
    std::string WindowName() const;
    // Looked up on the window's root once; a template without one gets the defaults.
    WindowInfo* windowInfo();
    bool HasOpen() const { return hasOpen; }
    // Whether an opening or closing animation is still running.
    bool IsAnimating() const { return !animations.empty(); }
    Node* EmptyClose() const { return emptyClose; }
    Node* Mask() const { return mask; }
    CanvasGroup* GetCanvasGroup() const { return canvasGroup; }

    // Framework steps, called by WindowMgr.
    void Create();
    void DoOpen();
    void DoClose(bool anim);

    // Steps the running animation on real time.
    void Update() override;

protected:
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddClose();
    void AddMask();
    void StopAnimations();

    Node* emptyClose = nullptr;
    Node* mask = nullptr;
    WindowInfo* m_windowInfo = nullptr;
    bool hasOpen = false;
    CanvasGroup* canvasGroup = nullptr;

private:
    // One value animated from 0 to 1 over a duration; the one marked as the tweener ends the
    // opening or closing when it completes.
    struct Animation {
        float duration;
        bool linear;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        float elapsed = 0;
    };
    void Animate(float duration, bool linear, std::function<void(float)> apply, std::function<void()> onComplete = {});
    void SetLocalPos(const Vec3& position);
    void SetScale(float scale);
    void SetAlpha(float alpha);
    float Alpha() const;

    std::vector<Animation> animations;
};

}  // namespace sp
