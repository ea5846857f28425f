#pragma once

#include "core/MessageTable.h"
#include "platform/loop/Routine.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <string>
#include <vector>

namespace sp {

class AnimText;
class Button;
class MapItemView;
class Node;
class Payload;
class RectTransform;

// The world map: one panel per world, built from the list's single panel template, to buy the
// next world, switch worlds and collect what the other worlds earned.
class MapWindow : public BaseWindowWrapper<MapWindow> {
public:
    static constexpr const char* guideKey = "chooseMap";
    static constexpr const char* firstOpenKey = "firstOpenKey";
    // The first opening closes itself after this long.
    static constexpr float FIRST_OPEN_SECONDS = 5.0f;

    MapWindow();
    ~MapWindow() override;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Shows the hint after a world purchase (once, until dismissed); false dismisses it for good.
    void ShowGuide(bool isShow);
    // Closes the map after a delay, if it is still open then.
    void CloseAfter(float seconds);

    bool IsGuided() const { return isGuided; }
    bool IsFirstOpen() const { return isFirstOpen; }
    const std::vector<std::unique_ptr<MapItemView>>& ItemViews() const { return itemViewList; }

    void OnGoldChange(const Payload& payload);

private:
    static const MessageTable<MapWindow> messages;
    void InitList();
    void SetIsGuided(bool value);
    void SetIsFirstOpen(bool value);
    void OnBtnGuide();
    static Routine CloseLater(std::string window, float seconds);

    std::vector<std::unique_ptr<MapItemView>> itemViewList;
    Button* btnClose = nullptr;
    Node* transListParent = nullptr;
    Node* goGuide = nullptr;
    bool isGuided = false;
    bool isFirstOpen = false;
    AnimText* txtCoin = nullptr;
    RectTransform* tranTop = nullptr;
    Node* goTextTip = nullptr;
    UiEvent<>::Subscription closeListener;
};

}  // namespace sp
