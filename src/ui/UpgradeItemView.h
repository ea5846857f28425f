#pragma once

#include "core/MessageTable.h"
#include "platform/ui/UiEvent.h"

namespace sp {

class Button;
class Image;
class Node;
class Payload;
class Text;
class UpgradeData;

// One row of the ornament and facility lists: an item's picture, name, level, effect and its buy
// button, or the player level that unlocks its next level. The row object comes from the pool
// and is reused on every opening; the item it shows belongs to its manager.
class UpgradeItemView {
public:
    static constexpr const char* TEMPLATE = "UpgradeItem";
    static constexpr const char* ATLAS = "UI";
    static constexpr const char* BUY_SPRITE = "buy";
    static constexpr const char* BUY_OFF_SPRITE = "buy_off";

    explicit UpgradeItemView(Node* parent);
    UpgradeItemView(const UpgradeItemView&) = delete;
    UpgradeItemView& operator=(const UpgradeItemView&) = delete;

    void SetData(UpgradeData* item);
    void Refresh();
    void InitMsg();
    void ClearMsg();

    void OnGoldChange(const Payload& payload);
    void OnGradeChange(const Payload& payload);
    void OnBtnUpgradeClick();

    Node* GetNode() const { return row; }
    const UpgradeData* Data() const { return data; }

private:
    static const MessageTable<UpgradeItemView> messages;

    Node* row = nullptr;
    Image* imagIcon = nullptr;
    Text* txtName = nullptr;
    Text* txtLevel = nullptr;
    Text* txtDes = nullptr;
    Button* btnUpgrade = nullptr;
    Image* imgBtn = nullptr;
    Text* txtUpgradeCost = nullptr;
    Node* goTip = nullptr;
    Node* goLocked = nullptr;
    Text* txtUnlock = nullptr;
    UpgradeData* data = nullptr;
    UiEvent<>::Subscription upgradeListener;
};

}  // namespace sp
