#pragma once

#include "core/Singleton.h"
#include "core/TypeName.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class BaseWindow;

// Makes every window once, on first use, from its template "ui/Win_<name>", and opens and closes
// windows by name (a window's name is its class name). Windows of one group other than 0 exclude
// each other. A name whose template is missing is remembered without a window.
class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear() {}

    template <typename T>
    T* OpenWindow() {
        const std::string name = ShortTypeName<T>();
        OpenWindow(name);
        return dynamic_cast<T*>(GetWindow(name));
    }
    // By name, for windows whose class the caller does not know.
    void OpenWindow(const std::string& winName);
    template <typename T>
    void CloseWindow() {
        CloseWindow(ShortTypeName<T>());
    }
    void CloseWindow(const std::string& winName);
    // Closes every open window of the group (0 included), each through its own CloseWindow.
    void CloseGroupWindow(int group);

    // The window, made (closed) if it does not exist yet; nullptr when it cannot be made.
    BaseWindow* GetWindow(const std::string& name);
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow& window);

    // The names of the open windows, in the order they were opened.
    const std::vector<std::string>& OpenList() const { return openList; }
    bool IsOpen(std::string_view name) const;
    // The names of the open windows as they are drawn: by layer, and inside a layer the one in
    // front last.
    std::vector<std::string> OpenBottomToTop() const;
    // The phone's back button: closes the pop-up in front, as its own close button does. The
    // screens under the pop-ups (the main screen, the map) and the overlays above them stay, so
    // on the main screen it does nothing. True when a pop-up was closed.
    bool CloseFrontPopup();

private:
    std::map<std::string, BaseWindow*> allList;
    std::vector<std::string> openList;
};

}  // namespace sp
