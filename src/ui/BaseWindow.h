#pragma once

#include "platform/math/Vec3.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Component.h"
#include "ui/OpenAnimType.h"

#include <string>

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
    bool IsAnimating() const { return tweener && tweener->IsActive(); }
    Node* EmptyClose() const { return emptyClose; }
    Node* Mask() const { return mask; }
    CanvasGroup* GetCanvasGroup() const { return canvasGroup; }

    // Framework steps, called by WindowMgr.
    void Create();
    void DoOpen();
    void DoClose(bool anim);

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
    // The running opening or closing animation; its end completes the opening or the closing.
    Tween::Ptr tweener;
    CanvasGroup* canvasGroup = nullptr;

private:
    // Animations run on real time, untouched by the game's speed.
    Tween::Ptr Unscaled(Tween::Ptr tween);
    Vec3 LocalPos() const;
    void SetLocalPos(const Vec3& position);
    void SetScale(float scale);
    void SetAlpha(float alpha);
    float Alpha() const;

};

}  // namespace sp
